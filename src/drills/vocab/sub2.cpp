#include "drills/vocab/sub2.h"

#include "drills/codes/family.h"
#include "shell/registry.h"
#include "shell/tot1.h"

namespace qhjx {

Sub2::Sub2(Registry& registry)
    : DrillForm(registry, "sub2",
                {.workbook = "cyz.xls",
                 .pooled = {"Label1", "Label2", "Text2"},
                 .lastSlot = 1000,
                 .intervalMs = 10,
                 .secondsPerTick = 0.01,
                 .test = DrillSettings::Test::Item,
                 .order = DrillSettings::Order::SpeedThenCount,
                 .ownAnswerOk = true})
{
}

ControlTable Sub2::controls() const
{
    ControlTable table = familyControls();
    control(table, "Label1").column = QStringLiteral("常用字");

    // The short-code level stands where the family has its title, under its heading.
    ControlSpec& level = control(table, "Label13");
    level.caption = QStringLiteral(" ");
    level.place = {2160, 1920, 780, 615};
    level.look.points = 24;
    level.look.align = Qt::AlignHCenter | Qt::AlignTop;

    ControlSpec heading = control(table, "Label6");
    heading.name = "Label16";
    heading.caption = QStringLiteral("简码级别");
    heading.place = {2160, 1560, 780, 240};
    table.push_back(heading);
    return table;
}

std::vector<MenuItem> Sub2::menuItems()
{
    return familyMenu([this] { menu2_Click(); }, [this] { exit2_Click(); });
}

void Sub2::ShowLevel()
{
    ui->Label13->setCaption(QString::number(ui->Label2->caption().size()));
}

void Sub2::Form_Activate()
{
    HideHintRows(*ui);
    // A sheet longer than one load: a later activation reads the next rows
    // into slots 0 upwards and itemCount passes the 1001 slots; every draw
    // then ranges over the filled slots only (the engine's draw), and the
    // next right answer's clamp brings itemCount back under 1000.
    LoadItemPool(1000);
    tickCount = 0;
    rightCount = 0;
    // No item is drawn: the row the data source stands at after the load is
    // the item, and the level keeps what it showed.
}

void Sub2::Text1_KeyDown(int& keyCode, int /*shift*/)
{
    if (keyCode == 13) {
        ResetHintRows();
        ShowRandomItem();
        ShowLevel();
    }
    ShowKeyHints();
}

void Sub2::Timer1_Timer()
{
    PollAnswer();
    if (answerOk == 1) {
        ResetHintRows();
        ClampItemCount(1000);
        ShowRandomItem();
        ShowLevel();
        ShowKeyHints();
    }
}

void Sub2::menu2_Click()
{
    unload();
    tickCount = 0;
    rightCount = 0;
    itemCount = 0;
    forms.tot1().show();
}

void Sub2::exit2_Click()
{
    forms.endProgram();
}

} // namespace qhjx
