// The two letter-level root drills: the mnemonic-rhyme drill sub1 (kj.xls)
// and the common-roots drill sub8 (zg.xls), on fixture workbooks and a
// scripted random sequence, with the ticks driven by hand.

#include "drilltest.h"
#include "drills/engine/rhymes.h"
#include "drills/roots/sub1.h"
#include "drills/roots/sub8.h"
#include "drills/vocab/sub2.h"
#include "shell/registry.h"
#include "shell/tot1.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

using namespace qhjx;

namespace {

// The number that draws slot `slot` of a pool of `count` items.
float drawing(int slot, int count)
{
    return (static_cast<float>(slot) + 0.5f) / static_cast<float>(count);
}

QString rhyme(const char* key)
{
    return *RhymeForKey(QString::fromLatin1(key));
}

// A tutor on a data folder of its own holding the given fixtures under the
// drills' file names; its random numbers are 0 once the script runs out.
struct Tutor : test::Tutor {
    explicit Tutor(std::initializer_list<std::pair<const char*, QString>> workbooks)
        : test::Tutor(test::ScriptedRandom::WhenOut::Zero)
    {
        for (const auto& [fileName, fixture] : workbooks) {
            if (!data.add(fixture, QString::fromLatin1(fileName)))
                qFatal("cannot copy fixture %s.xls", qPrintable(fixture));
        }
    }

    DrillForm& drill(const QString& name)
    {
        if (name == u"sub1")
            return forms.sub1();
        return forms.sub8();
    }

    void activate(const QString& name)
    {
        if (name == u"sub1")
            forms.sub1().Form_Activate();
        else
            forms.sub8().Form_Activate();
    }

    // Loads the drill hidden, with its timer stopped so that the test drives the ticks.
    DrillWindow& load(const QString& name)
    {
        DrillForm& form = drill(name);
        form.load();
        form.ui->Timer1->stop();
        return *form.ui;
    }

    // Waits for the window system to make `form` the active window.
    static bool becomesActive(Registry& forms, Form& form)
    {
        return QTest::qWaitFor([&] { return forms.activeForm() == &form; });
    }
};

QString workbookOf(const QString& drill)
{
    return drill == u"sub1" ? QStringLiteral("kj.xls") : QStringLiteral("zg.xls");
}

} // namespace

class TestRoots : public QObject {
    Q_OBJECT

private slots:
    void init() { qhjx::answerOk = 0; }

    void activation_data();
    void activation();
    void keyLetter_data();
    void keyLetter();
    void keyWithoutRhyme_data();
    void keyWithoutRhyme();
    void sub1Speed();
    void sub8Speed();
    void sub8ReactivationReadsOnAndClamps();
    void sub1ReturnLoadsItAgainHidden();
    void sub8ReturnLeavesItUnloaded();
    void exitEndsAtOnce_data();
    void exitEndsAtOnce();
    void menusAndTitles();
};

