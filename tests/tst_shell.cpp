// The window registry and the main menu: which windows each menu item and
// each return item leaves loaded, visible and active, and what they reset.

#include "drills/codes/form2.h"
#include "drills/codes/sub10.h"
#include "drills/codes/sub11.h"
#include "drills/codes/sub13.h"
#include "drills/codes/sub9.h"
#include "drills/engine/random.h"
#include "drills/roots/sub1.h"
#include "drills/roots/sub8.h"
#include "drills/vocab/sub12.h"
#include "drills/vocab/sub2.h"
#include "drills/vocab/sub4.h"
#include "shell/registry.h"
#include "shell/start.h"
#include "shell/sub5.h"
#include "shell/tot1.h"
#include "typing_test/form1.h"
#include "typing_test/text_area.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QWidget>

using namespace qhjx;

namespace {

// A small workbook for every drill, under the names the drills read.
void installWorkbooks(const QString& dir)
{
    // Each min_ fixture loses its prefix in the copy, so min_kj.xls arrives as kj.xls. QFile::copy
    // refuses to overwrite, so this must run on a folder that does not hold these names yet.
    for (const char* name : {"kj", "zg", "jmz", "czzg", "yjjm", "erjjm", "sbm", "cyz", "cyc", "spz"}) {
        const QString from = QStringLiteral(QHJX_FIXTURE_DIR "/min_%1.xls").arg(QLatin1String(name));
        QVERIFY2(QFile::copy(from, dir + QStringLiteral("/%1.xls").arg(QLatin1String(name))), qPrintable(from));
    }
}

// A QSet has no stable order, so the names are sorted before they are joined. The sort compares
// character by character: sub2, tot1, sub11 and Form2 come out as "Form2 sub11 sub2 tot1", and
// expected strings must be written in that order.
QString names(const QSet<QString>& set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list.join(u' ');
}

} // namespace

// Drives the windows through their own buttons and menu items, then compares which forms are
// loaded, visible and active. The data folder is shared by the whole run, while init() and
// cleanup() give each test and data row a registry of its own.
class ShellTest : public QObject {
    Q_OBJECT

    QTemporaryDir dataDir;
    // Declared before forms, so it is destroyed after the registry that was built with it.
    ClockRandom random;
    // References and window pointers taken from this registry are good only within one test, since
    // cleanup() destroys it.
    std::unique_ptr<Registry> forms;
    // Messages passed to onReport, in order of arrival; init() empties the list so that counts
    // start at zero.
    QStringList reports;

