#include "drills/codes/form2.h"

#include "drills/codes/family.h"
#include "shell/registry.h"
#include "shell/tot1.h"

namespace qhjx {

Form2::Form2(Registry& registry)
    : DrillForm(registry, "Form2",
                {.workbook = "sbm.xls",
                 .pooled = {"Label1", "Label2", "Text2", "Label10"},
                 .lastSlot = 390,
                 .intervalMs = 10,
                 .secondsPerTick = 0.01,
                 .test = DrillSettings::Test::Item,
                 .order = DrillSettings::Order::SpeedThenCount})
{
}

ControlTable Form2::controls() const
{
    return familyControls();
}

std::vector<MenuItem> Form2::menuItems()
{
    return {{"menu", "返回主菜单", [this] { menu_Click(); }}, {"exit", "退出", [this] { exit_Click(); }}};
}

void Form2::menu_Click()
{
    forms.tot1().show();
    unload();
    itemCount = 0;
}

void Form2::exit_Click()
{
    forms.endProgram();
}

} // namespace qhjx