void TestRoots::activation_data()
{
    QTest::addColumn<QString>("drill");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<std::vector<float>>("numbers");
    QTest::addColumn<qint64>("itemCount");
    QTest::addColumn<QStringList>("shown");   // Label1, Label2, Label4, Label3, Text2
    QTest::addColumn<QString>("roots");       // sub1's Label8
    QTest::addColumn<int>("reseeds");

    // 25 rows: the whole sheet, no clamp; the hidden Text2 keeps the last row read.
    QTest::newRow("sub1, 25 rows") << "sub1" << "roots_kj" << std::vector<float>{drawing(3, 25)} << qint64(25)
                                   << QStringList{"木", "S", "14", rhyme("S"), "55"} << "木丁西" << 1;
    // 40 rows: one load reads 31, the clamp draws a size below 30 (15), the
    // key comes from slots 0 to 14; the cursor stands on row 32.
    QTest::newRow("sub1, 40 rows, clamped") << "sub1" << "roots_kj40" << std::vector<float>{0.5f, 0.99f}
                                            << qint64(15) << QStringList{"金", "Q", "35", rhyme("Q"), "22"}
                                            << "金钅勹鱼儿夕" << 1;
    QTest::newRow("sub1, 40 rows, clamped to 0") << "sub1" << "roots_kj40" << std::vector<float>{0.0f, 0.99f}
                                                 << qint64(0) << QStringList{"王", "G", "11", rhyme("G"), "22"}
                                                 << "王五一戋丰" << 1;
    // No item rows: an empty item, the rhyme label and Text2 at their design values.
    QTest::newRow("sub1, empty sheet") << "sub1" << "roots_kj_empty" << std::vector<float>{0.7f} << qint64(0)
                                       << QStringList{"", "", "", " ", "Text2"} << "" << 1;
    // sub8 draws its first root from the next number, unseeded.
    QTest::newRow("sub8, 128 rows") << "sub8" << "roots_zg" << std::vector<float>{drawing(5, 128)} << qint64(128)
                                    << QStringList{"土", "F", "12", rhyme("F"), "55"} << "" << 0;
    // 170 rows: one load reads 164 and the clamp leaves 164 alone; the cursor stands on row 165.
    QTest::newRow("sub8, 170 rows") << "sub8" << "roots_zg170" << std::vector<float>{drawing(163, 164)}
                                    << qint64(164) << QStringList{"行164", "W", "34", rhyme("W"), "35"} << ""
                                    << 0;
    QTest::newRow("sub8, empty sheet") << "sub8" << "roots_kj_empty" << std::vector<float>{0.7f} << qint64(0)
                                       << QStringList{"", "", "", " ", "Text2"} << "" << 0;
}

void TestRoots::activation()
{
    QFETCH(QString, drill);
    QFETCH(QString, fixture);
    QFETCH(std::vector<float>, numbers);
    QFETCH(qint64, itemCount);
    QFETCH(QStringList, shown);
    QFETCH(QString, roots);
    QFETCH(int, reseeds);

    Tutor tutor({{qPrintable(workbookOf(drill)), fixture}});
    tutor.random.script(numbers);
    DrillForm& form = tutor.drill(drill);
    form.tickCount = 99;
    form.rightCount = 7;
    DrillWindow& w = tutor.load(drill);
    tutor.activate(drill);

    QCOMPARE(form.itemCount, itemCount);
    QCOMPARE(form.tickCount, 0);
    QCOMPARE(form.rightCount, 0);
    QCOMPARE((QStringList{w.Label1->caption(), w.Label2->caption(), w.Label4->caption(), w.Label3->caption(),
                          w.Text2->caption()}),
             shown);
    if (drill == u"sub1")
        QCOMPARE(w.Label8->caption(), roots);
    QCOMPARE(tutor.random.reseeds, reseeds);
    QCOMPARE(tutor.random.draws, int(numbers.size()));
    // The speed keeps its design caption until the first tick.
    QCOMPARE(w.Label11->caption(), drill == u"sub1" ? QStringLiteral("0") : QString());
}

void TestRoots::keyLetter_data()
{
    QTest::addColumn<QString>("drill");
    QTest::addColumn<int>("slot");       // of roots_kj_edge: 0 "G", 1 "G " (a trailing blank)
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");

    for (const char* drill : {"sub1", "sub8"}) {
        const auto row = [drill](const char* name) -> QTestData& { return QTest::addRow("%s: %s", drill, name) << QString::fromLatin1(drill); };
        row("G for G") << 0 << "G" << true;
        row("g for G") << 0 << "g" << true;
        row("G for \"G \"") << 1 << "G" << true;
        row("g for \"G \"") << 1 << "g" << false;
        row("h for G") << 0 << "h" << false;
        row("the box's design blank") << 0 << " " << false;
        row("an empty box") << 0 << "" << false;
    }
}