    // A form can exist without being loaded, as the start form does after its button is pressed,
    // hence the filter on isLoaded().
    QSet<QString> loaded() const
    {
        QSet<QString> set;
        for (Form* form : forms->existing())
            if (form->isLoaded())
                set.insert(form->name());
        return set;
    }
    // Read together with loaded(): a name found there but not here is a window loaded hidden, such
    // as sub2 after menu1.
    QSet<QString> visible() const
    {
        QSet<QString> set;
        for (Form* form : forms->existing())
            if (form->isVisible())
                set.insert(form->name());
        return set;
    }
    // Finds the item by object name, not by its caption, and triggers it as a click would. Load
    // and visibility changes are checked right after the call; only activation has to be waited
    // for.
    void choose(Form& form, const QString& item)
    {
        // The search stays inside this form's window because names repeat: "menu2" opens sub2 from
        // the main menu, but in sub9 it is the way back.
        auto* action = form.window()->findChild<QAction*>(item);
        QVERIFY2(action, qPrintable(item));
        action->trigger();
    }
    // Starts the program and presses "开　始".
    void startProgram()
    {
        forms->start().show();
        auto* button = forms->start().window()->findChild<QPushButton*>(QStringLiteral("Command1"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("开　始"));
        button->click();
        // Activation comes from the window system through the event loop, so it is polled for. The
        // cast gives both sides the type Form*.
        QTRY_COMPARE(forms->activeForm(), static_cast<Form*>(&forms->tot1()));
    }

private slots:
    // Runs once before all tests, so the workbooks and 1.txt are shared and no test may alter
    // them.
    void initTestCase()
    {
        QVERIFY(dataDir.isValid());
        installWorkbooks(dataDir.path());
        // The typing test needs a text to open: enterPressesTheFocusedButton() expects text number
        // 1 with a length above zero. The QFile destructor closes the file and so flushes the
        // three bytes.
        QFile text(dataDir.filePath(QStringLiteral("1.txt")));
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("abc") == 3);
    }
    // Qt Test calls this before each test function and again for each data row, so no row sees
    // windows left by the one before.
    void init()
    {
        reports.clear();
        forms = std::make_unique<Registry>(dataDir.path(), random);
        forms->onReport = [this](const QString& message) { reports << message; };
    }
    void cleanup()
    {
        forms.reset();
        // Objects given to deleteLater() wait for an event loop that may not run between tests.
        // Delivering the deferred deletes here, for all receivers, keeps old widgets out of the
        // next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void startButtonOpensOnlyTheMainWindow()
    {
        startProgram();
        QCOMPARE(names(loaded()), QStringLiteral("tot1"));
        QCOMPARE(names(visible()), QStringLiteral("tot1"));
        QVERIFY(!forms->start().isLoaded());
        const QWidget* tot1 = forms->tot1().window();
        QCOMPARE(tot1->windowTitle(), QStringLiteral("青禾键训练习软件1.0"));
        const QList<QAction*> items = static_cast<const QMainWindow*>(tot1)->menuBar()->actions();
        QCOMPARE(items.size(), 20);
        QCOMPARE(items.front()->text(), QStringLiteral("五笔口诀"));
        QCOMPARE(items.back()->text(), QStringLiteral("帮助"));
    }

    // The expected lists are in the order names() produces. For menu1, sub8 is shown beside tot1
    // while sub2, sub4 and sub5 are loaded hidden. In the rows for JMZ, YJJM and menu6 tot1 stays
    // loaded but is missing from the visible list, as the drill takes its place.
    void mainMenu_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("visible");
        QTest::addColumn<QString>("active");
        QTest::newRow("五笔口诀") << "QHKJ" << "sub1 tot1" << "sub1 tot1" << "sub1";
        QTest::newRow("字根") << "menu1" << "sub2 sub4 sub5 sub8 tot1" << "sub8 tot1" << "sub8";
        QTest::newRow("键名字") << "JMZ" << "sub1 sub2 sub4 sub5 sub9 tot1" << "sub9" << "sub9";
        QTest::newRow("成字字根") << "CZZG" << "sub10 tot1" << "sub10 tot1" << "sub10";
        QTest::newRow("一级简码") << "YJJM" << "sub1 sub11 sub2 sub4 sub5 sub9 tot1" << "sub11" << "sub11";
        QTest::newRow("二级简码") << "erjjm" << "sub13 tot1" << "sub13 tot1" << "sub13";
        QTest::newRow("识别码") << "sbm" << "Form2 tot1" << "Form2 tot1" << "Form2";
        QTest::newRow("常用字") << "menu2" << "sub1 sub2 sub4 sub5 tot1" << "sub2 tot1" << "sub2";
        QTest::newRow("常用词") << "menu3" << "sub1 sub2 sub4 sub5 tot1" << "sub4 tot1" << "sub4";
        QTest::newRow("生僻字") << "menu6" << "sub1 sub12 sub2 sub4 sub5 tot1" << "sub12" << "sub12";
        QTest::newRow("测试") << "cs" << "Form1 tot1" << "Form1 tot1" << "Form1";
        QTest::newRow("帮助") << "menu4" << "sub1 sub2 sub4 sub5 tot1" << "sub5 tot1" << "sub5";
        // The spacers are menu entries too, and choosing one must leave the state just as
        // startProgram() left it.
        for (int i = 1; i <= 7; ++i)
            QTest::newRow(qPrintable(QStringLiteral("spacer %1").arg(i)))
                << QStringLiteral("spacer%1").arg(i) << "tot1" << "tot1" << "tot1";
    }
    void mainMenu()
    {
        QFETCH(QString, item);
        QFETCH(QString, loaded);
        QFETCH(QString, visible);
        QFETCH(QString, active);
        startProgram();
        choose(forms->tot1(), item);
        // this-> is required: QFETCH has declared local strings named loaded and visible, which
        // hide the member functions.
        QCOMPARE(names(this->loaded()), loaded);
        QCOMPARE(names(this->visible()), visible);
        // No form may be active while the focus moves between windows, so the pointer is tested
        // before its name is read.
        QTRY_VERIFY(forms->activeForm() && forms->activeForm()->name() == active);
        QVERIFY(reports.isEmpty());
        QVERIFY(!forms->ended());
    }

