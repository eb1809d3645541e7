#include "drills/codes/sub13.h"

#include "drills/codes/family.h"
#include "drills/codes/sub9.h"
#include "drills/engine/random.h"
#include "shell/registry.h"
#include "shell/tot1.h"

namespace qhjx {

Sub13::Sub13(Registry& registry)
    : DrillForm(registry, "sub13",
                {.workbook = "erjjm.xls",
                 .pooled = {"Label1", "Label2", "Text2"},
                 .lastSlot = 700,
                 .intervalMs = 10,
                 .secondsPerTick = 0.01,
                 .test = DrillSettings::Test::Item,
                 .order = DrillSettings::Order::SpeedThenCount,
                 .ownAnswerOk = true})
{
}

ControlTable Sub13::controls() const
{
    ControlTable table = familyControls();
    ControlSpec& title = control(table, "Label13");
    title.caption = QStringLiteral("二级简码");
    title.place = {2490, 1800, 1200, 345};
    title.look.autoSize = true;
    control(table, "Label1").column = QStringLiteral("二级码");
    ControlSpec& code = control(table, "Label2");
    code.column = QStringLiteral("代码");
    code.place.moveTo(4560, 6240);
    control(table, "Label5").place.moveTo(4560, 6000);
    return table;
}

std::vector<MenuItem> Sub13::menuItems()
{
    return familyMenu([this] { menu2_Click(); }, [this] { exit2_Click(); });
}

void Sub13::Form_Activate()
{
    HideHintRows(*ui);
    LoadItemPool(625);
    // A sheet longer than one load: a later activation reads on into the
    // slots still free, then from slot 0 (LoadItemPool), and adds to
    // itemCount; the clamp keeps the count within the pool, and every draw
    // keeps to the slots that hold rows (drawSlot).
    random().reseed();
    ClampItemCount(700);
    // The first item goes into the answer box too, so the first tick counts it.
    showFirstItem();
    tickCount = 0;
    rightCount = 0;
}

void Sub13::Text1_KeyDown(int& keyCode, int /*shift*/)
{
    familyKeyDown(keyCode);
}

void Sub13::Timer1_Timer()
{
    // Every tick draws the next item before it polls; a wrong answer drops it.
    random().reseed();
    ClampItemCount(700);
    const int r = drawSlot();
    // rightCount stops at 32,767 (addRight): it never wraps.
    PollAnswer();
    if (answerOk == 1) {
        ResetHintRows();
        showSlot(r);
        ShowKeyHints();
    }
}

void Sub13::menu2_Click()
{
    tickCount = 0;
    rightCount = 0;
    forms.tot1().show();
    forms.sub13().hide();
    forms.sub9().hide();
}

void Sub13::exit2_Click()
{
    forms.endProgram();
}

} // namespace qhjx