void TestRoots::keyLetter()
{
    QFETCH(QString, drill);
    QFETCH(int, slot);
    QFETCH(QString, typed);
    QFETCH(bool, right);

    Tutor tutor({{qPrintable(workbookOf(drill)), QStringLiteral("roots_kj_edge")}});
    // The first key, then the draws of the tick (sub8 draws at the top of the
    // tick, sub1 after a right answer): the row without a rhyme.
    tutor.random.script({drawing(slot, 3), drawing(2, 3)});
    DrillForm& form = tutor.drill(drill);
    DrillWindow& w = tutor.load(drill);
    tutor.activate(drill);
    QCOMPARE(w.Label2->caption(), slot == 0 ? QStringLiteral("G") : QStringLiteral("G "));
    w.Text1->setCaption(typed);
    form.Timer1_Timer();

    QCOMPARE(form.answerOk, qint16(right ? 1 : 0));
    QCOMPARE(form.rightCount, right ? 1 : 0);
    QCOMPARE(w.Text1->text(), QString());
    // A right answer moves on to the next key at once; a wrong one leaves the key.
    QCOMPARE(w.Label1->caption(), right ? QStringLiteral("乙") : QStringLiteral("王"));
    // sub1 uses the program-wide verdict, sub8 one of its own.
    QCOMPARE(&form.answerOk == &qhjx::answerOk, drill == u"sub1");
}

void TestRoots::keyWithoutRhyme_data()
{
    QTest::addColumn<QString>("drill");
    QTest::newRow("sub1") << "sub1";
    QTest::newRow("sub8") << "sub8";
}

void TestRoots::keyWithoutRhyme()
{
    QFETCH(QString, drill);
    Tutor tutor({{qPrintable(workbookOf(drill)), QStringLiteral("roots_kj_edge")}});

    // A first key without a rhyme: the rhyme label keeps what the data
    // source showed in it, the key letter of the last row read.
    tutor.random.script({drawing(2, 3)});
    DrillForm& form = tutor.drill(drill);
    DrillWindow* w = &tutor.load(drill);
    tutor.activate(drill);
    QCOMPARE(w->Label2->caption(), QStringLiteral("Z"));
    QCOMPARE(w->Label3->caption(), QStringLiteral("Z"));

    // A right answer that draws such a key leaves the rhyme of the key before it.
    form.unload();
    form.itemCount = 0;
    tutor.random.script({drawing(0, 3), drawing(2, 3)});
    w = &tutor.load(drill);
    tutor.activate(drill);
    QCOMPARE(w->Label3->caption(), rhyme("G"));
    w->Text1->setCaption(QStringLiteral("g"));
    form.Timer1_Timer();
    QCOMPARE(form.rightCount, 1);
    QCOMPARE((QStringList{w->Label1->caption(), w->Label2->caption(), w->Label4->caption(), w->Text2->caption()}),
             (QStringList{"乙", "Z", "00", "00"}));
    QCOMPARE(w->Label3->caption(), rhyme("G"));
}

namespace {

enum class Typed { Nothing, Wrong, Right };

// One tick with the answer box holding nothing, a wrong letter or the key on
// show in lower case.
void tick(DrillForm& form, Typed typed)
{
    DrillWindow& w = *form.ui;
    switch (typed) {
    case Typed::Nothing: break;
    case Typed::Wrong: w.Text1->setCaption(QStringLiteral("?")); break;
    case Typed::Right: w.Text1->setCaption(trimmedRight(w.Label2->caption()).toString().toLower()); break;
    }
    form.Timer1_Timer();
}

} // namespace

