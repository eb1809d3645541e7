// The code-rule drills typed through the input method: sub9, sub10, sub11,
// sub13 and Form2, over fixture workbooks, with a scripted random sequence
// and ticks driven by hand.

#include "drilltest.h"

#include "drills/codes/form2.h"
#include "drills/codes/sub10.h"
#include "drills/codes/sub11.h"
#include "drills/codes/sub13.h"
#include "drills/codes/sub9.h"
#include "drills/engine/rhymes.h"
#include "drills/engine/workbook.h"
#include "drills/roots/sub1.h"
#include "shell/tot1.h"

#include <QInputMethodEvent>
#include <QTimer>
#include <QtTest>

using namespace qhjx;
using qhjx::test::Tutor;

namespace {

// The five drills, with what the tests need to reach them.
struct Drill {
    const char* name;
    const char* workbook;
    const char* itemColumn;
    const char* codeColumn;
    DrillForm& (*form)(Registry&);
    void (*activate)(Registry&);
    void (*returnToMenu)(Registry&);
    void (*exit)(Registry&);
    void (*openFromMenu)(Tot1&);
};

const Drill drills[] = {
    {"sub9", "jmz.xls", "键名字", "五笔码", [](Registry& r) -> DrillForm& { return r.sub9(); },
     [](Registry& r) { r.sub9().Form_Activate(); }, [](Registry& r) { r.sub9().menu2_Click(); },
     [](Registry& r) { r.sub9().exit2_Click(); }, [](Tot1& t) { t.JMZ_Click(); }},
    {"sub10", "czzg.xls", "成字字根", "五笔码", [](Registry& r) -> DrillForm& { return r.sub10(); },
     [](Registry& r) { r.sub10().Form_Activate(); }, [](Registry& r) { r.sub10().menu2_Click(); },
     [](Registry& r) { r.sub10().exit2_Click(); }, [](Tot1& t) { t.CZZG_Click(); }},
    {"sub11", "yjjm.xls", "一级简码\u3000", "五笔码", [](Registry& r) -> DrillForm& { return r.sub11(); },
     [](Registry& r) { r.sub11().Form_Activate(); }, [](Registry& r) { r.sub11().menu2_Click(); },
     [](Registry& r) { r.sub11().exit2_Click(); }, [](Tot1& t) { t.YJJM_Click(); }},
    {"sub13", "erjjm.xls", "二级码", "代码", [](Registry& r) -> DrillForm& { return r.sub13(); },
     [](Registry& r) { r.sub13().Form_Activate(); }, [](Registry& r) { r.sub13().menu2_Click(); },
     [](Registry& r) { r.sub13().exit2_Click(); }, [](Tot1& t) { t.erjjm_Click(); }},
    {"Form2", "sbm.xls", "字", "编码", [](Registry& r) -> DrillForm& { return r.form2(); },
     [](Registry& r) { r.form2().Form_Activate(); }, [](Registry& r) { r.form2().menu_Click(); },
     [](Registry& r) { r.form2().exit_Click(); }, [](Tot1& t) { t.sbm_Click(); }},
};
enum { JMZ, CZZG, YJJM, ERJJM, SBM };

// The item rows of a fixture table, read from its source text.
class Table {
public:
    explicit Table(const char* fixture)
    {
        QFile file(QStringLiteral(QHJX_SOURCE_DIR "/tests/fixtures/") + QLatin1String(fixture)
                   + QStringLiteral(".tsv"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no fixture %s", fixture);
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (line.isEmpty() || line.startsWith(QLatin1String("##")))
                continue;
            if (header_.isEmpty())
                header_ = line.split(u'\t');
            else
                rows_.push_back(line.split(u'\t'));
        }
    }
    int size() const { return int(rows_.size()); }
    QString cell(int row, const QString& column) const { return rows_.at(row).at(header_.indexOf(column)); }

private:
    QStringList header_;
    std::vector<QStringList> rows_;
};

const Table& items()
{
    static const Table table("codes_items");
    return table;
}

// x for which a draw over `count` items takes `slot`.
float xFor(int slot, qint64 count)
{
    return (float(slot) + 0.5f) / float(count);
}

// Loads the drill's window hidden over `fixture`, stops its timer and runs
// its activation step.
DrillForm& open(Tutor& tutor, const Drill& drill, const char* fixture = "codes_items")
{
    if (!tutor.data.add(QLatin1String(fixture), QLatin1String(drill.workbook)))
        qFatal("cannot copy fixture %s", fixture);
    DrillForm& form = drill.form(tutor.forms);
    form.load();
    form.ui->Timer1->stop();
    drill.activate(tutor.forms);
    return form;
}

void tick(DrillForm& form, int times = 1)
{
    for (int i = 0; i < times; ++i)
        form.Timer1_Timer();
}

// Puts the item on screen into the answer box, as the input method commits it.
void typeItem(DrillForm& form)
{
    form.ui->Text1->setCaption(trimmedRight(form.ui->Label1->caption()).toString());
}

struct HintRow {
    ui::Label* heading;
    ui::Label* rhyme;
};

std::array<HintRow, 4> hintRows(const DrillWindow& w)
{
    return {{{w.Label6, w.Label3}, {w.Label7, w.Label4}, {w.Label8, w.Label9}, {w.Label15, w.Label14}}};
}

bool hintsHidden(const DrillWindow& w)
{
    for (const HintRow& row : hintRows(w))
        if (row.heading->shown() || row.rhyme->shown())
            return false;
    return true;
}

// The hint rows show exactly the rows of `code` (at most four), each with
// its key's rhyme; row 1's visibility is checked only when `row1Shown` says.
void checkHints(const DrillWindow& w, const QString& code, bool row1Shown = true)
{
    const auto rows = hintRows(w);
    for (int i = 0; i < 4; ++i) {
        const bool filled = i < code.size();
        if (i > 0 || row1Shown) {
            QCOMPARE(rows[i].heading->shown(), filled);
            QCOMPARE(rows[i].rhyme->shown(), filled);
        }
        if (filled) {
            const QString* rhyme = RhymeForKey(code.mid(i, 1));
            QVERIFY(rhyme);
            QCOMPARE(rows[i].rhyme->caption(), *rhyme);
        }
    }
}

void checkShowsSlot(const DrillForm& form, int slot)
{
    QCOMPARE(form.ui->Label1->caption(), form.itemChar(slot));
    QCOMPARE(form.ui->Label2->caption(), form.itemKey(slot));
    QCOMPARE(form.ui->Text2->caption(), form.pool(2, slot));
}

void addDrillRows()
{
    QTest::addColumn<int>("drill");
    for (int d = 0; d < int(std::size(drills)); ++d)
        QTest::newRow(drills[d].name) << d;
}

} // namespace

class TestCodes : public QObject {
    Q_OBJECT

private slots:
    void activation_data();
    void activation();
    void speedOfTypedAnswers_data() { addDrillRows(); }
    void speedOfTypedAnswers();
    void rightAndWrongAnswers_data() { addDrillRows(); }
    void rightAndWrongAnswers();
    void enterSkipsWithHints_data();
    void enterSkipsWithHints();
    void otherKeysRedrawHints_data();
    void otherKeysRedrawHints();
    void emptySheetCountsNothing_data() { addDrillRows(); }
    void emptySheetCountsNothing();
    void returnToMenu_data();
    void returnToMenu();
    void exitEndsAtOnce_data() { addDrillRows(); }
    void exitEndsAtOnce();
    void opensFromMainMenu_data() { addDrillRows(); }
    void opensFromMainMenu();

