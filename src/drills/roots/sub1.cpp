#include "drills/roots/sub1.h"

#include "drills/roots/sub1.h"
#include "drills/vocab/sub2.h"
#include "shell/registry.h"
#include "shell/tot1.h"

namespace qhjx {

Sub1::Sub1(Registry& registry)
    : DrillForm(registry, "sub1",
                {.workbook = "kj.xls",
                 .pooled = {"Label1", "Label2", "Text2", "Label4", "Label8"},
                 .lastSlot = 30,
                 .intervalMs = 10,
                 .secondsPerTick = 0.01,
                 .test = DrillSettings::Test::KeyLetter,
                 .order = DrillSettings::Order::SpeedThenCount})
{
}

ControlTable Sub1::controls() const
{
    return {};
}

std::vector<MenuItem> Sub1::menuItems()
{
    return {{"men1", "返回主菜单", [this] { men1_Click(); }}, {"exit1", "退出", [this] { exit1_Click(); }}};
}

void Sub1::men1_Click()
{
    unload();
    tickCount = 0;
    rightCount = 0;
    itemCount = 0;
    forms.tot1().show();
    forms.sub1().hide();
    forms.sub2().hide();
}

void Sub1::exit1_Click()
{
    forms.endProgram();
}

} // namespace qhjx
