// Windows shown again, as a learner on a desktop meets them. Run inside a
// session with a window manager and an input method:
//
//   tests/e2e/ime_session.py --ime fcitx5 --wm openbox -- build/bin/bench_reshow [shows [openings [wait]]]
//
// 1. Every window that is hidden without being unloaded (the main window,
//    sub9, sub11, sub13, the typing test, and sub2 hidden by "常用词") is
//    shown `shows` times (default 10) from the main menu and left again by
//    its return item: how often the window manager has it maximised with its
//    frame on the screen, waited for up to 2 s at each show.
// 2. The code of the item on show typed `wait` ms (default 0: at once) after
//    the drill's window is mapped, `openings` times (default 40) each: sub9 opened again (its
//    window hidden and shown), and sub12 opened afresh (unloaded at every
//    return, so a new window each time). Counted: openings where a letter
//    reached the answer box as a bare key instead of through the input
//    method, and openings whose code was not counted as a right answer.
//
// Over the shipped material. Every draw is 0.22 of the pool: in sub9 目
// (HHHH, one candidate everywhere) once it has been drawn; sub12 opened
// afresh shows its fixed first item.

#include "drills/codes/sub11.h"
#include "drills/codes/sub13.h"
#include "drills/codes/sub9.h"
#include "drills/engine/random.h"
#include "drills/vocab/sub12.h"
#include "drills/vocab/sub2.h"
#include "drills/vocab/sub4.h"
#include "shell/registry.h"
#include "shell/tot1.h"
#include "typing_test/form1.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <cstdio>
#include <functional>

using namespace qhjx;

namespace {

bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

QString output(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(5000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Maximised by the window manager, with the frame it put round the window
// inside the screen.
bool maximisedOnScreen(QWidget* window)
{
    const QString id = QString::number(window->winId());
    const QString props = output(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE")});
    if (!props.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT"))
        || !props.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ")))
        return false;
    const QRect frame = window->frameGeometry();
    return window->screen()->geometry().contains(frame);
}

void trigger(Form& form, const char* item)
{
    if (!form.window())
        return;
    if (auto* action = form.window()->findChild<QAction*>(QLatin1String(item)))
        action->trigger();
    else
        std::fprintf(stderr, "no item %s in %s\n", item, qPrintable(form.name()));
}

bool activeSoon(Form& form)
{
    return waitFor([&] { return form.window() && form.window()->isActiveWindow(); }, 5000);
}

// Letters that reach the box as keys, and the input method's commits.
class BoxWatch : public QObject {
public:
    explicit BoxWatch(QWidget* box) : box_(box) { box->installEventFilter(this); }
    ~BoxWatch() override
    {
        if (box_)
            box_->removeEventFilter(this);
    }
    int bareLetters = 0;
    int releases = 0;
    bool composing = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text.size() == 1 && text[0] >= u'a' && text[0] <= u'z')
                ++bareLetters;
        } else if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            ++releases;
        } else if (event->type() == QEvent::InputMethod) {
            composing = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
        }
        return false;
    }

private:
    QPointer<QWidget> box_;
};

void xdotool(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    waitFor([&] { return process.state() == QProcess::NotRunning; }, 20000);
}

struct Typed {
    int openings = 0;
    int bare = 0;      // openings with a letter that reached the box as a key
    int missed = 0;    // openings whose code was not counted
};

// Opens the drill by `item`, types the code on show the moment its window is
// mapped, and goes back to the main menu by `back`.
void openAndType(Registry& forms, const char* item, DrillForm& drill, const char* back, int wait, Typed& typed)
{
    trigger(forms.tot1(), item);
    if (!waitFor([&] { return drill.window() && drill.window()->windowHandle()
                              && drill.window()->windowHandle()->isExposed(); },
                 5000)) {
        std::fprintf(stderr, "%s was not mapped\n", qPrintable(drill.name()));
        return;
    }
    if (wait > 0) {
        QElapsedTimer since;
        since.start();
        waitFor([&] { return since.elapsed() >= wait; }, wait + 1000);
    }
    BoxWatch watch(drill.ui->Text1);
    const QString code = drill.ui->Label2->caption().trimmed().toLower();
    const qint64 right = drill.rightCount;
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), code});
    waitFor([&] { return watch.releases >= code.size(); }, 5000);
    if (watch.composing)
        xdotool({QStringLiteral("key"), QStringLiteral("space")});
    const bool counted = waitFor([&] { return drill.rightCount > right; }, 2000);
    if (qEnvironmentVariableIsSet("QHJX_BENCH_VERBOSE"))
        std::fprintf(stderr, "%s %s: %d bare, counted %d, box [%s], shown %s\n", qPrintable(drill.name()),
                     qPrintable(code), watch.bareLetters, int(counted), qPrintable(drill.ui->Text1->text()),
                     qPrintable(drill.ui->Label1->caption()));
    ++typed.openings;
    typed.bare += watch.bareLetters > 0;
    typed.missed += !counted;
    if (watch.composing)
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    trigger(drill, back);
    activeSoon(forms.tot1());
}

