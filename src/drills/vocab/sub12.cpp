#include "drills/vocab/sub12.h"

#include "drills/codes/family.h"
#include "drills/engine/random.h"
#include "drills/engine/rhymes.h"
#include "shell/registry.h"
#include "shell/tot1.h"

#include <limits>

namespace qhjx {

Sub12::Sub12(Registry& registry)
    : DrillForm(registry, "sub12",
                {.workbook = "spz.xls",
                 .pooled = {"Label1", "Label2", "Text2"},
                 .lastSlot = 501,
                 .intervalMs = 10,
                 .secondsPerTick = 0.01,
                 .test = DrillSettings::Test::Item,
                 .order = DrillSettings::Order::SpeedThenCount,
                 // This drill's count of right answers widens instead of stopping.
                 .rightCountLimit = std::numeric_limits<qint64>::max()})
{
}

ControlTable Sub12::controls() const
{
    ControlTable table = familyControls();
    control(table, "Label13").caption = QStringLiteral("生僻字");
    control(table, "Label1").column = QStringLiteral("生僻字");
    // One column, 代码 without a trailing blank, gives both the code shown
    // and the hidden code box.
    control(table, "Label2").column = QStringLiteral("代码");
    control(table, "Text2").column = QStringLiteral("代码");
    control(table, "Label5").place.moveTo(4560, 6000);
    control(table, "Label2").place.moveTo(4560, 6240);
    control(table, "Label3").caption = QString();
    return table;
}

std::vector<MenuItem> Sub12::menuItems()
{
    return familyMenu([this] { menu2_Click(); }, [this] { exit2_Click(); });
}

void Sub12::Form_Activate()
{
    for (ui::Label* label : {ui->Label2, ui->Label5, ui->Label3, ui->Label4, ui->Label6, ui->Label7,
                             ui->Label8, ui->Label9, ui->Label14, ui->Label15})
        label->setShown(true);
    // A sheet longer than one load: a later activation reads on into slots 0
    // upwards; the clamp just below keeps itemCount within the 502 slots.
    LoadItemPool(501);
    random().reseed();
    ClampItemCount(501);
    // The first item is slot 22, empty on a sheet of fewer than 23 rows.
    ui->Label1->setCaption(itemChar(22));
    ui->Label2->setCaption(itemKey(22));
    tickCount = 0;
    rightCount = 0;
    // The fixed hints of the code Y, T, Y, H, whatever the code shown.
    ui->Label3->setCaption(*RhymeForKey(QStringLiteral("Y")));
    ui->Label4->setCaption(*RhymeForKey(QStringLiteral("T")));
    ui->Label9->setCaption(*RhymeForKey(QStringLiteral("Y")));
    ui->Label14->setCaption(*RhymeForKey(QStringLiteral("H")));
}

void Sub12::Text1_KeyDown(int& keyCode, int /*shift*/)
{
    if (keyCode == 13) {
        // The hint rows' own reset, which leaves every rhyme caption as it is.
        for (ui::Label* label : {ui->Label2, ui->Label3, ui->Label5, ui->Label6})
            label->setShown(true);
        for (ui::Label* label : {ui->Label4, ui->Label7, ui->Label8, ui->Label9, ui->Label14, ui->Label15})
            label->setShown(false);
        ui->Text1->setCaption(QString());
        ShowRandomItem();
    }
    ShowKeyHints();
}

void Sub12::Timer1_Timer()
{
    PollAnswer();
    if (answerOk == 1) {
        ResetHintRows();
        ClampItemCount(501);
        ShowRandomItem();
        ShowKeyHints();
    }
}

void Sub12::menu2_Click()
{
    unload();
    tickCount = 0;
    rightCount = 0;
    forms.tot1().show();
    itemCount = 0;
}

void Sub12::exit2_Click()
{
    forms.endProgram();
}

} // namespace qhjx
