#include "drills/roots/sub1.h"

#include "drills/engine/random.h"
#include "drills/roots/roots.h"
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
    return rootControls();
}

std::vector<MenuItem> Sub1::menuItems()
{
    return {{"men1", returnCaption, [this] { men1_Click(); }}, {"exit1", "退出", [this] { exit1_Click(); }}};
}

void Sub1::Form_Activate()
{
    LoadItemPool(30);
    tickCount = 0;
    rightCount = 0;
    ClampItemCount(30);
    // The first key, freshly seeded; the hidden Text2 keeps the row the load left in it.
    random().reseed();
    const int r = drawSlot();
    ui->Label1->setCaption(itemChar(r));
    ui->Label2->setCaption(itemKey(r));
    ui->Label4->setCaption(itemCode(r));
    ui->Label8->setCaption(itemRoots(r));
    showKeyRhyme(*ui);
    ui->Text1->setFocus();
}

void Sub1::Timer1_Timer()
{
    PollAnswer();
    if (answerOk == 1) {
        ui->Text1->setCaption(QString());
        ShowRandomItem();
        showKeyRhyme(*ui);
    }
    // Until the second right answer of an activation the speed reads 0.
    if (rightCount == 0)
        ui->Label11->setCaption(QStringLiteral("0"));
}

void Sub1::men1_Click()
{
    unload();
    tickCount = 0;
    rightCount = 0;
    itemCount = 0;
    forms.tot1().show();
    // Loads the window again at once, hidden, with kj.xls back at its first row.
    forms.sub1().hide();
    forms.sub2().hide();
}

void Sub1::exit1_Click()
{
    forms.endProgram();
}

} // namespace qhjx
