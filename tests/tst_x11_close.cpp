// The title-bar close on a real X display, sent as a window manager sends it:
// a WM_PROTOCOLS client message with WM_DELETE_WINDOW, from another X
// client, to the window. A drill or the typing test then takes its way back
// to the main menu; the help and main windows are unloaded, and the program
// ends once no window is left on screen. Over the shipped material.

#include "drilltest.h"

#include "drills/codes/form2.h"
#include "drills/codes/sub9.h"
#include "shell/registry.h"
#include "shell/sub5.h"
#include "shell/tot1.h"
#include "typing_test/form1.h"

#include <QAction>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace qhjx;

namespace {

// What the window manager does when the learner clicks the close button.
bool sendDeleteWindow(const QWidget* window)
{
    static const char script[] = R"(
import sys
from Xlib import X, display
from Xlib.protocol import event
d = display.Display()
w = d.create_resource_object('window', int(sys.argv[1]))
message = event.ClientMessage(window=w, client_type=d.intern_atom('WM_PROTOCOLS'),
                              data=(32, [d.intern_atom('WM_DELETE_WINDOW'), X.CurrentTime, 0, 0, 0]))
w.send_event(message, event_mask=X.NoEventMask)
d.sync()
)";
    return QProcess::execute(QStringLiteral("/usr/bin/python3"),
                             {QStringLiteral("-c"), QLatin1String(script), QString::number(window->winId())})
        == 0;
}

} // namespace

class CloseTest : public QObject {
    Q_OBJECT

    test::ScriptedRandom random;
    std::unique_ptr<Registry> forms;

    void choose(const char* item)
    {
        auto* action = forms->tot1().window()->findChild<QAction*>(QLatin1String(item));
        QVERIFY(action);
        action->trigger();
    }
    // Shows the window as a menu item does and waits for its activation.
    void waitForActive(Form& form)
    {
        QVERIFY(QTest::qWaitForWindowExposed(form.window()));
        QTRY_COMPARE(forms->activeForm(), &form);
    }

private slots:
    void init()
    {
        forms = std::make_unique<Registry>(QStringLiteral(QHJX_DATA_DIR), random);
        forms->onEnd = [] {};
        forms->tot1().show();
        waitForActive(forms->tot1());
    }
    void cleanup()
    {
        forms.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Form2 is unloaded and its pool count emptied, as by its "返回主菜单":
    // the next visit reads the sheet afresh and draws from all 390 items.
    void identificationDrillComesBackWhole()
    {
        choose("sbm");
        Form2& form2 = forms->form2();
        waitForActive(form2);
        QCOMPARE(form2.itemCount, 390);
        QVERIFY(sendDeleteWindow(form2.window()));
        QTRY_VERIFY(!form2.isLoaded());
        QCOMPARE(form2.itemCount, 0);
        QVERIFY(forms->tot1().isVisible());
        QVERIFY(!forms->ended());

        waitForActive(forms->tot1());
        choose("sbm");
        waitForActive(form2);
        form2.ui->Timer1->stop();
        QCOMPARE(form2.itemCount, 390);
        QCOMPARE(test::itemsDrawn(random, form2).size(), 390);
    }

    // "键名字" hides the main window; closing sub9 brings it back, and sub9
    // stays loaded hidden with its pool, as its "返回主菜单" leaves it.
    void hiddenMainWindowComesBack()
    {
        choose("JMZ");
        Sub9& sub9 = forms->sub9();
        waitForActive(sub9);
        QVERIFY(!forms->tot1().isVisible());
        sub9.rightCount = 5;
        QVERIFY(sendDeleteWindow(sub9.window()));
        QTRY_VERIFY(forms->tot1().isVisible());
        QVERIFY(sub9.isLoaded());
        QVERIFY(!sub9.isVisible());
        QCOMPARE(sub9.rightCount, 0);
        QCOMPARE(sub9.itemCount, 24);

        // The next visit reads the 25th key into the pool's free slot.
        waitForActive(forms->tot1());
        choose("JMZ");
        waitForActive(sub9);
        sub9.ui->Timer1->stop();
        QCOMPARE(sub9.itemCount, 25);
        QCOMPARE(test::itemsDrawn(random, sub9).size(), 25);
    }

    void typingTestIsHidden()
    {
        choose("cs");
        Form1& form1 = forms->form1();
        waitForActive(form1);
        form1.elapsedSeconds = 30;
        QVERIFY(sendDeleteWindow(form1.window()));
        QTRY_VERIFY(!form1.isVisible());
        QVERIFY(form1.isLoaded());
        QVERIFY(forms->tot1().isVisible());
        QVERIFY(form1.elapsedSeconds < 30);   // set to 0; the hidden test's clock may have ticked since
    }

    void helpAndMainWindowsUnload()
    {
        choose("menu4");
        Sub5& help = forms->sub5();
        waitForActive(help);
        QVERIFY(sendDeleteWindow(help.window()));
        QTRY_VERIFY(!help.isLoaded());
        QVERIFY(!forms->ended());
        QVERIFY(sendDeleteWindow(forms->tot1().window()));
        QTRY_VERIFY(forms->ended());
        QVERIFY(!forms->tot1().isLoaded());
    }
};

QTEST_MAIN(CloseTest)
#include "tst_x11_close.moc"
