// The drill engine on its own: the data source's cursor and bound controls,
// the item pool, the draw, the poll and its speed, the key rhymes and the
// hint rows, run by a bare drill over a fixture workbook.

#include "drills/codes/family.h"
#include "drills/engine/drill.h"
#include "drills/engine/rhymes.h"
#include "drilltest.h"
#include "shell/registry.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace qhjx;
using test::ScriptedRandom;

namespace {

// A drill with nothing of its own: the family's window over t.xls, its
// timer left to the test.
class BareDrill final : public DrillForm {
public:
    // The order of `pooled` is the pool's index: Label1 is list 0, read through itemChar, Label2
    // is list 1, read through itemKey, and Text2 is list 2, read as pool(2, slot). A tick of 10 ms
    // is counted as 0.01 seconds.
    explicit BareDrill(Registry& registry, DrillSettings::Test test = DrillSettings::Test::Item)
        : DrillForm(registry, "bare",
                    {.workbook = "t.xls", .pooled = {"Label1", "Label2", "Text2"}, .lastSlot = 30,
                     .intervalMs = 10, .secondsPerTick = 0.01, .test = test})
    {
    }
    using DrillForm::ClampItemCount;
    using DrillForm::drawSlot;
    using DrillForm::LoadItemPool;
    using DrillForm::PollAnswer;
    using DrillForm::ResetHintRows;
    using DrillForm::ShowKeyHints;
    using DrillForm::ShowRandomItem;
    using DrillForm::addRight;
    using DrillForm::familyKeyDown;
    // A tick polls and does nothing more: no new item is drawn after a right answer, so a test can
    // still see the state the poll left behind.
    void Timer1_Timer() override { PollAnswer(); }

protected:
    QString title() const override { return QStringLiteral("bare"); }
    ControlTable controls() const override { return familyControls(); }
    std::vector<MenuItem> menuItems() override { return {}; }
};

} // namespace

class EngineTest : public QObject {
    Q_OBJECT

    test::DataFolder data;
    // Once a script has run out every further draw is 0, so a test that scripts nothing still gets
    // the same numbers on each run.
    ScriptedRandom random{ScriptedRandom::WhenOut::Zero};
    // Declared after the folder and the random source it is built from, and before the drill built
    // on it, so that destruction runs from the user to the used.
    std::unique_ptr<Registry> forms;
    std::unique_ptr<BareDrill> drill;

    // Loads the bare drill over the fixture `fixture` (a name in the fixture folder).
    void open(const char* fixture, DrillSettings::Test test = DrillSettings::Test::Item)
    {
        // A failed QVERIFY in here leaves only open(), not the test that called it. The fixture
        // must be in place before load(), which reads t.xls.
        QVERIFY(data.add(QLatin1String(fixture), QStringLiteral("t.xls")));
        drill = std::make_unique<BareDrill>(*forms, test);
        drill->load();
        QVERIFY(drill->ui);
        // Loading starts the timer. Left running, it could add ticks of its own to the counts that
        // the tests check exactly.
        drill->ui->Timer1->stop();
    }

private slots:
    void init()
    {
        // An empty script drops the numbers the previous test may have left unused.
        random.script({});
        forms = std::make_unique<Registry>(data.path(), random);
    }
    void cleanup()
    {
        // The drill was built on a reference to the registry, so it has to go first.
        drill.reset();
        forms.reset();
    }

