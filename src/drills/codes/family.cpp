/*
 * Supplies the parts that drills typed through the input method share: a control table, a menu and
 * the opening visibility of the hints. A drill's controls() takes the table, edits entries by name
 * and hands it to createWindow, which builds the window from it. HideHintRows then runs on the
 * built window at each activation, before the drill loads its pool.
 */
#include "drills/codes/family.h"

namespace qhjx {

// Returned by value, so a drill's edits stay its own. Renaming an entry makes control() throw in
// drills that look it up.
ControlTable familyControls()
{
    using K = ControlSpec::Kind;
    const QString blank = QStringLiteral(" ");
    const QString code = QStringLiteral("五笔码");
    const ui::LabelLook heading = ui::labelLook(9, true, true);
    const ui::LabelLook rhyme = ui::labelLook(20.25, true, true, ui::grey);
    // After the look come visibility, bound column and maximum length. Text1 has no column, so
    // cursor moves never overwrite the answer. Text2 is hidden yet bound; headers match exactly,
    // so its trailing space counts.
    return {
        {"Label13", K::Label, QStringLiteral("键名字"), {2400, 1800, 1140, 495},
         ui::labelLook(14.25, true, false, {}, Qt::AlignHCenter | Qt::AlignTop)},
        {"Label1", K::Label, blank, {4560, 1320, 1665, 1740}, ui::labelLook(72, true, false, ui::grey), true,
         QStringLiteral("键名字")},
        {"Text1", K::TextBox, blank, {4560, 3720, 1665, 1740}, ui::labelLook(72, false, false), true, {}, 1},
        {"Label12", K::Label, QStringLiteral("速度:(字/分)"), {2160, 3600, 1335, 375},
         ui::labelLook(10.5, true, false)},
        {"Label11", K::Label, QStringLiteral("0"), {2160, 4080, 1335, 975},
         ui::labelLook(42, true, false, {}, Qt::AlignHCenter | Qt::AlignTop)},
        {"Label5", K::Label, QStringLiteral("提示："), {4680, 6120, 540, 180}, ui::labelLook(9, false, true)},
        {"Label2", K::Label, blank, {4680, 6360, 480, 960}, ui::labelLook(48, false, true), true, code},
        {"Label6", K::Label, QStringLiteral("第一字根"), {6960, 1320, 780, 225}, heading},
        {"Label3", K::Label, blank, {6960, 1560, 270, 465}, rhyme, true, code},
        {"Label7", K::Label, QStringLiteral("第二字根"), {6960, 2880, 780, 225}, heading},
        {"Label4", K::Label, blank, {6960, 3120, 270, 465}, rhyme, true, code},
        {"Label8", K::Label, QStringLiteral("第三字根"), {6960, 4440, 780, 225}, heading},
        {"Label9", K::Label, blank, {6960, 4680, 270, 465}, rhyme, true, code},
        {"Label15", K::Label, QStringLiteral("第四字根"), {6960, 6000, 780, 240}, heading},
        {"Label14", K::Label, blank, {6960, 6240, 270, 465}, rhyme, true, code},
        {"Text2", K::TextBox, QStringLiteral("Text2"), {2880, 240, 1215, 495}, ui::labelLook(9, false, false),
         false, QStringLiteral("代码 ")},
    };
}

void HideHintRows(DrillWindow& ui)
{
    ui.Label2->setShown(true);
    ui.Label5->setShown(true);
    // Row 1 is hidden too, unlike in ResetHintRows, which shows it.
    for (ui::Label* label : {ui.Label3, ui.Label4, ui.Label9, ui.Label14, ui.Label6, ui.Label7, ui.Label8,
                             ui.Label15})
        label->setShown(false);
}

std::vector<MenuItem> familyMenu(std::function<void()> menu2_Click, std::function<void()> exit2_Click)
{
    // Names are read as Latin-1, captions as UTF-8.
    return {{"menu2", returnCaption, std::move(menu2_Click)}, {"exit2", "退出", std::move(exit2_Click)}};
}

} // namespace qhjx
