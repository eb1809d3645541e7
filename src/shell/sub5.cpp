/*
 * Builds the help window around a single label whose caption is the only copy of the text, so an
 * unload loses it and the next load starts blank.
 */
#include "shell/sub5.h"

#include "shell/ui.h"

namespace qhjx {

std::unique_ptr<QWidget> Sub5::createWindow()
{
    auto window = std::make_unique<ui::FormWindow>(QStringLiteral("sub5"), QStringLiteral("帮助"),
                                                   ui::lightYellow);
    window->resize(ui::px(7095), ui::px(5025));

    ui::LabelLook look;
    look.points = 14.25;
    look.framed = true;
    look.wordWrap = true;
    look.background = QColor(192, 255, 192);
    look.foreground = ui::red;
    label1_ = new ui::Label(window->area(), QStringLiteral("Label1"), QString(),
                            ui::rect(720, 360, 5655, 4095), look);
    return window;
}

void Sub5::setText(const QString& text)
{
    // Loading creates label1_, which is null before the first load and after an unload.
    load();
    label1_->setCaption(text);
}

QString Sub5::text() const
{
    return label1_ ? label1_->caption() : QString();
}

} // namespace qhjx