    void sub10DrawsAndClampsAtEveryKey();
    void sub10ClampsAfterLoad();
    void sub13ClampsAtEveryTick_data();
    void sub13ClampsAtEveryTick();
    void form2ClampsAtEveryTick_data();
    void form2ClampsAtEveryTick();
    void form2IdentificationCodeHiddenForTheVisit();

    void shippedPoolsKeepTheirItems_data();
    void shippedPoolsKeepTheirItems();
};

void TestCodes::activation_data()
{
    QTest::addColumn<int>("drill");
    QTest::addColumn<int>("itemCount");
    QTest::addColumn<int>("itemRow");    // the fixture row shown as the item
    QTest::addColumn<int>("codeRow");    // the fixture row whose code is shown
    QTest::addColumn<bool>("itemInBox"); // the first item written into the answer box
    QTest::addColumn<int>("reseeds");
    // Draws take x = 0.5. One load reads 24 rows in sub9, sub10 and sub11;
    // sub13 and Form2 read all 30.
    QTest::newRow("sub9: the row after the load") << int(JMZ) << 24 << 24 << 24 << false << 0;
    QTest::newRow("sub10: drawn, in the box") << int(CZZG) << 24 << 12 << 24 << true << 1;
    QTest::newRow("sub11: drawn, in the box") << int(YJJM) << 24 << 12 << 24 << true << 1;
    QTest::newRow("sub13: drawn, in the box") << int(ERJJM) << 30 << 15 << 29 << true << 2;
    QTest::newRow("Form2: slot 1") << int(SBM) << 30 << 1 << 1 << false << 0;
}

void TestCodes::activation()
{
    QFETCH(int, drill);
    QFETCH(int, itemCount);
    QFETCH(int, itemRow);
    QFETCH(int, codeRow);
    QFETCH(bool, itemInBox);
    QFETCH(int, reseeds);
    const Drill& d = drills[drill];
    Tutor tutor;
    tutor.random.script({0.5f});
    DrillForm& form = d.form(tutor.forms);
    form.tickCount = 77;
    form.rightCount = 5;
    open(tutor, d);
    const DrillWindow& w = *form.ui;

    QCOMPARE(form.itemCount, itemCount);
    for (int slot = 0; slot < itemCount; ++slot) {
        QCOMPARE(form.itemChar(slot), items().cell(slot, d.itemColumn));
        QCOMPARE(form.itemKey(slot), items().cell(slot, d.codeColumn));
        QCOMPARE(form.pool(2, slot), items().cell(slot, QStringLiteral("代码 ")));
    }
    QCOMPARE(form.tickCount, 0);
    QCOMPARE(form.rightCount, 0);
    QCOMPARE(tutor.random.reseeds, reseeds);

    QCOMPARE(w.Label1->caption(), items().cell(itemRow, d.itemColumn));
    QCOMPARE(w.Label2->caption(), items().cell(codeRow, d.codeColumn));
    QCOMPARE(w.Text1->text(), itemInBox ? w.Label1->caption() : QStringLiteral(" "));
    QVERIFY(w.Label2->shown());
    QVERIFY(w.Label5->shown());
    QVERIFY(hintsHidden(w));
    QCOMPARE(w.Label11->caption(), QStringLiteral("0"));
    if (drill == JMZ)
        QCOMPARE(form.itemChar(24), QString());   // the item on show is in no slot
    if (drill == SBM) {
        QCOMPARE(w.Label10->caption(), items().cell(1, QStringLiteral("识别码")));
        QVERIFY(w.Label10->shown());
        QVERIFY(w.Label16->shown());
    }
}

// The first tick counts the item written into the box (sub10, sub11,
// sub13) or empties the box (sub9, Form2); the answer counted with one
// right answer before it, at tick 300, shows 20 characters a minute.
void TestCodes::speedOfTypedAnswers()
{
    QFETCH(int, drill);
    const Drill& d = drills[drill];
    Tutor tutor;
    tutor.random.script({0.3f});
    DrillForm& form = open(tutor, d);
    const DrillWindow& w = *form.ui;
    const bool freeFirst = drill == CZZG || drill == YJJM || drill == ERJJM;

    w.Label11->setCaption(QStringLiteral("55"));   // the speed of an earlier visit
    tick(form);
    QCOMPARE(form.tickCount, 1);
    QCOMPARE(form.answerOk, freeFirst ? 1 : 0);
    QCOMPARE(form.rightCount, freeFirst ? 1 : 0);
    QCOMPARE(w.Label11->caption(), freeFirst ? QStringLiteral("0") : QStringLiteral("55"));
    QCOMPARE(w.Text1->text(), QString());
    if (freeFirst)
        checkHints(w, w.Label2->caption());
    else
        QVERIFY(hintsHidden(w));

    if (!freeFirst) {
        // The learner's first answer counts after the speed is shown: 0.
        typeItem(form);
        tick(form);
        QCOMPARE(w.Label11->caption(), QStringLiteral("0"));
        QCOMPARE(form.rightCount, 1);
    }
    tick(form, 299 - int(form.tickCount));
    QCOMPARE(form.tickCount, 299);
    QCOMPARE(form.rightCount, 1);
    typeItem(form);
    tick(form);
    QCOMPARE(w.Label11->caption(), QStringLiteral("20"));
    QCOMPARE(form.rightCount, 2);
}

void TestCodes::rightAndWrongAnswers()
{
    QFETCH(int, drill);
    Tutor tutor;
    tutor.random.script({0.9f});
    DrillForm& form = open(tutor, drills[drill]);
    DrillWindow& w = *form.ui;
    tick(form);

    // Wrong: the box is emptied, nothing else changes.
    const QString item = w.Label1->caption();
    const QString speed = w.Label11->caption();
    const qint64 right = form.rightCount;
    w.Text1->setCaption(QStringLiteral("错"));
    tick(form);
    QCOMPARE(form.answerOk, 0);
    QCOMPARE(w.Text1->text(), QString());
    QCOMPARE(w.Label1->caption(), item);
    QCOMPARE(w.Label11->caption(), speed);
    QCOMPARE(form.rightCount, right);

    // Right: counted, and the slot drawn comes with its code and hints; the
    // title stays.
    const QString title = w.Label13->caption();
    const int slot = 5;
    tutor.random.script({xFor(slot, form.itemCount)});
    typeItem(form);
    const qint64 ticks = form.tickCount;
    tick(form);
    QCOMPARE(form.answerOk, 1);
    QCOMPARE(form.tickCount, ticks + 1);
    QCOMPARE(form.rightCount, right + 1);
    QCOMPARE(w.Label11->caption(), speedText(right, ticks + 1, 0.01));
    checkShowsSlot(form, slot);
    QCOMPARE(w.Text1->text(), QString());
    checkHints(w, form.itemKey(slot));
    QCOMPARE(w.Label13->caption(), title);
    if (drill == SBM)
        QCOMPARE(w.Label10->caption(), form.pool(Form2::itemIdCode, slot));
}

void TestCodes::enterSkipsWithHints_data()
{
    QTest::addColumn<int>("drill");
    QTest::addColumn<int>("letters");
    for (int d = 0; d < int(std::size(drills)); ++d)
        for (int letters : {1, 2, 4, 5})
            QTest::addRow("%s, code of %d", drills[d].name, letters) << d << letters;
}

// Enter shows a new item with the hint rows of its code (a fifth letter
// shows nothing) and scores nothing.
void TestCodes::enterSkipsWithHints()
{
    QFETCH(int, drill);
    QFETCH(int, letters);
    const Drill& d = drills[drill];
    Tutor tutor;
    DrillForm& form = open(tutor, d);
    DrillWindow& w = *form.ui;
    int slot = 0;
    while (form.itemKey(slot).size() != letters)
        ++slot;
    QVERIFY(slot < form.itemCount);

    form.tickCount = 120;
    form.rightCount = 3;
    form.answerOk = 1;
    w.Label11->setCaption(QStringLiteral("42"));
    w.Text1->setCaption(QStringLiteral("半"));
    tutor.random.script({xFor(slot, form.itemCount)});
    QTest::keyClick(w.Text1, Qt::Key_Return);

    checkShowsSlot(form, slot);
    QCOMPARE(w.Text1->text(), QString());
    checkHints(w, form.itemKey(slot));
    QCOMPARE(form.tickCount, 120);
    QCOMPARE(form.rightCount, 3);
    QCOMPARE(form.answerOk, 1);
    QCOMPARE(w.Label11->caption(), QStringLiteral("42"));
    if (drill == SBM) {
        QCOMPARE(w.Label10->caption(), form.pool(Form2::itemIdCode, slot));
        QVERIFY(!w.Label10->shown());
        QVERIFY(w.Label16->shown());
    }
}

void TestCodes::otherKeysRedrawHints_data()
{
    QTest::addColumn<int>("drill");
    QTest::addColumn<bool>("inputMethod");
    for (int d = 0; d < int(std::size(drills)); ++d) {
        QTest::addRow("%s, letter key", drills[d].name) << d << false;
        QTest::addRow("%s, input-method event", drills[d].name) << d << true;
    }
}

// Right after an activation the first key shows the hint rows of the code
// on screen and changes nothing else; the key goes on to the box. In sub11
// row 1 keeps its visibility (hidden after an activation).
void TestCodes::otherKeysRedrawHints()
{
    QFETCH(int, drill);
    QFETCH(bool, inputMethod);
    Tutor tutor;
    tutor.random.script({0.5f});
    DrillForm& form = open(tutor, drills[drill]);
    DrillWindow& w = *form.ui;
    const QString item = w.Label1->caption();
    const QString code = w.Label2->caption();
    w.Text1->setCaption(QString());

    if (inputMethod) {
        // A key that the input method takes arrives as its preedit.
        QInputMethodEvent preedit(QStringLiteral("工"), {});
        QCoreApplication::sendEvent(w.Text1, &preedit);
    } else {
        QTest::keyClick(w.Text1, Qt::Key_A);
        QCOMPARE(w.Text1->text(), QStringLiteral("a"));
    }
    QCOMPARE(w.Label1->caption(), item);
    QCOMPARE(w.Label2->caption(), code);
    QCOMPARE(form.tickCount, 0);
    QCOMPARE(form.rightCount, 0);
    const bool row1Stays = drill == YJJM;
    checkHints(w, code, !row1Stays);
    if (row1Stays) {
        QVERIFY(!w.Label6->shown());
        QVERIFY(!w.Label3->shown());
    }
}

// A sheet without item rows leaves nothing to type: no tick counts an answer.
void TestCodes::emptySheetCountsNothing()
{
    QFETCH(int, drill);
    Tutor tutor;
    DrillForm& form = open(tutor, drills[drill], "codes_empty");
    QCOMPARE(form.itemCount, 0);
    tick(form, 5);
    QTest::keyClick(form.ui->Text1, Qt::Key_Return);
    tick(form, 5);
    QCOMPARE(form.tickCount, 10);
    QCOMPARE(form.rightCount, 0);
    QCOMPARE(form.ui->Label11->caption(), QStringLiteral("0"));
}

void TestCodes::returnToMenu_data()
{
    QTest::addColumn<int>("drill");
    QTest::addColumn<bool>("staysLoaded");    // the window that the next visit finds
    QTest::addColumn<bool>("countersZeroed");
    QTest::addColumn<int>("itemCount");       // after the return
    QTest::addColumn<QStringList>("hidden");  // other windows hidden (loaded hidden)
    QTest::addColumn<bool>("titleBar");       // closed from the title bar instead
    for (const bool titleBar : {false, true}) {
        const char* how = titleBar ? "title-bar close" : "menu";
        QTest::addRow("sub9 %s: hidden", how) << int(JMZ) << true << true << 3 << QStringList() << titleBar;
        QTest::addRow("sub10 %s: unloaded, loaded again hidden", how)
            << int(CZZG) << true << true << 0 << QStringList() << titleBar;
        QTest::addRow("sub11 %s: hidden, with sub1 and sub9", how)
            << int(YJJM) << true << true << 3 << QStringList{"sub1", "sub9"} << titleBar;
        QTest::addRow("sub13 %s: hidden, with sub9", how)
            << int(ERJJM) << true << true << 3 << QStringList{"sub9"} << titleBar;
        QTest::addRow("Form2 %s: closed, pool emptied", how)
            << int(SBM) << false << false << 0 << QStringList() << titleBar;
    }
}

// "返回主菜单" on a sheet read whole by one load, then the next visit; the
// title-bar close takes the same steps.
void TestCodes::returnToMenu()
{
    QFETCH(int, drill);
    QFETCH(bool, staysLoaded);
    QFETCH(bool, countersZeroed);
    QFETCH(int, itemCount);
    QFETCH(QStringList, hidden);
    QFETCH(bool, titleBar);
    const Drill& d = drills[drill];
    Tutor tutor;
    tutor.random.script({0.5f});
    DrillForm& form = open(tutor, d, "codes_small");
    QCOMPARE(form.itemCount, 3);
    const QString shown = form.ui->Label1->caption();
    form.tickCount = 50;
    form.rightCount = 4;

    if (titleBar)
        form.window()->close();
    else
        d.returnToMenu(tutor.forms);
    QVERIFY(tutor.forms.tot1().isVisible());
    QCOMPARE(form.isLoaded(), staysLoaded);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.tickCount, countersZeroed ? 0 : 50);
    QCOMPARE(form.rightCount, countersZeroed ? 0 : 4);
    QCOMPARE(form.itemCount, itemCount);
    for (Form* other : tutor.forms.existing()) {
        if (hidden.contains(other->name())) {
            QVERIFY2(other->isLoaded() && !other->isVisible(), qPrintable(other->name()));
            hidden.removeOne(other->name());
        }
    }
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u' ')));

    // The next visit: a window kept loaded reads nothing more and keeps the
    // item of the last visit on show (sub9); a reloaded one reads afresh.
    form.load();
    form.ui->Timer1->stop();
    d.activate(tutor.forms);
    QCOMPARE(form.itemCount, 3);
    QCOMPARE(form.tickCount, 0);
    QCOMPARE(form.rightCount, 0);
    if (drill == JMZ)
        QCOMPARE(form.ui->Label1->caption(), shown);
    if (drill == SBM)
        QCOMPARE(form.ui->Label1->caption(), Table("codes_small").cell(1, QStringLiteral("字")));
}