class Fixed final : public RandomSource {
public:
    void reseed() override {}
    float next() override { return 0.22f; }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const int shows = argc > 1 ? std::atoi(argv[1]) : 10;
    const int openings = argc > 2 ? std::atoi(argv[2]) : 40;
    const int wait = argc > 3 ? std::atoi(argv[3]) : 0;
    Fixed random;
    Registry forms(QStringLiteral(QHJX_DATA_DIR), random);
    forms.onEnd = [] {};
    forms.tot1().show();
    activeSoon(forms.tot1());

    struct Visit {
        const char* item;
        const char* window;
        std::function<Form&()> form;
        const char* back;   // the return item, or a main-menu item that hides the window
    };
    const Visit visits[] = {
        {"JMZ", "sub9", [&]() -> Form& { return forms.sub9(); }, "menu2"},
        {"YJJM", "sub11", [&]() -> Form& { return forms.sub11(); }, "menu2"},
        {"erjjm", "sub13", [&]() -> Form& { return forms.sub13(); }, "menu2"},
        {"cs", "Form1", [&]() -> Form& { return forms.form1(); }, "csfh"},
    };
    auto checked = [&](Form& form, int& ok) {
        const bool good = waitFor([&] { return maximisedOnScreen(form.window()); }, 2000);
        ok += good;
        if (!good && qEnvironmentVariableIsSet("QHJX_BENCH_VERBOSE"))
            std::fprintf(stderr, "%s not maximised on screen: frame %d,%d %dx%d\n", qPrintable(form.name()),
                         form.window()->frameGeometry().x(), form.window()->frameGeometry().y(),
                         form.window()->frameGeometry().width(), form.window()->frameGeometry().height());
    };
    int mainOk = 0, mainShows = 0;
    for (const Visit& v : visits) {
        int ok = 0;
        for (int i = 0; i < shows; ++i) {
            trigger(forms.tot1(), v.item);
            Form& form = v.form();
            activeSoon(form);
            checked(form, ok);
            trigger(form, v.back);
            activeSoon(forms.tot1());
            checked(forms.tot1(), mainOk);
            ++mainShows;
        }
        std::printf("maximised, frame on screen: %-6s %2d of %d shows\n", v.window, ok, shows);
    }
    {
        // 常用字 shown, then hidden by 常用词.
        int ok = 0, other = 0;
        for (int i = 0; i < shows; ++i) {
            trigger(forms.tot1(), "menu2");
            activeSoon(forms.sub2());
            checked(forms.sub2(), ok);
            trigger(forms.tot1(), "menu3");
            activeSoon(forms.sub4());
            checked(forms.sub4(), other);
        }
        std::printf("maximised, frame on screen: %-6s %2d of %d shows\n", "sub2", ok, shows);
        std::printf("maximised, frame on screen: %-6s %2d of %d shows\n", "sub4", other, shows);
        trigger(forms.sub4(), "men4");
        activeSoon(forms.tot1());
    }
    std::printf("maximised, frame on screen: %-6s %2d of %d shows\n", "tot1", mainOk, mainShows);

    if (openings > 0) {
        Typed again, afresh;
        // Enter skips to a drawn item, 目, which each visit then shows again.
        trigger(forms.tot1(), "JMZ");
        activeSoon(forms.sub9());
        int enter = 13;
        forms.sub9().Text1_KeyDown(enter, 0);
        trigger(forms.sub9(), "menu2");
        activeSoon(forms.tot1());
        for (int i = 0; i < openings; ++i)
            openAndType(forms, "JMZ", forms.sub9(), "menu2", wait, again);
        for (int i = 0; i < openings; ++i)
            openAndType(forms, "menu6", forms.sub12(), "menu2", wait, afresh);
        std::printf("typed %d ms after the map, sub9 opened again:   %d openings, %d with bare letters, %d not counted\n",
                    wait, again.openings, again.bare, again.missed);
        std::printf("typed %d ms after the map, sub12 opened afresh: %d openings, %d with bare letters, %d not counted\n",
                    wait, afresh.openings, afresh.bare, afresh.missed);
    }
    std::fflush(stdout);
    std::_Exit(0);
}
