#include "drills/vocab/sub4.h"

#include "drills/codes/family.h"
#include "drills/roots/sub1.h"
#include "drills/vocab/sub2.h"
#include "drills/vocab/sub4.h"
#include "shell/registry.h"
#include "shell/tot1.h"

namespace qhjx {

Sub4::Sub4(Registry& registry)
    : DrillForm(registry, "sub4",
                {.workbook = "cyc.xls",
                 .pooled = {"Label1", "Label2"},
                 .lastSlot = 1000,
                 .intervalMs = 100,
                 .secondsPerTick = 0.1,
                 .test = DrillSettings::Test::Item,
                 .order = DrillSettings::Order::CountThenSpeed})
{
}

ControlTable Sub4::controls() const
{
    return familyControls();
}

std::vector<MenuItem> Sub4::menuItems()
{
    return {{"men4", "返回主菜单", [this] { men4_Click(); }}, {"exit4", "退出", [this] { exit4_Click(); }}};
}

void Sub4::men4_Click()
{
    unload();
    tickCount = 0;
    rightCount = 0;
    forms.tot1().show();
    forms.sub1().hide();
    forms.sub2().hide();
    forms.sub4().hide();
    itemCount = 0;
}

void Sub4::exit4_Click()
{
    forms.endProgram();
}

} // namespace qhjx