void TestCodes::exitEndsAtOnce()
{
    QFETCH(int, drill);
    Tutor tutor;
    DrillForm& form = open(tutor, drills[drill]);
    form.ui->Text1->setCaption(QStringLiteral("字"));
    drills[drill].exit(tutor.forms);
    QVERIFY(tutor.forms.ended());
    QVERIFY(form.isLoaded());
}

void TestCodes::opensFromMainMenu()
{
    QFETCH(int, drill);
    const Drill& d = drills[drill];
    Tutor tutor;
    tutor.data.add(QStringLiteral("codes_items"), QLatin1String(d.workbook));
    tutor.forms.tot1().show();
    d.openFromMenu(tutor.forms.tot1());
    DrillForm& form = d.form(tutor.forms);
    QVERIFY(form.isVisible());
    QVERIFY(tutor.reports.isEmpty());
    form.ui->Timer1->stop();
    // The activation that showing the window brings loads the pool.
    QTRY_COMPARE(form.itemCount, drill == ERJJM || drill == SBM ? 30 : 24);
}

void TestCodes::sub10DrawsAndClampsAtEveryKey()
{
    Tutor tutor;
    tutor.random.script({0.5f});
    DrillForm& form = open(tutor, drills[CZZG]);
    DrillWindow& w = *form.ui;
    const QString item = w.Label1->caption();
    const QString code = w.Label2->caption();

    // A key other than Enter: reseed, clamp, draw; nothing shown changes.
    form.itemCount = 31;
    tutor.random.script({0.5f, 0.5f});
    QTest::keyClick(w.Text1, Qt::Key_G);
    QCOMPARE(tutor.random.reseeds, 1);
    QCOMPARE(tutor.random.draws, 2);
    QCOMPARE(form.itemCount, 15);
    QCOMPARE(w.Label1->caption(), item);
    QCOMPARE(w.Label2->caption(), code);

    // 30 stays 30; Enter shows the slot that its draw took.
    form.itemCount = 30;
    tutor.random.script({xFor(7, 24)});
    QTest::keyClick(w.Text1, Qt::Key_Return);
    QCOMPARE(form.itemCount, 30);
    QCOMPARE(tutor.random.draws, 1);
    checkShowsSlot(form, 7);
    checkHints(w, form.itemKey(7));
}

