#include "drills/codes/sub10.h"

#include "drills/codes/family.h"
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
    return familyControls();
}

std::vector<MenuItem> Sub10::menuItems()
{
    return {{"menu2", "返回主菜单", [this] { menu2_Click(); }}, {"exit2", "退出", [this] { exit2_Click(); }}};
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
