#include "drills/codes/sub9.h"

#include "drills/codes/family.h"
#include "shell/registry.h"
#include "shell/tot1.h"

namespace qhjx {

Sub9::Sub9(Registry& registry)
    : DrillForm(registry, "sub9",
                {.workbook = "jmz.xls",
                 .pooled = {"Label1", "Label2", "Text2"},
                 .lastSlot = 30,
                 .intervalMs = 10,
                 .secondsPerTick = 0.01})
{
}

ControlTable Sub9::controls() const
{
    return familyControls();
}

std::vector<MenuItem> Sub9::menuItems()
{
    return familyMenu([this] { menu2_Click(); }, [this] { exit2_Click(); });
}

void Sub9::Form_Activate()
{
    HideHintRows(*ui);
    LoadItemPool(23);
    tickCount = 0;
    rightCount = 0;
    // No item is drawn: the row the data source stands at after the load is
    // the item (at the end of data, the last row read stays on show; with the
    // data source already at its end, the item shown before).
}

void Sub9::Text1_KeyDown(int& keyCode, int /*shift*/)
{
    familyKeyDown(keyCode);
}

void Sub9::Timer1_Timer()
{
    PollAnswer();
    if (answerOk == 1) {
        ResetHintRows();
        ShowRandomItem();
        ShowKeyHints();
    }
}

void Sub9::menu2_Click()
{
    tickCount = 0;
    rightCount = 0;
    forms.tot1().show();
    forms.sub9().hide();
}

void Sub9::exit2_Click()
{
    forms.endProgram();
}

} // namespace qhjx
