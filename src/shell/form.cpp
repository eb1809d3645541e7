#include "shell/form.h"

#include "shell/registry.h"
#include "shell/tot1.h"
#include "shell/ui.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace qhjx {

Form::Form(Registry& registry, const char* name) : forms(registry)
{
    setObjectName(QString::fromLatin1(name));
}

Form::~Form()
{
    if (window_)
        window_->removeEventFilter(this);
}

bool Form::isVisible() const
{
    return window_ && window_->isVisible();
}

void Form::load()
{
    if (window_)
        return;
    window_ = createWindow();
    window_->installEventFilter(this);
    Form_Load();
}

void Form::show()
{
    load();
    if (const QString why = openFailure(); !why.isEmpty()) {
        // A drill whose workbook cannot be used does not open: say why and
        // go back to the main window.
        unload();
        forms.report(why);
        forms.tot1().show();
        return;
    }
    if (!window_->isVisible()) {
        if (opensMaximised()) {
            // A window on screen for the first time is sized to the screen,
            // which is all that maximising does where no window manager
            // runs. A window shown again has kept its native window and the
            // place the window manager gave it; a geometry set while the
            // window manager may still be letting go of the hidden window
            // made openbox now and then map it again unmaximised, its title
            // bar above the screen.
            if (const QScreen* screen = window_->screen();
                screen && !window_->testAttribute(Qt::WA_WState_Created))
                window_->setGeometry(screen->availableGeometry());
            window_->showMaximized();
        } else {
            window_->show();
        }
    }
    window_->raise();
    window_->activateWindow();
}

void Form::hide()
{
    load();
    forms.forget(this);
    window_->hide();
}

void Form::place(int leftTwips, int topTwips)
{
    load();
    window_->move(ui::px(leftTwips), ui::px(topTwips));
}

void Form::unload()
{
    if (!window_)
        return;
    forms.forget(this);
    windowUnloaded();
    // The handler that unloads its own window may still be running inside
    // one of the window's signals: take the window off screen, stop its
    // timers now and destroy it once the handler has returned.
    QWidget* window = window_.release();
    window->removeEventFilter(this);
    for (QTimer* timer : window->findChildren<QTimer*>())
        timer->stop();
    window->hide();
    window->deleteLater();
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_.get()) {
        switch (event->type()) {
        case QEvent::WindowActivate:
            forms.activated(this);
            break;
        case QEvent::Close:
            // The window goes the way its form says, not the toolkit's.
            event->ignore();
            closedFromTitleBar();
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void Form::closedFromTitleBar()
{
    unload();
    forms.closedByLearner();
}

void Form::activated()
{
    Form_Activate();
}

} // namespace qhjx
