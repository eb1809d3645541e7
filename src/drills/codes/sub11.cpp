#include "drills/codes/sub11.h"

#include "drills/codes/family.h"
#include "drills/codes/sub9.h"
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
    return familyControls();
}

std::vector<MenuItem> Sub11::menuItems()
{
    return {{"menu2", "返回主菜单", [this] { menu2_Click(); }}, {"exit2", "退出", [this] { exit2_Click(); }}};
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
