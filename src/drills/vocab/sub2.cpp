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
    return familyControls();
}

std::vector<MenuItem> Sub2::menuItems()
{
    return {{"menu2", "返回主菜单", [this] { menu2_Click(); }}, {"exit2", "退出", [this] { exit2_Click(); }}};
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
