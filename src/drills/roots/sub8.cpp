#include "drills/roots/sub8.h"

#include "drills/engine/random.h"
#include "drills/roots/roots.h"
#include "drills/roots/sub1.h"
#include "drills/vocab/sub2.h"
#include "shell/registry.h"
#include "shell/tot1.h"

#include <algorithm>

namespace qhjx {

Sub8::Sub8(Registry& registry)
    : DrillForm(registry, "sub8",
                {.workbook = "zg.xls",
                 .pooled = {"Label1", "Label2", "Text2", "Label4"},
                 .lastSlot = 164,
                 .intervalMs = 5,
                 // The timer ticks every 5 ms: the speed takes each tick as
                 // the 5 ms it lasts, so it shows the learner's true rate.
                 .secondsPerTick = 0.005,
                 .test = DrillSettings::Test::KeyLetter,
                 .order = DrillSettings::Order::CountThenSpeed,
                 .ownAnswerOk = true})
{
}

ControlTable Sub8::controls() const
{
    // The window of sub1 without its roots row, with the item's side
    // caption, the speed and a few labels placed a little differently.
    ControlTable table = rootControls();
    removeControls(table, {"Label8", "Label10"});
    ControlSpec& side = control(table, "Label9");
    side.caption = QStringLiteral("字  根");
    side.look.points = 26.25;
    control(table, "Label1").place.moveTop(2655);
    control(table, "Label7").place.moveLeft(4545);
    control(table, "Label2").place.moveTop(5310);
    control(table, "Label12").place.moveTop(3600);
    ControlSpec& speed = control(table, "Label11");
    speed.caption = QString();
    speed.place.moveTop(4080);
    return table;
}

std::vector<MenuItem> Sub8::menuItems()
{
    return {{"return8", returnCaption, [this] { return8_Click(); }}, {"exit8", "退出", [this] { exit8_Click(); }}};
}

void Sub8::Form_Activate()
{
    LoadItemPool(163);
    tickCount = 0;
    rightCount = 0;
    ClampItemCount(164);
    // The first root comes from the generator's next number, unseeded; the
    // hidden Text2 keeps the row the load left in it. The answer box holds
    // the focus as the first control of the window.
    const int r = drawSlot();
    ui->Label1->setCaption(itemChar(r));
    ui->Label2->setCaption(itemKey(r));
    ui->Label4->setCaption(itemCode(r));
    showKeyRhyme(*ui);
}

void Sub8::Timer1_Timer()
{
    // The next root is drawn at every tick and shown only after a right answer.
    random().reseed();
    ClampItemCount(164);
    const int r = drawSlot();
    PollAnswer();
    if (answerOk == 1) {
        ui->Text1->setCaption(QString());
        showSlot(r);
        showKeyRhyme(*ui);
    }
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