void TestRoots::sub1Speed()
{
    Tutor tutor({{"kj.xls", QStringLiteral("roots_kj")}});
    Sub1& sub1 = tutor.forms.sub1();
    tutor.random.script({drawing(0, 25), drawing(1, 25), drawing(2, 25), drawing(3, 25), drawing(4, 25),
                           drawing(5, 25)});
    DrillWindow& w = tutor.load(QStringLiteral("sub1"));
    sub1.Form_Activate();
    w.Label11->setCaption(QStringLiteral("77"));

    // The speed is shown before the count, and reads 0 until the second right answer.
    const std::pair<Typed, const char*> visit[] = {
        {Typed::Wrong, "0"},   {Typed::Right, "0"},   {Typed::Nothing, "0"},
        {Typed::Nothing, "0"}, {Typed::Right, "1200"}, {Typed::Nothing, "1200"},
    };
    for (const auto& [typed, speed] : visit) {
        tick(sub1, typed);
        QCOMPARE(w.Label11->caption(), QString::fromLatin1(speed));
    }
    QCOMPARE(sub1.rightCount, 2);
    QCOMPARE(sub1.tickCount, 6);
    QCOMPARE(w.Label1->caption(), QStringLiteral("大"));
    QCOMPARE(w.Label3->caption(), rhyme("D"));

    // A further activation in the same visit: the old speed stays until the
    // first tick, which turns it to 0.
    sub1.Form_Activate();
    QCOMPARE(sub1.itemCount, 25);
    QCOMPARE(w.Label11->caption(), QStringLiteral("1200"));
    const std::pair<Typed, const char*> again[] = {
        {Typed::Nothing, "0"}, {Typed::Right, "0"}, {Typed::Nothing, "0"}, {Typed::Right, "1500"},
    };
    for (const auto& [typed, speed] : again) {
        tick(sub1, typed);
        QCOMPARE(w.Label11->caption(), QString::fromLatin1(speed));
    }
    // One reseed for each key drawn: the two activations and the four right answers.
    QCOMPARE(tutor.random.reseeds, 6);
}

void TestRoots::sub8Speed()
{
    Tutor tutor({{"zg.xls", QStringLiteral("roots_zg")}});
    Sub8& sub8 = tutor.forms.sub8();
    // The first root, then one draw at every tick.
    std::vector<float> numbers{drawing(0, 128)};
    for (int i = 0; i < 20; ++i)
        numbers.push_back(drawing(10 + i, 128));
    tutor.random.script(numbers);
    DrillWindow& w = tutor.load(QStringLiteral("sub8"));
    sub8.Form_Activate();

    // The count comes before the speed, and each 5 ms tick is taken as 5 ms:
    // the first right answer at the 4th tick shows 60 / (4 × 0.005) = 3000.
    const std::pair<Typed, const char*> visit[] = {
        {Typed::Nothing, ""},    {Typed::Wrong, ""},      {Typed::Nothing, ""},    {Typed::Right, "3000"},
        {Typed::Nothing, "3000"}, {Typed::Nothing, "3000"}, {Typed::Wrong, "3000"}, {Typed::Nothing, "3000"},
        {Typed::Nothing, "3000"}, {Typed::Right, "2400"},
    };
    for (const auto& [typed, speed] : visit) {
        tick(sub8, typed);
        QCOMPARE(w.Label11->caption(), QString::fromLatin1(speed));
    }
    QCOMPARE(sub8.rightCount, 2);
    QCOMPARE(tutor.random.reseeds, 10);
    // The root after the last right answer is the one drawn at the top of its tick.
    QCOMPARE(w.Label1->caption(), QStringLiteral("尤"));
    QCOMPARE(w.Label3->caption(), rhyme("D"));

    // A further activation in the same visit keeps the last speed until the
    // first right answer.
    sub8.Form_Activate();
    QCOMPARE(sub8.itemCount, 128);
    const std::pair<Typed, const char*> again[] = {{Typed::Nothing, "2400"}, {Typed::Right, "6000"}};
    for (const auto& [typed, speed] : again) {
        tick(sub8, typed);
        QCOMPARE(w.Label11->caption(), QString::fromLatin1(speed));
    }
    QCOMPARE(tutor.random.reseeds, 12);
}

