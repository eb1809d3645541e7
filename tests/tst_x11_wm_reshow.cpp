// Windows shown again under a real window manager (openbox, which the test
// session runs on its private display): every show of a window that opens
// maximised finds it maximised, its frame and title bar on the screen, and
// the help window where the main window placed it. Each window is opened and
// left again several times, by its "返回主菜单" and by the title-bar close as
// the window manager sends it. Over the shipped material.

#include "drilltest.h"

#include "drills/codes/sub11.h"
#include "drills/codes/sub13.h"
#include "drills/codes/sub9.h"
#include "drills/vocab/sub12.h"
#include "drills/vocab/sub2.h"
#include "drills/vocab/sub4.h"
#include "shell/registry.h"
#include "shell/sub5.h"
#include "shell/tot1.h"
#include "shell/ui.h"
#include "typing_test/form1.h"

#include <QAction>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace qhjx;

namespace {

QString run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(5000) || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// A top-level window as the X server and the window manager hold it.
struct Placement {
    bool maximised = false;
    QRect frame;   // the client with the frame extents the window manager put around it

    QString describe() const
    {
        return QStringLiteral("%1, frame %2,%3 %4x%5")
            .arg(maximised ? QStringLiteral("maximised") : QStringLiteral("not maximised"))
            .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
    }
};

Placement placementOf(WId id)
{
    const QString wid = QString::number(id);
    const QString props = run(QStringLiteral("xprop"),
                              {QStringLiteral("-id"), wid, QStringLiteral("_NET_WM_STATE"),
                               QStringLiteral("_NET_FRAME_EXTENTS")});
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), wid});
    Placement p;
    p.maximised = props.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT"))
        && props.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ"));
    auto number = [&](const char* label) {
        const QRegularExpression re(QLatin1String(label) + QStringLiteral(":\\s*(-?\\d+)"));
        return re.match(info).captured(1).toInt();
    };
    int left = 0, right = 0, top = 0, bottom = 0;
    const QRegularExpression extents(QStringLiteral("_NET_FRAME_EXTENTS\\(CARDINAL\\) = (\\d+), (\\d+), (\\d+), (\\d+)"));
    if (const auto m = extents.match(props); m.hasMatch()) {
        left = m.captured(1).toInt();
        right = m.captured(2).toInt();
        top = m.captured(3).toInt();
        bottom = m.captured(4).toInt();
    }
    p.frame = QRect(number("Absolute upper-left X") - left, number("Absolute upper-left Y") - top,
                    number("Width") + left + right, number("Height") + top + bottom);
    return p;
}

// What a title-bar close does: the window manager sends the window
// WM_DELETE_WINDOW.
bool closeFromTitleBar(const QWidget* window)
{
    return QProcess::execute(QStringLiteral("wmctrl"),
                             {QStringLiteral("-i"), QStringLiteral("-c"), QString::number(window->winId())})
        == 0;
}

} // namespace

class ReshowTest : public QObject {
    Q_OBJECT

    test::ScriptedRandom random;
    std::unique_ptr<Registry> forms;

    void choose(const char* item)
    {
        auto* action = forms->tot1().window()->findChild<QAction*>(QLatin1String(item));
        QVERIFY2(action, item);
        action->trigger();
    }
    void waitForActive(Form& form)
    {
        QVERIFY(QTest::qWaitForWindowExposed(form.window()));
        QTRY_COMPARE(forms->activeForm(), &form);
    }
    // The window on screen, maximised by the window manager with its frame
    // on the screen, as the learner left it.
    void verifyMaximised(Form& form, const QString& when)
    {
        const QRect screen = form.window()->screen()->geometry();
        Placement p;
        const bool ok = QTest::qWaitFor(
            [&] {
                p = placementOf(form.window()->winId());
                return p.maximised && screen.contains(p.frame);
            },
            3000);
        QVERIFY2(ok, qPrintable(QStringLiteral("%1 %2: %3 on a screen of %4x%5")
                                    .arg(form.name(), when, p.describe())
                                    .arg(screen.width()).arg(screen.height())));
    }
    void leave(Form& form, bool byTitleBar, const char* returnItem)
    {
        if (byTitleBar) {
            QVERIFY(closeFromTitleBar(form.window()));
        } else {
            auto* action = form.window()->findChild<QAction*>(QLatin1String(returnItem));
            QVERIFY2(action, returnItem);
            action->trigger();
        }
        waitForActive(forms->tot1());
    }

private slots:
    void init()
    {
        forms = std::make_unique<Registry>(QStringLiteral(QHJX_DATA_DIR), random);
        forms->onEnd = [] {};
        forms->onReport = [](const QString& message) { QFAIL(qPrintable(message)); };
        forms->tot1().show();
        waitForActive(forms->tot1());
        verifyMaximised(forms->tot1(), QStringLiteral("first show"));
    }
    void cleanup()
    {
        forms.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each drill opened from the menu and left again, five times, and the
    // main window at every return. sub9, sub11, sub13 and the typing test
    // stay loaded while hidden; sub12 is unloaded. The main window itself
    // is hidden by "键名字", "一级简码" and "生僻字".
    void reshownMaximised_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("returnItem");
        QTest::addColumn<bool>("byTitleBar");
        const struct {
            const char* item;
            const char* window;
            const char* returnItem;
        } drills[] = {
            {"JMZ", "sub9", "menu2"},   {"YJJM", "sub11", "menu2"}, {"erjjm", "sub13", "menu2"},
            {"cs", "Form1", "csfh"},    {"menu6", "sub12", "menu2"},
        };
        for (const auto& d : drills) {
            QTest::newRow(qPrintable(QStringLiteral("%1 by 返回主菜单").arg(QLatin1String(d.window))))
                << d.item << d.window << d.returnItem << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 by the title bar").arg(QLatin1String(d.window))))
                << d.item << d.window << d.returnItem << true;
        }
    }
    void reshownMaximised()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, returnItem);
        QFETCH(bool, byTitleBar);
        for (int visit = 1; visit <= 5; ++visit) {
            const QString when = QStringLiteral("show %1").arg(visit);
            choose(qPrintable(item));
            Form* form = nullptr;
            for (Form* f : forms->existing())
                if (f->name() == window)
                    form = f;
            QVERIFY(form);
            waitForActive(*form);
            verifyMaximised(*form, when);
            leave(*form, byTitleBar, qPrintable(returnItem));
            verifyMaximised(forms->tot1(), QStringLiteral("return %1").arg(visit));
        }
    }

    // A drill hidden by another item of the menu, not by its own return:
    // "常用词" hides 常用字, "常用字" shows it again; and the help window,
    // which every such item hides, comes back where the main window places it.
    void hiddenByTheMenu()
    {
        const QPoint helpPlace(ui::px(3000), ui::px(2000));
        for (int visit = 1; visit <= 5; ++visit) {
            const QString when = QStringLiteral("show %1").arg(visit);
            choose("menu2");
            waitForActive(forms->sub2());
            verifyMaximised(forms->sub2(), when);
            choose("menu4");
            waitForActive(forms->sub5());
            QTRY_COMPARE(placementOf(forms->sub5().window()->winId()).frame.topLeft(), helpPlace);
            QVERIFY(!placementOf(forms->sub5().window()->winId()).maximised);
            choose("menu3");
            waitForActive(forms->sub4());
            verifyMaximised(forms->sub4(), when);
            QVERIFY(!forms->sub2().isVisible());
            QVERIFY(!forms->sub5().isVisible());
        }
    }
};

QTEST_MAIN(ReshowTest)
#include "tst_x11_wm_reshow.moc"