    void cursorReadsForwardInBatches()
    {
        open("engine_rows");   // 40 item rows: 王 R1 1, 土 R2 2, ...
        QCOMPARE(drill->ui->Label1->caption(), QStringLiteral("王"));
        QCOMPARE(drill->ui->Text2->caption(), QStringLiteral("1"));
        drill->LoadItemPool(23);
        QCOMPARE(drill->itemCount, 24);
        QCOMPARE(drill->itemKey(23), QStringLiteral("R24"));
        QCOMPARE(drill->ui->Label2->caption(), QStringLiteral("R25"));   // the row the cursor stands at
        // A later load reads on from there, into the slots no load has
        // written first (24 to 30), then from slot 0 over the oldest rows.
        drill->ui->Label1->setCaption(QStringLiteral("drawn"));
        drill->LoadItemPool(23);
        QCOMPARE(drill->itemCount, 40);
        QCOMPARE(drill->itemKey(24), QStringLiteral("R25"));
        QCOMPARE(drill->itemChar(24), QStringLiteral("纟"));   // the row itself, not the caption on show
        QCOMPARE(drill->itemKey(30), QStringLiteral("R31"));
        QCOMPARE(drill->itemKey(0), QStringLiteral("R32"));
        QCOMPARE(drill->itemKey(8), QStringLiteral("R40"));
        QCOMPARE(drill->itemKey(9), QStringLiteral("R10"));   // never cleared
        // At the end of data the bound controls keep the last row read.
        QCOMPARE(drill->ui->Label2->caption(), QStringLiteral("R40"));
        drill->LoadItemPool(23);
        QCOMPARE(drill->itemCount, 40);
        // Loaded afresh, the workbook is read from its first row again, into
        // slot 0 onwards; with every slot written, a later load starts at 0.
        drill->unload();
        drill->load();
        QCOMPARE(drill->ui->Label2->caption(), QStringLiteral("R1"));
        drill->LoadItemPool(23);
        QCOMPARE(drill->itemKey(0), QStringLiteral("R1"));
        QCOMPARE(drill->itemKey(23), QStringLiteral("R24"));
        QCOMPARE(drill->itemKey(24), QStringLiteral("R25"));   // kept from before
        drill->LoadItemPool(6);   // rows 25 to 31 into 24 to 30: every slot written since the load
        drill->LoadItemPool(2);
        QCOMPARE(drill->itemKey(0), QStringLiteral("R32"));
        QCOMPARE(drill->itemKey(2), QStringLiteral("R34"));
        QCOMPARE(drill->itemKey(3), QStringLiteral("R4"));
    }

    // A sheet one row longer than a load (the shipped 25-key sheets read 24
    // rows at a time): the second load puts the 25th row in the free slot 24,
    // and the draws reach every one of the 25 items.
    void secondLoadKeepsEveryRow()
    {
        open("engine_rows25");
        drill->LoadItemPool(23);
        drill->LoadItemPool(23);
        QCOMPARE(drill->itemCount, 25);
        QSet<QString> drawn;
        for (int i = 0; i < 25; ++i) {
            random.script({(float(i) + 0.5f) / 25.0f});
            drawn.insert(drill->itemKey(drill->drawSlot()));
        }
        QCOMPARE(drawn.size(), 25);
        QVERIFY(drawn.contains(QStringLiteral("R1")));
        QVERIFY(drawn.contains(QStringLiteral("R25")));
    }

    // With a header row alone there is no item to read, yet drawSlot still answers 0, a valid
    // index, so a caller needs no special case for an empty pool.
    void emptySheetLoadsNothing()
    {
        open("header_only_family");
        drill->LoadItemPool(23);
        QCOMPARE(drill->itemCount, 0);
        QCOMPARE(drill->ui->Label1->caption(), QStringLiteral(" "));   // design caption stays
        QCOMPARE(drill->drawSlot(), 0);
    }