    // ended() is checked without a wait, and the loaded list must equal the one in the JMZ row of
    // mainMenu_data().
    void exitEndsAtOnce()
    {
        startProgram();
        choose(forms->tot1(), QStringLiteral("JMZ"));
        choose(forms->sub9(), QStringLiteral("exit2"));
        QVERIFY(forms->ended());
        // Nothing was unloaded on the way out.
        QCOMPARE(names(loaded()), QStringLiteral("sub1 sub2 sub4 sub5 sub9 tot1"));
    }

    void helpIsPlacedAndWrittenEachTime()
    {
        startProgram();
        // The comparison is exact, so the leading carriage return and the blanks count as part of
        // the text.
        const QString sentence = QStringLiteral(
            "\r     在使用本软件进行口诀、字根练习时，不要将五笔输入法打开，进行其它项目练习时，需要打开一种五笔输入法。");
        // The window is moved away at the end of a round while still loaded, so the second round
        // passes only if the menu item places it again.
        for (int round = 0; round < 2; ++round) {
            choose(forms->tot1(), QStringLiteral("menu4"));
            QCOMPARE(forms->sub5().text(), sentence);
            QCOMPARE(forms->sub5().window()->pos(), QPoint(ui::px(3000), ui::px(2000)));
            QCOMPARE(forms->sub5().window()->windowTitle(), QStringLiteral("帮助"));
            forms->sub5().window()->move(10, 10);
        }
        // Closed from its title bar, it comes back placed and written anew.
        forms->sub5().window()->close();
        QVERIFY(!forms->sub5().isLoaded());
        choose(forms->tot1(), QStringLiteral("menu4"));
        QCOMPARE(forms->sub5().text(), sentence);
        QCOMPARE(forms->sub5().window()->pos(), QPoint(ui::px(3000), ui::px(2000)));
    }

    void referenceRule()
    {
        // Naming a window to read or write its variables does not load it.
        Sub10& sub10 = forms->sub10();
        // The counters belong to the form object and not to its window, so they can be written
        // while no window exists.
        sub10.tickCount = 5;
        QVERIFY(!sub10.isLoaded());
        // Hide and place load hidden.
        forms->sub2().hide();
        QVERIFY(forms->sub2().isLoaded());
        QVERIFY(!forms->sub2().isVisible());
        forms->sub5().place(100, 100);
        QVERIFY(forms->sub5().isLoaded());
        QVERIFY(!forms->sub5().isVisible());
        // A hidden drill keeps its timer running.
        auto* timer = forms->sub2().window()->findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(timer && timer->isActive());
    }

    // Unloading alone resets nothing. The zeros that returnItems() expects for sub12 therefore
    // come from its return item, not from unload().
    void unloadKeepsTheVariables()
    {
        Sub12& sub12 = forms->sub12();
        sub12.load();
        sub12.rightCount = 7;
        sub12.itemCount = 3;
        sub12.unload();
        QVERIFY(!sub12.isLoaded());
        QCOMPARE(sub12.rightCount, 7);
        QCOMPARE(sub12.itemCount, 3);
        // The registry hands out the same object after an unload, so a reference to a form
        // outlives its window.
        QCOMPARE(&forms->sub12(), &sub12);
    }