// A later activation on a sheet longer than one load reads on into the free
// slots; itemCount then passes 30 and is clamped, and the draws keep to the
// slots that hold rows.
void TestCodes::sub10ClampsAfterLoad()
{
    Tutor tutor;
    tutor.random.script({0.5f});
    DrillForm& form = open(tutor, drills[CZZG]);
    QCOMPARE(form.itemCount, 24);
    tutor.random.script({0.0f});
    drills[CZZG].activate(tutor.forms);   // rows 25 to 30 into slots 24 to 29: 30, no clamp
    QCOMPARE(form.itemCount, 30);
    for (int slot = 0; slot < 30; ++slot)
        QCOMPARE(form.itemChar(slot), items().cell(slot, QStringLiteral("成字字根")));
    tutor.random.script({0.5f, 0.5f});
    form.itemCount = 25;
    drills[CZZG].activate(tutor.forms);   // at the end of data: nothing read
    QCOMPARE(form.itemCount, 25);
    form.itemCount = 31;
    drills[CZZG].activate(tutor.forms);
    QCOMPARE(form.itemCount, 15);
    QCOMPARE(form.ui->Label1->caption(), form.itemChar(7));
    QCOMPARE(form.ui->Text1->text(), form.itemChar(7));
}

void TestCodes::sub13ClampsAtEveryTick_data()
{
    QTest::addColumn<qint64>("before");
    QTest::addColumn<float>("x");
    QTest::addColumn<qint64>("after");
    QTest::newRow("700 stays") << qint64(700) << 0.5f << qint64(700);
    QTest::newRow("701 clamped") << qint64(701) << 0.5f << qint64(350);
    QTest::newRow("701 clamped to 0") << qint64(701) << 0.0f << qint64(0);
}

