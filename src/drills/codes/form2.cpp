#include "drills/codes/form2.h"

#include "drills/codes/family.h"
#include "drills/engine/random.h"
#include "shell/registry.h"
#include "shell/tot1.h"

namespace qhjx {

Form2::Form2(Registry& registry)
    : DrillForm(registry, "Form2",
                {.workbook = "sbm.xls",
                 .pooled = {"Label1", "Label2", "Text2", "Label10"},
                 .lastSlot = 390,
                 .intervalMs = 10,
                 // The timer ticks every 10 ms, so a tick is 0.01 s: the speed
                 // is the true characters per minute.
                 .secondsPerTick = 0.01,
                 .test = DrillSettings::Test::Item,
                 .order = DrillSettings::Order::SpeedThenCount})
{
}

ControlTable Form2::controls() const
{
    using K = ControlSpec::Kind;
    ControlTable table = familyControls();
    ControlSpec& title = control(table, "Label13");
    title.caption = QStringLiteral("单\u3000字");
    title.place = {1800, 1800, 1350, 375};
    ControlSpec& item = control(table, "Label1");
    item.column = QStringLiteral("字");
    item.place.moveTo(4200, 1200);
    control(table, "Text1").place.moveTo(4200, 3600);
    control(table, "Label12").place.moveTo(1800, 3480);
    control(table, "Label11").place.moveTo(1800, 3960);
    ControlSpec& heading = control(table, "Label5");
    heading.caption = QStringLiteral("编码：");
    heading.place.moveTo(3915, 5910);
    ControlSpec& code = control(table, "Label2");
    code.column = QStringLiteral("编码");
    code.place.moveTo(3915, 6240);
    const std::pair<const char*, int> hintColumn[] = {
        {"Label6", 1200}, {"Label3", 1440}, {"Label7", 2760}, {"Label4", 3000},
        {"Label8", 4320}, {"Label9", 4560}, {"Label15", 5880}, {"Label14", 6120}};
    for (const auto& [name, top] : hintColumn)
        control(table, name).place.moveTo(6600, top);
    control(table, "Text2").place.moveTo(2520, 120);

    // The identification code beside the code, under its own heading.
    ui::LabelLook idHeading = control(table, "Label5").look;
    table.push_back({"Label16", K::Label, QStringLiteral("识别码："), {5355, 5910, 720, 180}, idHeading});
    ui::LabelLook idCode = control(table, "Label2").look;
    idCode.foreground = QColor(192, 0, 0);
    idCode.background = QColor(255, 255, 192);
    table.push_back({"Label10", K::Label, QStringLiteral(" "), {5400, 6240, 480, 960}, idCode, true,
                     QStringLiteral("识别码")});
    return table;
}

std::vector<MenuItem> Form2::menuItems()
{
    return {{"menu", returnCaption, [this] { menu_Click(); }}, {"exit", "退出", [this] { exit_Click(); }}};
}

void Form2::Form_Activate()
{
    // The identification code and its heading keep their visibility.
    HideHintRows(*ui);
    LoadItemPool(389);
    // The first item is always slot 1 (empty on a sheet of one item row).
    ui->Label1->setCaption(itemChar(1));
    ui->Label2->setCaption(itemKey(1));
    ui->Label10->setCaption(pool(itemIdCode, 1));
    tickCount = 0;
    rightCount = 0;
}

void Form2::Timer1_Timer()
{
    // Every tick keeps the pool within 390 items and draws the next item
    // before it polls; a wrong answer drops it. A sheet longer than one load
    // brings itemCount past the slots that hold rows only through a later
    // activation; the draw keeps to the filled slots (drawSlot).
    random().reseed();
    ClampItemCount(390);
    const int k = drawSlot();
    // rightCount stops at 32,767 (addRight): it never wraps.
    PollAnswer();
    if (answerOk == 1) {
        ResetHintRows();
        // Label10 takes its new caption and keeps its visibility.
        showSlot(k);
        ShowKeyHints();
    }
}

void Form2::Text1_KeyDown(int& keyCode, int /*shift*/)
{
    if (keyCode == 13) {
        ResetHintRows();
        // Hidden for the rest of the visit: nothing shows it again until the
        // window is loaded afresh.
        ui->Label10->setShown(false);
        random().reseed();
        ClampItemCount(390);
        showSlot(drawSlot());
    }
    ShowKeyHints();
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