    // The three numbers are what the counters must hold after the return, with -1 for "as set
    // before". Form2 has -1, -1, 0: tickCount stays 11, rightCount stays 12 and itemCount goes
    // from 13 to 0.
    void returnItems_data()
    {
        QTest::addColumn<QString>("open");        // main menu item
        QTest::addColumn<QString>("drill");
        QTest::addColumn<QString>("item");        // its "返回主菜单"
        QTest::addColumn<bool>("stillLoaded");
        QTest::addColumn<QString>("alsoHiddenLoaded");
        QTest::addColumn<int>("ticks");           // tickCount, rightCount, itemCount after, -1: kept
        QTest::addColumn<int>("rights");
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("titleBar");       // closed from the title bar instead
        // The expectations are the same for both ways out, which pins the title-bar close to the
        // behaviour of the menu item.
        for (const bool titleBar : {false, true}) {
            const char* how = titleBar ? "title-bar close" : "menu";
            QTest::addRow("sub1 %s", how) << "QHKJ" << "sub1" << "men1" << true << "sub2" << 0 << 0 << 0 << titleBar;
            QTest::addRow("sub8 %s", how) << "menu1" << "sub8" << "return8" << false << "sub1 sub2" << 0 << 0 << 0 << titleBar;
            QTest::addRow("sub9 %s", how) << "JMZ" << "sub9" << "menu2" << true << "" << 0 << 0 << -1 << titleBar;
            QTest::addRow("sub10 %s", how) << "CZZG" << "sub10" << "menu2" << true << "" << 0 << 0 << 0 << titleBar;
            QTest::addRow("sub11 %s", how) << "YJJM" << "sub11" << "menu2" << true << "sub1 sub9" << 0 << 0 << -1 << titleBar;
            QTest::addRow("sub13 %s", how) << "erjjm" << "sub13" << "menu2" << true << "sub9" << 0 << 0 << -1 << titleBar;
            QTest::addRow("Form2 %s", how) << "sbm" << "Form2" << "menu" << false << "" << -1 << -1 << 0 << titleBar;
            QTest::addRow("sub2 %s", how) << "menu2" << "sub2" << "menu2" << false << "" << 0 << 0 << 0 << titleBar;
            QTest::addRow("sub4 %s", how) << "menu3" << "sub4" << "men4" << true << "sub1 sub2" << 0 << 0 << 0 << titleBar;
            QTest::addRow("sub12 %s", how) << "menu6" << "sub12" << "menu2" << false << "" << 0 << 0 << 0 << titleBar;
        }
    }
    void returnItems()
    {
        QFETCH(QString, open);
        QFETCH(QString, drill);
        QFETCH(QString, item);
        QFETCH(bool, stillLoaded);
        QFETCH(QString, alsoHiddenLoaded);
        QFETCH(int, ticks);
        QFETCH(int, rights);
        QFETCH(int, items);
        QFETCH(bool, titleBar);
        startProgram();
        choose(forms->tot1(), open);
        // The row gives only a name, so the form is looked up among the existing ones. The
        // counters are members of DrillForm, and the cast yields null for a form of another kind.
        DrillForm* form = nullptr;
        for (Form* f : forms->existing())
            if (f->name() == drill)
                form = dynamic_cast<DrillForm*>(f);
        QVERIFY(form);
        // The wait must come before the counters are set, because a drill's activation resets
        // counters and would overwrite the values below.
        QTRY_COMPARE(forms->activeForm(), static_cast<Form*>(form));
        // Three different values, so that a kept counter cannot be mistaken for another one.
        form->tickCount = 11;
        form->rightCount = 12;
        form->itemCount = 13;
        if (titleBar)
            form->window()->close();
        else
            choose(*form, item);
        QCOMPARE(form->isLoaded(), stillLoaded);
        QVERIFY(!form->isVisible());
        QVERIFY(forms->tot1().isVisible());
        // SkipEmptyParts makes an empty column yield no names; a plain split would yield one empty
        // name.
        for (const QString& name : alsoHiddenLoaded.split(u' ', Qt::SkipEmptyParts))
            for (Form* f : forms->existing())
                if (f->name() == name)
                    QVERIFY2(f->isLoaded() && !f->isVisible(), qPrintable(name));
        // Compared before the wait below: a drill that is loaded again hidden has its timer
        // running, and once the event loop turns, tickCount may move off 0.
        QCOMPARE(form->tickCount, ticks < 0 ? 11 : ticks);
        QCOMPARE(form->rightCount, rights < 0 ? 12 : rights);
        QCOMPARE(form->itemCount, items < 0 ? 13 : items);
        QTRY_COMPARE(forms->activeForm(), static_cast<Form*>(&forms->tot1()));
    }