// Every tick, right answer or not, reseeds, clamps at 700 and draws before
// it polls.
void TestCodes::sub13ClampsAtEveryTick()
{
    QFETCH(qint64, before);
    QFETCH(float, x);
    QFETCH(qint64, after);
    Tutor tutor;
    DrillForm& form = open(tutor, drills[ERJJM]);
    tick(form);
    form.itemCount = before;
    tutor.random.script({x});
    tick(form);   // a wrong answer: the empty box against an item
    QCOMPARE(form.answerOk, 0);
    QCOMPARE(form.itemCount, after);
    QCOMPARE(tutor.random.reseeds, 1);
    QCOMPARE(tutor.random.draws, before > 700 ? 2 : 1);
    if (after == 0) {
        typeItem(form);
        tick(form);
        checkShowsSlot(form, 0);
    }
}

void TestCodes::form2ClampsAtEveryTick_data()
{
    QTest::addColumn<qint64>("before");
    QTest::addColumn<qint64>("after");
    QTest::newRow("390 stays") << qint64(390) << qint64(390);
    QTest::newRow("391 clamped") << qint64(391) << qint64(195);
}

void TestCodes::form2ClampsAtEveryTick()
{
    QFETCH(qint64, before);
    QFETCH(qint64, after);
    Tutor tutor;
    DrillForm& form = open(tutor, drills[SBM]);
    form.itemCount = before;
    tutor.random.script({0.5f});
    tick(form);
    QCOMPARE(form.itemCount, after);
    QCOMPARE(tutor.random.reseeds, 1);
}