    // A count up to M is left alone. A larger one is replaced by the whole part of M × x, whatever
    // its size: 31 with M = 30 and x = 0.5 gives 15. The number 0.99999994f is the largest float
    // below 1 and shows that the result stays under M, at 29.
    void clamp_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("M");
        QTest::addColumn<float>("x");
        QTest::addColumn<int>("after");
        QTest::newRow("at M") << 30 << 30 << 0.5f << 30;
        QTest::newRow("just above") << 31 << 30 << 0.5f << 15;
        QTest::newRow("to 0") << 31 << 30 << 0.0f << 0;
        QTest::newRow("far above") << 1001 << 30 << 0.99999994f << 29;
        QTest::newRow("below") << 3 << 164 << 0.9f << 3;
    }
    void clamp()
    {
        QFETCH(int, count);
        QFETCH(int, M);
        QFETCH(float, x);
        QFETCH(int, after);
        open("engine_rows");
        // Scripted after the window is loaded, directly before the clamp that is to draw it.
        random.script({x});
        drill->itemCount = count;
        drill->ClampItemCount(M);
        QCOMPARE(drill->itemCount, after);
    }

    void drawStaysOnFilledSlots()
    {
        open("engine_rows");
        drill->LoadItemPool(23);
        random.script({0.0f, 0.5f, 0.99999994f});
        QCOMPARE(drill->drawSlot(), 0);
        QCOMPARE(drill->drawSlot(), 12);
        QCOMPARE(drill->drawSlot(), 23);
        // A second batch brings itemCount to 40 over the 31 slots, all filled:
        // the draws still land within them.
        drill->LoadItemPool(23);
        random.script({0.99999994f});
        QCOMPARE(drill->drawSlot(), 30);
        // ShowRandomItem reseeds, then shows the drawn slot in every pooled control.
        random.script({0.5f});   // slot 15 of 31
        const int reseeds = random.reseeds;
        drill->ShowRandomItem();
        QCOMPARE(random.reseeds, reseeds + 1);
        QCOMPARE(drill->ui->Label1->caption(), drill->itemChar(15));
        QCOMPARE(drill->ui->Label2->caption(), drill->itemKey(15));
        QCOMPARE(drill->ui->Text2->caption(), drill->pool(2, 15));
    }

    // The speed is right answers per minute, right × 60 / (ticks × F), cut to a whole number: 1
    // answer in 7 ticks of 0.01 s gives 857.14, shown as 857. In the row of 11 and 660, 660 × 0.01
    // in double lands just above 6.6, so the quotient falls just short of 100 and shows 99. With
    // 547 answers the product 32820 is beyond a signed 16-bit number.
    void speed_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<double>("F");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first answer") << 0 << 57 << 0.01 << "0";
        QTest::newRow("6000 / ticks") << 1 << 7 << 0.01 << "857";
        QTest::newRow("double order") << 11 << 660 << 0.01 << "99";
        QTest::newRow("beyond 16 bits") << 547 << 1000 << 0.01 << "3282";
        QTest::newRow("5 ms ticks") << 1 << 100 << 0.005 << "120";
        QTest::newRow("long run") << 32767 << 2000000 << 0.01 << "98";
    }
    void speed()
    {
        QFETCH(int, right);
        QFETCH(int, ticks);
        QFETCH(double, F);
        QFETCH(QString, shown);
        QCOMPARE(speedText(right, ticks, F), shown);
    }

    // Trailing blanks of the stored text are cut before the comparison, leading ones are not. A
    // lower-case letter matches only a key stored without a blank: "g" is right for "G" but wrong
    // for "G ", while "G" is right for both.
    void poll_data()
    {
        QTest::addColumn<int>("test");       // 0 item, 1 key letter
        QTest::addColumn<QString>("item");   // Label1
        QTest::addColumn<QString>("key");    // Label2
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("right");
        QTest::newRow("item") << 0 << "王" << "GGGG" << "王" << true;
        QTest::newRow("item with trailing blanks") << 0 << "王  " << "GGGG" << "王" << true;
        QTest::newRow("leading blank not cut") << 0 << " 王" << "GGGG" << "王" << false;
        QTest::newRow("design text") << 0 << "王" << "GGGG" << " " << false;
        QTest::newRow("empty item") << 0 << "" << "" << "" << true;
        QTest::newRow("other character") << 0 << "王" << "GGGG" << "五" << false;
        QTest::newRow("key letter") << 1 << "王" << "G" << "G" << true;
        QTest::newRow("lower-case key") << 1 << "王" << "G" << "g" << true;
        QTest::newRow("key stored with a blank") << 1 << "王" << "G " << "G" << true;
        QTest::newRow("lower case, blank in sheet") << 1 << "王" << "G " << "g" << false;
        QTest::newRow("wrong letter") << 1 << "王" << "G" << "f" << false;
    }
    void poll()
    {
        QFETCH(int, test);
        QFETCH(QString, item);
        QFETCH(QString, key);
        QFETCH(QString, box);
        QFETCH(bool, right);
        open("engine_rows", test ? DrillSettings::Test::KeyLetter : DrillSettings::Test::Item);
        drill->LoadItemPool(23);
        // A value other than 0 shows that the poll adds one tick to the count, whether the answer
        // is right or wrong.
        drill->tickCount = 99;
        // The captions are set after the load, which writes the bound row into the same labels.
        drill->ui->Label1->setCaption(item);
        drill->ui->Label2->setCaption(key);
        drill->ui->Text1->setText(box);
        drill->PollAnswer();
        QCOMPARE(drill->tickCount, 100);
        // The verdict is a variable shared by the whole program, so the poll must write 0 for a
        // wrong answer too; a 1 from an earlier row would otherwise remain.
        QCOMPARE(answerOk, qint16(right ? 1 : 0));
        QCOMPARE(drill->rightCount, right ? 1 : 0);
        QCOMPARE(drill->ui->Label11->caption(), QStringLiteral("0"));   // speed of no earlier right answer, or the design caption
        // A wrong answer empties the box at once. A right one stays, as clearing it is left to
        // what follows the poll.
        QCOMPARE(drill->ui->Text1->text(), right ? box : QString());
    }

    // The design caption of Label1 is one blank. With its trailing blank cut it would equal the
    // emptied box and score at every tick, so an empty pool must never count as right.
    void emptyPoolCountsNothing()
    {
        open("header_only_family");
        drill->LoadItemPool(23);
        QSignalSpy edits(drill->ui->Text1, &QLineEdit::textChanged);
        for (int i = 0; i < 5; ++i)
            drill->PollAnswer();
        QCOMPARE(drill->rightCount, 0);
        QCOMPARE(drill->tickCount, 5);
        QCOMPARE(edits.size(), 1);   // the design blank emptied once, then no writes
    }

    // 32767 is the largest signed 16-bit number; the second call must leave the count there
    // instead of wrapping or going on.
    void rightCountStopsAtItsLimit()
    {
        open("engine_rows");
        drill->rightCount = 32766;
        drill->addRight(1);
        drill->addRight(1);
        QCOMPARE(drill->rightCount, 32767);
    }

    // Only a single capital letter from A to Y has a rhyme. Lower case, Z, an empty key and a
    // longer text find none, so callers must pass one letter of a code at a time.
    void rhymes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("rhyme");   // empty: none
        QTest::newRow("A") << "A" << "工戈草头右枢七。";
        QTest::newRow("Q, three lines") << "Q" << "金勺缺点无尾鱼，\n犬旁留\u4E42儿三个夕，\n荒慌流底氏无七。";
        QTest::newRow("T") << "T" << "禾竹一撇双人立。\n反文条头共三一。";
        QTest::newRow("N") << "N" << "\u5DF2半\u5DF3满不出\u5DF1。\n左框折尸心和羽。";
        QTest::newRow("P") << "P" << "之字宝盖建道底，\n摘\u793B(示)\u8864(衣)。";
        QTest::newRow("G") << "G" << "王旁青头戋(兼)五一。";
        QTest::newRow("Y") << "Y" << "言文方广在四一，\n高头一捺谁人去。";
        QTest::newRow("lower case") << "a" << "";
        QTest::newRow("Z") << "Z" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("two letters") << "AB" << "";
    }
    void rhymes()
    {
        QFETCH(QString, key);
        QFETCH(QString, rhyme);
        const QString* found = RhymeForKey(key);
        // The lookup returns a null pointer for no rhyme, so it has to be tested before it is
        // read; here null becomes an empty string to compare with the table.
        QCOMPARE(found ? *found : QString(), rhyme);
    }

    // Guards the whole table: 25 keys with 36 lines between them, lines parted by a bare line feed
    // and none left over at the end, which would show as an empty line.
    void everyKeyHasItsRhyme()
    {
        int lines = 0;
        for (char c = 'A'; c <= 'Y'; ++c) {
            const QString* rhyme = RhymeForKey(QString(QLatin1Char(c)));
            QVERIFY(rhyme);
            QVERIFY(!rhyme->endsWith(u'\n') && !rhyme->contains(u'\r'));
            lines += rhyme->count(u'\n') + 1;
        }
        QCOMPARE(lines, 36);
    }

    // One row is shown for each letter of the code, but never fewer than one nor more than four:
    // an empty code leaves row 1 and the fifth letter of "GFDSA" is ignored.
    void hintRows_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("rows");   // rows shown after a reset
        QTest::newRow("none") << "" << 1;
        QTest::newRow("one") << "G" << 1;
        QTest::newRow("two") << "GF" << 2;
        QTest::newRow("four") << "GGGG" << 4;
        QTest::newRow("five") << "GFDSA" << 4;
    }
    void hintRows()
    {
        QFETCH(QString, code);
        QFETCH(int, rows);
        open("engine_rows");
        DrillWindow& w = *drill->ui;
        w.Label14->setCaption(QStringLiteral("old"));
        // The reset comes before the new code is set, since rows shown for a longer code before it
        // would otherwise stay on show.
        drill->ResetHintRows();
        w.Label2->setCaption(code);
        drill->ShowKeyHints();
        // The pairs are listed from the top row down; the label numbers do not follow that order,
        // as row 4 is Label15 with its rhyme in Label14.
        const std::pair<ui::Label*, ui::Label*> row[4] = {
            {w.Label6, w.Label3}, {w.Label7, w.Label4}, {w.Label8, w.Label9}, {w.Label15, w.Label14}};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(row[i].first->shown(), i < rows);
            QCOMPARE(row[i].second->shown(), i < rows);
            if (i < code.size()) {
                QCOMPARE(row[i].second->caption(), *RhymeForKey(code.mid(i, 1)));
            }
        }
        // Row 1 stays visible without a code, so its rhyme has to be emptied and not merely
        // hidden.
        QCOMPARE(w.Label3->caption(), code.isEmpty() ? QString() : *RhymeForKey(code.left(1)));
        if (code.size() < 4)
            QCOMPARE(w.Label14->caption(), QStringLiteral("old"));   // row 4's rhyme is only hidden by a reset
    }

    // The rows go by the length of the code, not by whether a rhyme is found: "f" has none, so row
    // 2 appears with an empty text in place of an old rhyme.
    void lowerCaseLetterShowsAnEmptyRow()
    {
        open("engine_rows");
        DrillWindow& w = *drill->ui;
        drill->ResetHintRows();
        w.Label2->setCaption(QStringLiteral("Gf"));
        drill->ShowKeyHints();
        QVERIFY(w.Label7->shown());
        QCOMPARE(w.Label4->caption(), QString());
    }

    // Enter (key code 13) moves to another item, empties the box and redraws the hint rows, but
    // leaves ticks, right answers and the speed on show untouched. The odd starting values 50, 3
    // and 42 would betray a reset.
    void enterSkipsWithoutScoring()
    {
        open("engine_rows");
        drill->LoadItemPool(23);
        drill->tickCount = 50;
        drill->rightCount = 3;
        drill->ui->Label11->setCaption(QStringLiteral("42"));
        drill->ui->Text1->setText(QStringLiteral("x"));
        // Of the 24 filled slots 0.5 draws slot 12, which after a single load holds row 13.
        random.script({0.5f});
        drill->familyKeyDown(13);
        QCOMPARE(drill->ui->Text1->text(), QString());
        QCOMPARE(drill->ui->Label1->caption(), drill->itemChar(12));
        QCOMPARE(drill->ui->Label2->caption(), QStringLiteral("R13"));
        QVERIFY(drill->ui->Label7->shown());   // R13 has three letters
        QVERIFY(drill->ui->Label8->shown());
        QCOMPARE(drill->tickCount, 50);
        QCOMPARE(drill->rightCount, 3);
        QCOMPARE(drill->ui->Label11->caption(), QStringLiteral("42"));
        // Any other key leaves the item and redraws the rows of its code.
        const int reseeds = random.reseeds;
        // Row 4 is hidden by hand first; the three letters of "R13" must not bring it back.
        drill->ui->Label15->setShown(false);
        drill->familyKeyDown(65);
        QCOMPARE(random.reseeds, reseeds);
        QCOMPARE(drill->ui->Label2->caption(), QStringLiteral("R13"));
        QVERIFY(!drill->ui->Label15->shown());
    }

    // Return arrives as 13 and not as Qt's own key value, the letter A as 65, and text being
    // composed in an input method, which is no key press, as a code of its own. Each event is
    // reported once.
    void answerBoxReportsKeysAndInputMethodEvents()
    {
        open("engine_rows");
        QSignalSpy keys(drill->ui->Text1, &ui::TextBox::keyDown);
        QTest::keyClick(drill->ui->Text1, Qt::Key_Return);
        QTest::keyClick(drill->ui->Text1, Qt::Key_A);
        QInputMethodEvent composing(QStringLiteral("王"), {});
        QCoreApplication::sendEvent(drill->ui->Text1, &composing);
        QCOMPARE(keys.size(), 3);
        QCOMPARE(keys[0][0].toInt(), 13);
        QCOMPARE(keys[1][0].toInt(), int(Qt::Key_A));
        QCOMPARE(keys[2][0].toInt(), ui::imeKeyCode);
    }

    // The sheet lacks a column that the window binds. Loading still builds the window, and the
    // data source holds a message naming the file, the sheet and the column.
    void missingColumnIsNamed()
    {
        QVERIFY(data.add(QStringLiteral("min_kj"), QStringLiteral("t.xls")));
        BareDrill bare(*forms);
        bare.load();
        QCOMPARE(bare.ui->Data1->failure(),
                 QStringLiteral("练习文件“%1”的工作表“Sheet1”缺少列“键名字”。")
                     .arg(QDir::toNativeSeparators(data.filePath(QStringLiteral("t.xls")))));
        bare.unload();
    }
};

// Widgets need an application object, which this main function creates before the test object.
QTEST_MAIN(EngineTest)
#include "tst_engine.moc"