void TestRoots::sub8ReactivationReadsOnAndClamps()
{
    // Switching to the main window and back re-activates sub8: the load reads
    // rows 165 to 170, row 165 into the one free slot, 164, and the rest into
    // slots 0 to 4; the clamp brings 170 down.
    Tutor tutor({{"zg.xls", QStringLiteral("roots_zg170")}});
    Registry& forms = tutor.forms;
    Sub8& sub8 = forms.sub8();
    tutor.random.script({drawing(163, 164), /* clamp */ 0.25f, /* first root */ 0.0f});
    forms.tot1().show();
    QVERIFY(Tutor::becomesActive(forms, forms.tot1()));
    forms.tot1().menu1_Click();
    sub8.ui->Timer1->stop();
    QVERIFY(Tutor::becomesActive(forms, sub8));
    QCOMPARE(sub8.itemCount, 164);
    QCOMPARE(sub8.ui->Label1->caption(), QStringLiteral("行164"));

    forms.tot1().show();
    QVERIFY(Tutor::becomesActive(forms, forms.tot1()));
    sub8.show();
    QVERIFY(Tutor::becomesActive(forms, sub8));
    QCOMPARE(sub8.itemCount, 41);   // the whole part of 164 × 0.25
    QCOMPARE(sub8.itemChar(164), QStringLiteral("行165"));
    QCOMPARE(sub8.itemChar(0), QStringLiteral("行166"));
    QCOMPARE(sub8.itemChar(4), QStringLiteral("行170"));
    QCOMPARE(sub8.itemChar(5), QStringLiteral("行6"));
    QCOMPARE(sub8.ui->Label1->caption(), QStringLiteral("行166"));
    QCOMPARE(tutor.random.reseeds, 0);

    // A third activation reads nothing more.
    forms.tot1().show();
    QVERIFY(Tutor::becomesActive(forms, forms.tot1()));
    sub8.show();
    QVERIFY(Tutor::becomesActive(forms, sub8));
    QCOMPARE(sub8.itemCount, 41);
}

void TestRoots::sub1ReturnLoadsItAgainHidden()
{
    Tutor tutor({{"kj.xls", QStringLiteral("roots_kj")}});
    Registry& forms = tutor.forms;
    Sub1& sub1 = forms.sub1();
    forms.tot1().show();
    QVERIFY(Tutor::becomesActive(forms, forms.tot1()));

    // "五笔口诀" opens the drill with the answer box focused.
    forms.tot1().QHKJ_Click();
    sub1.ui->Timer1->stop();
    QVERIFY(Tutor::becomesActive(forms, sub1));
    QCOMPARE(sub1.itemCount, 25);
    QTRY_COMPARE(QApplication::focusWidget(), sub1.ui->Text1);
    tick(sub1, Typed::Right);
    tick(sub1, Typed::Right);
    QCOMPARE(sub1.rightCount, 2);

    // "返回主菜单": unloaded, then loaded again at once, hidden, with kj.xls
    // reopened at its first row and the timer running.
    const DrillWindow* before = sub1.ui;
    sub1.men1_Click();
    QVERIFY(sub1.isLoaded());
    QVERIFY(sub1.ui != before);
    QVERIFY(!sub1.isVisible());
    QCOMPARE(sub1.tickCount, 0);
    QCOMPARE(sub1.rightCount, 0);
    QCOMPARE(sub1.itemCount, 0);
    QVERIFY(forms.tot1().isVisible());
    QVERIFY(forms.sub2().isLoaded());
    QVERIFY(!forms.sub2().isVisible());
    DrillWindow* hidden = sub1.ui;
    QVERIFY(hidden->Timer1->isActive());
    QCOMPARE(hidden->Label1->caption(), QStringLiteral("王"));   // the first row, bound
    QCOMPARE(hidden->Label11->caption(), QStringLiteral("0"));

    // While hidden it keeps polling: the design blank is emptied, nothing counted.
    QTRY_COMPARE(hidden->Text1->text(), QString());
    hidden->Timer1->stop();
    QVERIFY(sub1.tickCount > 0);
    QCOMPARE(sub1.rightCount, 0);

    // The next visit only shows it; its activation reads kj.xls from the first row.
    QVERIFY(Tutor::becomesActive(forms, forms.tot1()));
    forms.tot1().QHKJ_Click();
    QVERIFY(Tutor::becomesActive(forms, sub1));
    QCOMPARE(sub1.ui, hidden);
    QCOMPARE(sub1.itemCount, 25);
    QCOMPARE(sub1.tickCount, 0);
}

