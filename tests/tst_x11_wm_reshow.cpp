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
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace qhjx;

namespace {

// A top-level window as the X server and the window manager hold it, read
// over a connection of the test's own (quick enough to look at a window the
// moment it is shown).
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

class X11 {
public:
    X11() : c_(xcb_connect(nullptr, nullptr)) {}
    ~X11() { xcb_disconnect(c_); }
    bool ok() const { return !xcb_connection_has_error(c_); }

    Placement placementOf(WId id)
    {
        const auto window = static_cast<xcb_window_t>(id);
        Placement p;
        const std::vector<quint32> state = property(window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
        auto has = [&](const char* name) { return std::find(state.begin(), state.end(), atom(name)) != state.end(); };
        p.maximised = has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ");
        std::vector<quint32> extents = property(window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
        extents.resize(4);   // left, right, top, bottom; none where the window has no frame
        const auto geometry = reply(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const auto at = reply(xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, window, root, 0, 0),
                                                              nullptr));
        if (geometry && at)
            p.frame = QRect(at->dst_x - int(extents[0]), at->dst_y - int(extents[2]),
                            geometry->width + int(extents[0] + extents[1]),
                            geometry->height + int(extents[2] + extents[3]));
        return p;
    }

private:
    template <class T> static std::unique_ptr<T, decltype(&std::free)> reply(T* r) { return {r, &std::free}; }

    xcb_atom_t atom(const char* name)
    {
        const auto r = reply(xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, quint16(std::strlen(name)), name),
                                                   nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    std::vector<quint32> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
    {
        const auto r = reply(xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, name, type, 0, 64), nullptr));
        if (!r || r->format != 32)
            return {};
        const auto* values = static_cast<const quint32*>(xcb_get_property_value(r.get()));
        return std::vector<quint32>(values, values + xcb_get_property_value_length(r.get()) / 4);
    }

    xcb_connection_t* c_;
};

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
    X11 x11;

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
                p = x11.placementOf(form.window()->winId());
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
    void initTestCase() { QVERIFY(x11.ok()); }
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
            QTRY_COMPARE(x11.placementOf(forms->sub5().window()->winId()).frame.topLeft(), helpPlace);
            QVERIFY(!x11.placementOf(forms->sub5().window()->winId()).maximised);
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
