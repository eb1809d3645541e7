#include "drills/vocab/sub4.h"

#include "drills/codes/family.h"
#include "drills/engine/random.h"
#include "drills/roots/sub1.h"
#include "drills/vocab/sub2.h"
#include "shell/registry.h"
#include "shell/tot1.h"

#include <algorithm>

namespace qhjx {

namespace {
// A tick lasts 100 ms, and the speed takes it so.
constexpr double secondsPerTick = 0.1;
} // namespace

Sub4::Sub4(Registry& registry)
    : DrillForm(registry, "sub4",
                {.workbook = "cyc.xls",
                 .pooled = {"Label1", "Label2"},
                 .lastSlot = 1000,
                 .intervalMs = 100,
                 .secondsPerTick = secondsPerTick,
                 .test = DrillSettings::Test::Item})
{
}

ControlTable Sub4::controls() const
{
    ControlTable table = familyControls();
    // No title and no hidden code box.
    removeControls(table, {"Label13", "Text2"});

    // A whole word: a wide item label and a wide answer box of four characters.
    ControlSpec& word = control(table, "Label1");
    word.column = QStringLiteral("常用字");
    word.place = {2280, 1320, 5145, 1140};
    word.look.points = 48;
    word.look.align = Qt::AlignHCenter | Qt::AlignTop;
    ControlSpec& answer = control(table, "Text1");
    answer.place = {2280, 2880, 5145, 1005};
    answer.look.points = 48;
    answer.look.align = Qt::AlignHCenter;
    answer.maxLength = 4;

    control(table, "Label12").place.moveTo(480, 1800);
    ControlSpec& speed = control(table, "Label11");
    speed.caption = QString();
    speed.place.moveTo(480, 2280);
    control(table, "Label5").place.moveTo(3720, 4080);
    control(table, "Label2").place.moveTo(3720, 4320);

    // The hint column, right of the answer box.
    const std::pair<const char*, int> hintColumn[] = {
        {"Label6", 840},   {"Label3", 1080}, {"Label7", 2400},  {"Label4", 2640},
        {"Label8", 3960},  {"Label9", 4200}, {"Label15", 5520}, {"Label14", 5760},
    };
    for (const auto& [name, top] : hintColumn)
        control(table, name).place.moveTo(8160, top);
    return table;
}

std::vector<MenuItem> Sub4::menuItems()
{
    return {{"men4", returnCaption, [this] { men4_Click(); }}, {"exit4", "退出", [this] { exit4_Click(); }}};
}

void Sub4::Form_Activate()
{
    // The code and every hint row stay hidden until the first Enter or the
    // first right answer.
    for (ui::Label* label : {ui->Label2, ui->Label5, ui->Label3, ui->Label4, ui->Label6, ui->Label7,
                             ui->Label8, ui->Label9, ui->Label14, ui->Label15})
        label->setShown(false);
    // A sheet longer than one load: as in the engine, a later activation reads
    // on into slots 0 upwards and every draw ranges over the filled slots;
    // the clamp before every draw brings itemCount back under 1000.
    LoadItemPool(1000);
    tickCount = 0;
    rightCount = 0;
}

void Sub4::Text1_KeyDown(int& keyCode, int /*shift*/)
{
    if (keyCode == 13) {
        ResetHintRows();
        random().reseed();
        ClampItemCount(1000);
        showSlot(drawSlot());
    }
    // Row 1 takes its rhyme but not its visibility: after an activation a
    // key shows rows 2 and up only, with the code still hidden.
    ShowKeyHints(RowOne::AsItIs);
}

// The poll counts the characters of a right word, then shows the speed as
// characters a minute over ticks of 100 ms. Its rightCount is a 16-bit
// count of characters that stays at 32,767 instead of wrapping.
void Sub4::PollAnswer()
{
    ++tickCount;
    if (answerIsRight()) {
        answerOk = 1;
        addRight(ui->Text1->text().toUcs4().size());
        ui->Label11->setCaption(speedText(rightCount, tickCount, secondsPerTick));
    } else {
        answerOk = 0;
        ui->Text1->setCaption(QString());
    }
}

void Sub4::Timer1_Timer()
{
    PollAnswer();
    if (answerOk == 1) {
        ResetHintRows();
        ClampItemCount(1000);
        ShowRandomItem();
        ShowKeyHints(RowOne::AsItIs);
    }
}

void Sub4::men4_Click()
{
    unload();
    tickCount = 0;
    rightCount = 0;
    forms.tot1().show();
    forms.sub1().hide();
    forms.sub2().hide();
    forms.sub4().hide();
    itemCount = 0;
}

void Sub4::exit4_Click()
{
    forms.endProgram();
}

} // namespace qhjx
