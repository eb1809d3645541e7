#include "drills/roots/sub8.h"

#include "drills/roots/sub1.h"
#include "drills/vocab/sub2.h"
#include "shell/registry.h"
#include "shell/tot1.h"

namespace qhjx {

Sub8::Sub8(Registry& registry)
    : DrillForm(registry, "sub8",
                {.workbook = "zg.xls",
                 .pooled = {"Label1", "Label2", "Text2", "Label4"},
                 .lastSlot = 164,
                 .intervalMs = 5,
                 .secondsPerTick = 0.005,
                 .test = DrillSettings::Test::KeyLetter,
                 .order = DrillSettings::Order::CountThenSpeed,
                 .ownAnswerOk = true})
{
}

ControlTable Sub8::controls() const
{
    return {};
}

std::vector<MenuItem> Sub8::menuItems()
{
    return {{"return8", "返回主菜单", [this] { return8_Click(); }}, {"exit8", "退出", [this] { exit8_Click(); }}};
}

void Sub8::return8_Click()
{
    unload();
    forms.tot1().show();
    forms.sub1().hide();
    forms.sub2().hide();
    tickCount = 0;
    rightCount = 0;
    itemCount = 0;
}

void Sub8::exit8_Click()
{
    forms.endProgram();
}

} // namespace qhjx
