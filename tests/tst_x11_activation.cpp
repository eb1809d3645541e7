// Activation and focus on a real X display: a drill's activation step runs
// when the learner comes to it from another window of the tutor, not when
// they come back from another application; a window hidden and shown again
// comes back as it was.

#include "drills/codes/sub9.h"
#include "drills/engine/drill.h"
#include "drills/engine/random.h"
#include "drills/roots/sub1.h"
#include "shell/registry.h"
#include "shell/start.h"
#include "shell/tot1.h"

#include <QAction>
#include <QBackingStore>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace qhjx;

class ActivationTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    ClockRandom random;
    std::unique_ptr<Registry> forms;

    // Clicks the menu item as the learner does: the X server takes a focus
    // request only with the time of a real input event.
    void choose(Form& form, const char* item)
    {
        auto* window = static_cast<QMainWindow*>(form.window());
        auto* action = window->findChild<QAction*>(QLatin1String(item));
        QVERIFY(action);
        const QPoint at = window->menuBar()->mapToGlobal(window->menuBar()->actionGeometry(action).center());
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                      QString::number(at.y()), QStringLiteral("click"),
                                                      QStringLiteral("1")});
    }
    static QImage picture(Form& form)
    {
        QWidget* w = form.window();
        return w->screen()->grabWindow(w->winId()).toImage();
    }
    static void focusWindow(WId id)
    {
        // With no window manager, bring it to the top as well, as a click on it would.
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowraise"), QString::number(id),
                                                      QStringLiteral("windowfocus"), QString::number(id)});
    }

private slots:
    void initTestCase()
    {
        for (const char* name : {"kj", "zg", "jmz", "cyz", "cyc"})
            QVERIFY(QFile::copy(QStringLiteral(QHJX_FIXTURE_DIR "/min_%1.xls").arg(QLatin1String(name)),
                                dir.filePath(QStringLiteral("%1.xls").arg(QLatin1String(name)))));
        forms = std::make_unique<Registry>(dir.path(), random);
    }

    void startButtonHoldsTheFocus()
    {
        forms->start().show();
        QVERIFY(QTest::qWaitForWindowActive(forms->start().window()));
        auto* button = forms->start().window()->findChild<QPushButton*>(QStringLiteral("Command1"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button));
        button->click();
        QVERIFY(QTest::qWaitForWindowActive(forms->tot1().window()));
        QTRY_COMPARE(forms->activeForm(), static_cast<Form*>(&forms->tot1()));
    }

    void switchingBetweenWindowsActivates()
    {
        choose(forms->tot1(), "QHKJ");
        Sub1& sub1 = forms->sub1();
        QTRY_VERIFY(sub1.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(sub1.window()));
        QTRY_COMPARE(forms->activeForm(), static_cast<Form*>(&sub1));
        // The answer box holds the focus.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sub1.ui->Text1));

        // Back to the main window (left visible behind the drill) and to the
        // drill again: the drill's activation step runs again.
        sub1.ui->Timer1->stop();
        sub1.tickCount = 1000;
        focusWindow(forms->tot1().window()->winId());
        QTRY_COMPARE(forms->activeForm(), static_cast<Form*>(&forms->tot1()));
        focusWindow(sub1.window()->winId());
        QTRY_COMPARE(forms->activeForm(), static_cast<Form*>(&sub1));
        QCOMPARE(sub1.tickCount, 0);

        // Choosing the drill's item while it is on screen activates it again.
        sub1.tickCount = 1000;
        focusWindow(forms->tot1().window()->winId());
        QTRY_COMPARE(forms->activeForm(), static_cast<Form*>(&forms->tot1()));
        choose(forms->tot1(), "QHKJ");
        QTRY_COMPARE(sub1.tickCount, 0);
        QVERIFY(sub1.isVisible());
        QCOMPARE(forms->activeForm(), static_cast<Form*>(&sub1));
    }

    void comingBackFromAnotherApplicationDoesNot()
    {
        Sub1& sub1 = forms->sub1();
        focusWindow(sub1.window()->winId());
        QTRY_COMPARE(forms->activeForm(), static_cast<Form*>(&sub1));
        sub1.tickCount = 1000;
        // Another application's window takes the focus, then the drill gets it back.
        QProcess other;
        other.start(QStringLiteral("xmessage"), {QStringLiteral("-name"), QStringLiteral("other"),
                                                 QStringLiteral("another application")});
        QVERIFY(other.waitForStarted());
        QString id;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QProcess search;
                search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--classname"),
                                                         QStringLiteral("other")});
                search.waitForFinished();
                id = QString::fromLatin1(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).value(0);
                return !id.isEmpty();
            }(),
            10000);
        QTest::qWait(200);
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), id});
        QTRY_VERIFY(!sub1.window()->isActiveWindow());
        focusWindow(sub1.window()->winId());
        QTRY_VERIFY(sub1.window()->isActiveWindow());
        QTest::qWait(100);
        QCOMPARE(sub1.tickCount, 1000);
        other.kill();
        other.waitForFinished();
    }

    void aHiddenWindowComesBackAsItWas()
    {
        // A steady cursor in the answer box, for the pictures.
        QApplication::setCursorFlashTime(0);
        Tot1& tot1 = forms->tot1();
        Sub9& sub9 = forms->sub9();
        focusWindow(tot1.window()->winId());
        QTRY_COMPARE(forms->activeForm(), static_cast<Form*>(&tot1));
        QTest::qWait(100);
        const QImage mainMenu = picture(tot1);

        // "键名字" hides the main window and shows the drill.
        choose(tot1, "JMZ");
        QTRY_VERIFY(sub9.isVisible());
        QTRY_COMPARE(forms->activeForm(), static_cast<Form*>(&sub9));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sub9.ui->Text1));
        QTRY_COMPARE(tot1.window()->backingStore()->size(), QSize(1, 1));
        QTest::qWait(300);
        const QImage drill = picture(sub9);
        const WId drillWindow = sub9.window()->winId();

        // "返回主菜单" hides the drill: it gives back the image of its
        // contents, and keeps its native window, its controls and its timer,
        // which goes on ticking.
        choose(sub9, "menu2");
        QTRY_COMPARE(forms->activeForm(), static_cast<Form*>(&tot1));
        QTRY_COMPARE(sub9.window()->backingStore()->size(), QSize(1, 1));
        QCOMPARE(sub9.window()->winId(), drillWindow);
        QVERIFY(sub9.ui && sub9.ui->Timer1->isActive());
        const qint64 ticks = sub9.tickCount;
        QTest::qWait(100);
        QVERIFY(sub9.tickCount > ticks);
        QTest::qWait(200);
        QCOMPARE(picture(tot1), mainMenu);

        // Shown again, the drill is activated, holds the focus in its answer
        // box and looks as it did.
        sub9.tickCount = 30000;
        choose(tot1, "JMZ");
        QTRY_COMPARE(forms->activeForm(), static_cast<Form*>(&sub9));
        QVERIFY(sub9.tickCount < 30000);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sub9.ui->Text1));
        QTest::qWait(300);
        QCOMPARE(picture(sub9), drill);
    }
};

QTEST_MAIN(ActivationTest)
#include "tst_x11_activation.moc"
