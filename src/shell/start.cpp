/*
 * Builds the opening window and hands over to the main one: a click on its button hides this
 * window, shows tot1 and then unloads start, each reached through the registry.
 */
#include "shell/start.h"

#include "shell/registry.h"
#include "shell/tot1.h"
#include "shell/ui.h"

#include <QPushButton>

namespace qhjx {

std::unique_ptr<QWidget> Start::createWindow()
{
    auto window = std::make_unique<ui::FormWindow>(QStringLiteral("start"),
                                                   QStringLiteral("青禾键训练习软件1.0"), QColor());
    window->setPicture(QPixmap(QStringLiteral(":/pictures/start.jpg")));
    window->setFocusPolicy(Qt::NoFocus);

    ui::LabelLook title;
    title.points = 48;
    title.face = ui::Face::Shu;
    title.foreground = ui::red;
    title.transparent = true;
    title.autoSize = true;
    // Auto-sized, so only the corner of the rect lasts: 600 and 960 twips, 40 and 64 pixels at 96
    // dpi.
    auto* label1 = new ui::Label(window->area(), QStringLiteral("Label1"), QStringLiteral("青禾键训"),
                                 ui::rect(600, 960, 3840, 1005), title);
    label1->setFocusPolicy(Qt::NoFocus);

    auto* command1 = ui::button(window->area(), QStringLiteral("Command1"), QStringLiteral("开　始"),
                                ui::rect(960, 3600, 1935, 495));
    command1->setFont(ui::font(14.25, ui::Face::Li));
    // With the focus here, Enter or Space opens the main window.
    command1->setFocus();
    connect(command1, &QPushButton::clicked, this, &Start::Command1_Click);
    return window;
}

void Start::Command1_Click()
{
    forms.start().hide();
    forms.tot1().show();
    // The registry keeps the Start object, so `this` outlives the unload.
    forms.start().unload();
}

} // namespace qhjx