void TestRoots::sub8ReturnLeavesItUnloaded()
{
    Tutor tutor({{"zg.xls", QStringLiteral("roots_zg")}, {"kj.xls", QStringLiteral("roots_kj")}});
    Registry& forms = tutor.forms;
    Sub8& sub8 = forms.sub8();
    forms.tot1().show();
    QVERIFY(Tutor::becomesActive(forms, forms.tot1()));
    forms.tot1().menu1_Click();
    sub8.ui->Timer1->stop();
    QVERIFY(Tutor::becomesActive(forms, sub8));
    QCOMPARE(sub8.itemCount, 128);
    tick(sub8, Typed::Right);
    QVERIFY(!sub8.ui->Label11->caption().isEmpty());

    sub8.return8_Click();
    QVERIFY(!sub8.isLoaded());
    QCOMPARE(sub8.ui, nullptr);
    QCOMPARE(sub8.tickCount, 0);
    QCOMPARE(sub8.rightCount, 0);
    QCOMPARE(sub8.itemCount, 0);
    QVERIFY(forms.tot1().isVisible());
    for (Form* other : std::initializer_list<Form*>{&forms.sub1(), &forms.sub2()}) {
        QVERIFY(other->isLoaded());
        QVERIFY(!other->isVisible());
    }

    // The next "字根" loads it afresh: design values, zg.xls from the first row.
    QVERIFY(Tutor::becomesActive(forms, forms.tot1()));
    forms.tot1().menu1_Click();
    sub8.ui->Timer1->stop();
    QVERIFY(Tutor::becomesActive(forms, sub8));
    QCOMPARE(sub8.itemCount, 128);
    QCOMPARE(sub8.ui->Label11->caption(), QString());
}

void TestRoots::exitEndsAtOnce_data()
{
    QTest::addColumn<QString>("drill");
    QTest::newRow("sub1") << "sub1";
    QTest::newRow("sub8") << "sub8";
}

void TestRoots::exitEndsAtOnce()
{
    QFETCH(QString, drill);
    Tutor tutor({{"kj.xls", QStringLiteral("roots_kj")}, {"zg.xls", QStringLiteral("roots_zg")}});
    Registry& forms = tutor.forms;
    forms.sub2().hide();
    tutor.load(drill);
    if (drill == u"sub1")
        forms.sub1().exit1_Click();
    else
        forms.sub8().exit8_Click();
    QVERIFY(forms.ended());
    // Nothing is unloaded on the way out.
    QVERIFY(tutor.drill(drill).isLoaded());
    QVERIFY(forms.sub2().isLoaded());
}

void TestRoots::menusAndTitles()
{
    Tutor tutor({{"kj.xls", QStringLiteral("roots_kj")}, {"zg.xls", QStringLiteral("roots_zg")}});
    const struct {
        const char* drill;
        const char* title;
        QStringList menu;
        int intervalMs;
    } windows[] = {
        {"sub1", "五笔字根口诀练习", {"men1 返回主菜单", "exit1 退出"}, 10},
        {"sub8", "常用字根练习", {"return8 返回主菜单", "exit8 退出"}, 5},
    };
    for (const auto& expected : windows) {
        DrillForm& form = tutor.drill(QString::fromLatin1(expected.drill));
        form.load();
        auto* window = static_cast<DrillWindow*>(form.window());
        QCOMPARE(window->windowTitle(), QString::fromUtf8(expected.title));
        QStringList menu;
        for (const QAction* action : window->menuBar()->actions())
            menu << action->objectName() + u' ' + action->text();
        QCOMPARE(menu, expected.menu);
        QCOMPARE(window->Timer1->interval(), expected.intervalMs);
        QVERIFY(window->Timer1->isActive());
        QVERIFY(!window->Text2->isVisibleTo(window));
        QCOMPARE(window->Text1->maxLength(), 1);
        QCOMPARE(window->Text1->text(), QStringLiteral(" "));
    }
    // The common-roots window has no roots row.
    QCOMPARE(tutor.forms.sub8().ui->Label8, nullptr);
    QCOMPARE(tutor.forms.sub8().ui->Label10, nullptr);
    QCOMPARE(tutor.forms.sub8().ui->Label9->caption(), QStringLiteral("字  根"));
}

QTEST_MAIN(TestRoots)
#include "tst_roots.moc"
