#include "drills/codes/sub10.h"

#include "drills/codes/family.h"
#include "drills/engine/random.h"
#include "shell/registry.h"
#include "shell/tot1.h"

namespace qhjx {

Sub10::Sub10(Registry& registry)
    : DrillForm(registry, "sub10",
                {.workbook = "czzg.xls",
                 .pooled = {"Label1", "Label2", "Text2"},
                 .lastSlot = 30,
                 .intervalMs = 10,
                 .secondsPerTick = 0.01,
                 .test = DrillSettings::Test::Item,
                 .order = DrillSettings::Order::SpeedThenCount})
{
}

ControlTable Sub10::controls() const
{
    ControlTable table = familyControls();
    ControlSpec& title = control(table, "Label13");
    title.caption = QStringLiteral("成字字根");
    title.place = {2520, 1920, 1260, 375};
    control(table, "Label1").column = QStringLiteral("成字字根");
    return table;
}

std::vector<MenuItem> Sub10::menuItems()
{
    return familyMenu([this] { menu2_Click(); }, [this] { exit2_Click(); });
}

void Sub10::Form_Activate()
{
    HideHintRows(*ui);
    LoadItemPool(23);
    // A sheet longer than one load: a later activation reads on into the
    // slots still free, then from slot 0 (LoadItemPool), and itemCount can
    // pass the slots that hold rows; every draw keeps to the filled slots
    // (drawSlot).
    ClampItemCount(30);
    // The first item goes into the answer box too, so the first tick counts it.
    showFirstItem();
    tickCount = 0;
    rightCount = 0;
}

void Sub10::Text1_KeyDown(int& keyCode, int /*shift*/)
{
    // The draw comes first, for every key; only Enter shows the slot drawn.
    random().reseed();
    ClampItemCount(30);
    const int r = drawSlot();
    if (keyCode == 13) {
        ResetHintRows();
        showSlot(r);
    }
    ShowKeyHints();
}

void Sub10::Timer1_Timer()
{
    // rightCount stops at 32,767 (addRight): it never wraps.
    PollAnswer();
    if (answerOk == 1) {
        ResetHintRows();
        ShowRandomItem();
        ShowKeyHints();
    }
}

void Sub10::menu2_Click()
{
    unload();
    tickCount = 0;
    rightCount = 0;
    itemCount = 0;
    forms.tot1().show();
    forms.sub10().hide();
}

void Sub10::exit2_Click()
{
    forms.endProgram();
}

} // namespace qhjx
