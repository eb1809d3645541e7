/*
 * Supplies the control table of the roots window and the step that keeps its rhyme in line with
 * the key letter. Sub1 returns the table from controls(), then calls showKeyRhyme each time it has
 * put a new item on show. The rhyme is looked up from Label2's caption, not from the item itself,
 * so the label has to be filled first.
 */
#include "drills/roots/roots.h"

#include "drills/engine/rhymes.h"

namespace qhjx {

ControlTable rootControls()
{
    using K = ControlSpec::Kind;
    const QString blank = QStringLiteral(" ");
    const QString key = QStringLiteral("五笔码");
    // The trailing blank is part of this text, which Label4 and Text2 share; trimming it would
    // change the binding of both.
    const QString code = QStringLiteral("代码 ");
    const ui::LabelLook heading = ui::labelLook(9, false, true);
    const ui::LabelLook sideCaption = ui::labelLook(14.25, true, true, ui::grey);

    ui::LabelLook itemSide = ui::labelLook(27.75, true, false, ui::grey);
    // Label9 is 615 wide but 1695 high, so wrapping lets its three large characters run downwards
    // instead of being cut off.
    itemSide.wordWrap = true;
    const ui::LabelLook speed = ui::labelLook(42, true, false, {}, Qt::AlignHCenter | Qt::AlignTop);

    return {
        {"Text1", K::TextBox, blank, {6600, 2640, 1665, 1740}, ui::labelLook(72, false, false), true, {}, 1},
        {"Label6", K::Label, QStringLiteral("五笔字根口诀"), {4560, 960, 1140, 240}, ui::labelLook(9, true, true)},
        {"Label3", K::Label, blank, {4560, 1320, 270, 465}, ui::labelLook(20.25, true, true, ui::lightGrey), true,
         key},
        {"Label9", K::Label, QStringLiteral("键名字"), {3720, 2640, 615, 1695}, itemSide},
        {"Label1", K::Label, blank, {4560, 2640, 1665, 1740}, ui::labelLook(72, true, false, ui::lightGrey), true,
         QStringLiteral("常用字")},
        {"Label10", K::Label, QStringLiteral("字根"), {3720, 4440, 630, 465}, sideCaption},
        {"Label8", K::Label, QStringLiteral("Label8"), {4560, 4440, 1320, 465}, ui::labelLook(20.25, true, true),
         true, QStringLiteral("基本字根")},
        {"Label7", K::Label, QStringLiteral("区位键"), {4680, 5040, 540, 180}, heading},
        {"Label5", K::Label, QStringLiteral("字母键"), {5760, 5040, 540, 180}, heading},
        {"Label13", K::Label, QStringLiteral("提示"), {3720, 5280, 630, 345}, sideCaption},
        {"Label4", K::Label, blank, {4560, 5280, 540, 1020}, ui::labelLook(48, true, true), true, code},
        {"Label2", K::Label, blank, {5760, 5280, 540, 1020}, ui::labelLook(48, true, true), true, key},
        {"Label12", K::Label, QStringLiteral("速度:(字/分)"), {1080, 3120, 1335, 375},
         ui::labelLook(10.5, true, false)},
        {"Label11", K::Label, QStringLiteral("0"), {1080, 3600, 1335, 975}, speed},
        {"Text2", K::TextBox, QStringLiteral("Text2"), {2880, 240, 1215, 495}, ui::labelLook(9, false, false),
         false, code},
    };
}

// Call this after Label2 has its new caption; called earlier, it would show the rhyme of the
// previous key.
void showKeyRhyme(DrillWindow& window)
{
    // The initial caption " " passes the one-character test but matches no entry, so the result is
    // null and Label3 is not touched.
    if (const QString* rhyme = RhymeForKey(window.Label2->caption()))
        window.Label3->setCaption(*rhyme);
}

} // namespace qhjx
