#include "drills/codes/sub13.h"

#include "drills/codes/family.h"
#include "drills/codes/sub9.h"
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
    return familyControls();
}

std::vector<MenuItem> Sub13::menuItems()
{
    return {{"menu2", "返回主菜单", [this] { menu2_Click(); }}, {"exit2", "退出", [this] { exit2_Click(); }}};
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
