#include "drills/codes/sub11.h"

#include "drills/codes/family.h"
#include "drills/codes/sub9.h"
#include "drills/engine/random.h"
#include "drills/roots/sub1.h"
#include "shell/registry.h"
#include "shell/tot1.h"

namespace qhjx {

Sub11::Sub11(Registry& registry)
    : DrillForm(registry, "sub11",
                {.workbook = "yjjm.xls",
                 .pooled = {"Label1", "Label2", "Text2"},
                 .lastSlot = 30,
                 .intervalMs = 10,
                 .secondsPerTick = 0.01,
                 .test = DrillSettings::Test::Item,
                 .order = DrillSettings::Order::SpeedThenCount,
                 .ownAnswerOk = true})
{
}

ControlTable Sub11::controls() const
{
    ControlTable table = familyControls();
    ControlSpec& title = control(table, "Label13");
    title.caption = QStringLiteral("一级简码");
    title.place = {2400, 1800, 1260, 495};
    control(table, "Label1").column = QStringLiteral("一级简码\u3000");
    control(table, "Label5").place.moveTo(5040, 6000);
    control(table, "Label2").place.moveTo(5040, 6240);
    return table;
}

std::vector<MenuItem> Sub11::menuItems()
{
    return familyMenu([this] { menu2_Click(); }, [this] { exit2_Click(); });
}

void Sub11::Form_Activate()
{
    HideHintRows(*ui);
    // A sheet longer than one load: a later activation reads on into the
    // slots still free, then from slot 0 (LoadItemPool); every draw keeps to
    // the filled slots (drawSlot).
    LoadItemPool(23);
    // The first item goes into the answer box too, so the first tick counts it.
    showFirstItem();
    tickCount = 0;
    rightCount = 0;
}

void Sub11::Text1_KeyDown(int& keyCode, int /*shift*/)
{
    if (keyCode == 13) {
        ResetHintRows();
        ShowRandomItem();
    }
    // Row 1 takes its rhyme but keeps its visibility: ResetHintRows shows it,
    // so after an activation it stays hidden until the first Enter or right
    // answer. Rows 2 to 4 are shown as they are filled.
    ShowKeyHints(RowOne::AsItIs);
}

void Sub11::Timer1_Timer()
{
    // rightCount stops at 32,767 (addRight): it never wraps.
    PollAnswer();
    if (answerOk == 1) {
        ResetHintRows();
        ShowRandomItem();
        ShowKeyHints(RowOne::AsItIs);
    }
}

void Sub11::menu2_Click()
{
    tickCount = 0;
    rightCount = 0;
    forms.tot1().show();
    forms.sub1().hide();
    forms.sub9().hide();
    forms.sub11().hide();
}

void Sub11::exit2_Click()
{
    forms.endProgram();
}

} // namespace qhjx