// Enter hides the identification code for the rest of the visit; every new
// item still writes it. Slot 1 is the first item of every activation.
void TestCodes::form2IdentificationCodeHiddenForTheVisit()
{
    Tutor tutor;
    DrillForm& form = open(tutor, drills[SBM]);
    DrillWindow& w = *form.ui;
    const QString idCode = QStringLiteral("识别码");
    QVERIFY(w.Label10->shown());
    tutor.random.script({xFor(8, 30)});
    QTest::keyClick(w.Text1, Qt::Key_Return);
    QVERIFY(!w.Label10->shown());
    QCOMPARE(w.Label10->caption(), items().cell(8, idCode));

    tutor.random.script({xFor(9, 30)});
    typeItem(form);
    tick(form);
    QCOMPARE(form.rightCount, 1);
    QCOMPARE(w.Label10->caption(), items().cell(9, idCode));
    QVERIFY(!w.Label10->shown());

    drills[SBM].activate(tutor.forms);   // back from the main window
    QCOMPARE(w.Label1->caption(), items().cell(1, QStringLiteral("字")));
    QCOMPARE(w.Label10->caption(), items().cell(1, idCode));
    QVERIFY(!w.Label10->shown());
    QVERIFY(w.Label16->shown());

    tutor.forms.form2().menu_Click();
    DrillForm& again = open(tutor, drills[SBM]);
    QVERIFY(again.ui->Label10->shown());
    QCOMPARE(again.ui->Label10->caption(), items().cell(1, idCode));
}

