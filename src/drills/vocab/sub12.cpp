#include "drills/vocab/sub12.h"

#include "drills/codes/family.h"
#include "shell/registry.h"
#include "shell/tot1.h"

namespace qhjx {

Sub12::Sub12(Registry& registry)
    : DrillForm(registry, "sub12",
                {.workbook = "spz.xls",
                 .pooled = {"Label1", "Label2", "Text2"},
                 .lastSlot = 501,
                 .intervalMs = 10,
                 .secondsPerTick = 0.01,
                 .test = DrillSettings::Test::Item,
                 .order = DrillSettings::Order::SpeedThenCount})
{
}

ControlTable Sub12::controls() const
{
    return familyControls();
}

std::vector<MenuItem> Sub12::menuItems()
{
    return {{"menu2", "返回主菜单", [this] { menu2_Click(); }}, {"exit2", "退出", [this] { exit2_Click(); }}};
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