    // "返回主菜单" of the test, chosen or as the title-bar close.
    void typingTestReturnKeepsItLoaded_data()
    {
        QTest::addColumn<bool>("titleBar");
        QTest::newRow("menu") << false;
        QTest::newRow("title-bar close") << true;
    }
    void typingTestReturnKeepsItLoaded()
    {
        QFETCH(bool, titleBar);
        startProgram();
        choose(forms->tot1(), QStringLiteral("cs"));
        // Both start from values other than zero, to tell the one that the return resets from the
        // one it keeps.
        forms->form1().elapsedSeconds = 9;
        forms->form1().textFileNumber = 2;
        if (titleBar)
            forms->form1().window()->close();
        else
            choose(forms->form1(), QStringLiteral("csfh"));
        QVERIFY(forms->form1().isLoaded());
        QVERIFY(!forms->form1().isVisible());
        QVERIFY(forms->tot1().isVisible());
        QCOMPARE(forms->form1().elapsedSeconds, 0);
        QCOMPARE(forms->form1().textFileNumber, 2);
        QVERIFY(!forms->ended());
    }

    // The help window and the main window close as any window does: unloaded,
    // and the program ends once no window is left on screen. A drill's close
    // is its way back to the main menu (returnItems).
    void closingTheLastVisibleWindowEnds()
    {
        // Hidden windows do not keep the program alive. The help window's close leaves tot1 on
        // screen, sub2's close leads back to tot1, and only closing tot1 ends the program.
        startProgram();
        choose(forms->tot1(), QStringLiteral("menu4"));   // sub1, sub2, sub4 loaded hidden
        QVERIFY(forms->sub5().isVisible());
        forms->sub5().window()->close();
        QVERIFY(!forms->sub5().isLoaded());
        QVERIFY(!forms->ended());
        choose(forms->tot1(), QStringLiteral("menu2"));
        forms->sub2().window()->close();
        QVERIFY(!forms->sub2().isLoaded());
        QVERIFY(forms->tot1().isVisible());
        QVERIFY(!forms->ended());
        forms->tot1().window()->close();
        QVERIFY(!forms->tot1().isLoaded());
        QVERIFY(forms->ended());
    }

    // Enter and the keypad Enter press the focused button as Space does.
    void enterPressesTheFocusedButton_data()
    {
        // Keys and modifiers travel as int and are cast back in press. The keypad row carries
        // KeypadModifier, as that key does on a real keyboard.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const auto press = [&](QWidget* w) {
            QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        };
        forms->start().show();
        auto* start = forms->start().window()->findChild<QPushButton*>(QStringLiteral("Command1"));
        QVERIFY(start);
        press(start);
        // The start form is unloaded by the press, so the start pointer must not be used from here
        // on.
        QVERIFY(!forms->start().isLoaded());
        QVERIFY(forms->tot1().isVisible());

        choose(forms->tot1(), QStringLiteral("cs"));
        Form1& test = forms->form1();
        press(test.ui->Command1);   // "开始测试": the first text, the answer box focused
        QCOMPARE(test.textFileNumber, 1);
        QVERIFY(test.sourceLength > 0);
        // Typing just the first character of the source gives exactly one match, whatever the text
        // is.
        test.ui->Text2->setText(test.ui->Text1->text().left(1));
        // Emptied first, so that a percent sign found afterwards can only come from this press.
        test.ui->Label5->setCaption(QString());
        press(test.ui->Command2);   // "正确率"
        QCOMPARE(test.matchCount, 1);
        QVERIFY(test.ui->Label5->caption().endsWith(u'%'));
    }

    void brokenWorkbookIsToldAndTheDrillDoesNotOpen()
    {
        QTemporaryDir empty;
        // Replaces the registry from init() with one on a folder without workbooks. The report
        // handler belonged to the old registry and has to be set again.
        forms = std::make_unique<Registry>(empty.path(), random);
        forms->onReport = [this](const QString& message) { reports << message; };
        startProgram();
        // Loaded hidden by another item's hide, a broken drill says nothing.
        choose(forms->tot1(), QStringLiteral("menu1"));
        // The same item also loads sub2 and sub4 hidden, and their workbooks are missing as well,
        // yet only one message arrives.
        QCOMPARE(reports.size(), 1);   // only sub8, the one shown
        QVERIFY(reports.front().contains(QStringLiteral("zg.xls")));
        QVERIFY(!forms->sub8().isLoaded());
        // A missing workbook stops only the drill being shown; the one loaded hidden stays loaded.
        QVERIFY(forms->sub2().isLoaded());
        QVERIFY(forms->tot1().isVisible());
        QVERIFY(!forms->ended());
    }
};

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included after it for
// its meta-object code to be compiled.
QTEST_MAIN(ShellTest)
#include "tst_shell.moc"