void TestCodes::shippedPoolsKeepTheirItems_data()
{
    QTest::addColumn<int>("drill");
    QTest::addColumn<int>("afterReopen");       // items drawn from after a title-bar close and a reopen
    QTest::addColumn<int>("afterTwoVisits");    // after two activations in one visit
    // jmz.xls and yjjm.xls hold the 25 keys, read 24 at a time; sub10 reads
    // 24 of czzg.xls's 85 rows a time and, with 48 read, its clamp at 30
    // takes the whole part of 30 × x (x = 0.99 here); sub13 and Form2 read
    // their sheets whole.
    QTest::newRow("sub9") << int(JMZ) << 25 << 25;
    QTest::newRow("sub10") << int(CZZG) << 24 << 29;
    QTest::newRow("sub11") << int(YJJM) << 25 << 25;
    QTest::newRow("sub13") << int(ERJJM) << 592 << 592;
    QTest::newRow("Form2") << int(SBM) << 390 << 390;
}

// The shipped material: how many of a sheet's items the draws reach after
// the learner closed the drill from its title bar and opened it again, and
// after a second activation in one visit. Every item drawn is a row of the
// sheet.
void TestCodes::shippedPoolsKeepTheirItems()
{
    QFETCH(int, drill);
    QFETCH(int, afterReopen);
    QFETCH(int, afterTwoVisits);
    const Drill& d = drills[drill];
    const WorkbookSheet sheet =
        readWorksheet(QDir(QStringLiteral(QHJX_DATA_DIR)).filePath(QLatin1String(d.workbook)), QStringLiteral("Sheet1"));
    QVERIFY(sheet.error == WorkbookError::None && !sheet.rows.empty());
    const qsizetype column = sheet.rows[0].indexOf(QString::fromUtf8(d.itemColumn));
    QVERIFY(column >= 0);
    QSet<QString> rows;
    for (std::size_t r = 1; r < sheet.rows.size(); ++r)
        rows.insert(trimmedRight(sheet.rows[r].value(column)).toString());

    for (const bool closing : {true, false}) {
        test::ScriptedRandom random;
        Registry forms(QStringLiteral(QHJX_DATA_DIR), random);
        forms.onEnd = [] {};
        DrillForm& form = d.form(forms);
        const auto activate = [&] {
            form.load();
            form.ui->Timer1->stop();
            random.script({0.99f});   // a clamp's number
            d.activate(forms);
        };
        activate();
        if (closing) {
            form.window()->close();
            QVERIFY(forms.tot1().isVisible());
            QVERIFY(!form.isVisible());
        }
        activate();
        const QSet<QString> drawn = test::itemsDrawn(random, form);
        for (const QString& item : drawn)
            QVERIFY2(rows.contains(trimmedRight(item).toString()), qPrintable(item));
        qInfo("%s, %s: %lld items drawn from", d.name, closing ? "closed and reopened" : "activated twice",
              qlonglong(drawn.size()));
        QCOMPARE(drawn.size(), closing ? afterReopen : afterTwoVisits);
    }
}

QTEST_MAIN(TestCodes)
#include "tst_codes.moc"
