// The vocabulary drills: common characters (sub2), common words (sub4) and
// rare characters (sub12), driven tick by tick on small fixture workbooks.

#include "drilltest.h"
#include "drills/engine/rhymes.h"
#include "drills/vocab/sub12.h"
#include "drills/vocab/sub2.h"
#include "drills/vocab/sub4.h"
#include "shell/registry.h"
#include "shell/tot1.h"

#include <QAction>
#include <QInputMethodEvent>
#include <QSet>
#include <QTest>
#include <QTimer>

using namespace qhjx;

namespace {

// The random number that makes a draw over `count` slots land on `slot`.
float pick(int slot, qint64 count)
{
    return (static_cast<float>(slot) + 0.5f) / static_cast<float>(count);
}

// Row n of the fixtures whose rows hold the characters from `first` on.
QString row(char16_t first, int n)
{
    return QString(QChar(static_cast<char16_t>(first + n - 1)));
}
constexpr char16_t commonRows = 0x4E00;   // vocab_cyz_1001
constexpr char16_t rareRows = 0x3400;     // vocab_spz, vocab_spz_short, vocab_spz_502

const QString& rhyme(const char* key)
{
    return *RhymeForKey(QString::fromLatin1(key));
}

// Which hint rows (1 to 4) show their heading and rhyme label, as "1100".
QString rowsShown(const DrillWindow& w)
{
    const std::pair<ui::Label*, ui::Label*> rows[4] = {
        {w.Label6, w.Label3}, {w.Label7, w.Label4}, {w.Label8, w.Label9}, {w.Label15, w.Label14}};
    QString shown;
    for (auto [heading, rhymeLabel] : rows)
        shown += heading->shown() && rhymeLabel->shown() ? u'1' : heading->shown() || rhymeLabel->shown() ? u'?' : u'0';
    return shown;
}

} // namespace

class VocabTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DataFolder> dataDir;
    test::ScriptedRandom random{test::ScriptedRandom::WhenOut::Zero};
    test::ScriptedRandom sweep{test::ScriptedRandom::WhenOut::Cycle};
    std::unique_ptr<Registry> forms;

    // A data folder holding the fixture `fixture` under the drill's workbook name.
    void useWorkbook(const char* fixture, const char* workbook)
    {
        dataDir = std::make_unique<test::DataFolder>();
        QVERIFY(dataDir->isValid());
        QVERIFY2(dataDir->add(QLatin1String(fixture), QLatin1String(workbook)), fixture);
        forms = std::make_unique<Registry>(dataDir->path(), random);
        forms->onReport = [](const QString& message) { QFAIL(qPrintable(message)); };
    }

    // Shows the drill with its timer stopped before its first tick, so that
    // the test drives the ticks, and waits for its activation.
    template <class Drill> DrillWindow& open(Drill& drill)
    {
        drill.show();
        drill.ui->Timer1->stop();
        [&] { QTRY_COMPARE(forms->activeForm(), static_cast<Form*>(&drill)); }();
        return *drill.ui;
    }

    // Back to the main window and to the drill again: a second activation.
    template <class Drill> void reactivate(Drill& drill)
    {
        forms->tot1().show();
        QTRY_COMPARE(forms->activeForm(), static_cast<Form*>(&forms->tot1()));
        drill.show();
        QTRY_COMPARE(forms->activeForm(), static_cast<Form*>(&drill));
    }

    static void press(DrillForm& drill, int keyCode)
    {
        drill.Text1_KeyDown(keyCode, 0);
    }

    // Types the item on show into the answer box and lets one tick judge it.
    static void typeItem(DrillForm& drill)
    {
        DrillWindow& w = *drill.ui;
        w.Text1->setCaption(trimmedRight(w.Label1->caption()).toString());
        drill.Timer1_Timer();
    }

    static void choose(Form& form, const char* item)
    {
        auto* action = form.window()->findChild<QAction*>(QLatin1String(item));
        QVERIFY2(action, item);
        action->trigger();
    }

private slots:
    void init()
    {
        random.script({});
    }
    void cleanup()
    {
        forms.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dataDir.reset();
    }

    // ---- shared with the family ------------------------------------------

    // A wrong or partial answer vanishes at the next tick and counts nothing;
    // Enter brings another item and counts nothing either.
    void wrongAnswerAndEnter_data()
    {
        QTest::addColumn<QString>("drill");
        QTest::addColumn<QString>("wrong");
        QTest::newRow("sub2") << "sub2" << "王";
        QTest::newRow("sub4 partial word") << "sub4" << "中";
        QTest::newRow("sub12") << "sub12" << "王";
    }
    void wrongAnswerAndEnter()
    {
        QFETCH(QString, drill);
        QFETCH(QString, wrong);
        DrillForm* form = nullptr;
        if (drill == "sub2") {
            useWorkbook("vocab_cyz", "cyz.xls");
            form = &forms->sub2();
        } else if (drill == "sub4") {
            useWorkbook("vocab_cyc", "cyc.xls");
            form = &forms->sub4();
        } else {
            useWorkbook("vocab_spz", "spz.xls");
            form = &forms->sub12();
        }
        DrillWindow& w = open(*form);
        // Put a known item on show, then a right answer so that the speed reads something.
        random.script({pick(0, form->itemCount)});
        press(*form, 13);
        QCOMPARE(w.Label1->caption(), form->itemChar(0));
        typeItem(*form);
        QCOMPARE(form->answerOk, qint16(1));
        const qint64 right = form->rightCount;
        const QString speed = w.Label11->caption();

        w.Text1->setCaption(wrong);
        form->Timer1_Timer();
        QCOMPARE(form->answerOk, qint16(0));
        QCOMPARE(w.Text1->text(), QString());
        QCOMPARE(form->rightCount, right);
        QCOMPARE(w.Label11->caption(), speed);

        const qint64 ticks = form->tickCount;
        w.Text1->setCaption(wrong);
        random.script({pick(1, form->itemCount)});
        press(*form, 13);
        QCOMPARE(w.Label1->caption(), form->itemChar(1));
        QCOMPARE(w.Label2->caption(), form->itemKey(1));
        QCOMPARE(w.Text1->text(), QString());
        QCOMPARE(form->tickCount, ticks);
        QCOMPARE(form->rightCount, right);
        QCOMPARE(w.Label11->caption(), speed);
    }

    // ---- sub2 -------------------------------------------------------------

    void sub2Level_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("rows");
        QTest::newRow("one letter") << 0 << "1" << "1000";
        QTest::newRow("two letters") << 1 << "2" << "1100";
        QTest::newRow("three letters") << 2 << "3" << "1110";
        QTest::newRow("four letters") << 3 << "4" << "1111";
        QTest::newRow("empty code") << 4 << "0" << "1000";
    }
    // The level is the number of letters of the code shown, written by every
    // new item; after a load the level label is blank.
    void sub2Level()
    {
        QFETCH(int, slot);
        QFETCH(QString, level);
        QFETCH(QString, rows);
        useWorkbook("vocab_cyz", "cyz.xls");
        Sub2& sub2 = forms->sub2();
        DrillWindow& w = open(sub2);
        QCOMPARE(sub2.itemCount, qint64(7));
        QCOMPARE(w.Label13->caption(), QStringLiteral(" "));
        QCOMPARE(w.Label16->caption(), QStringLiteral("简码级别"));

        // By Enter.
        random.script({pick(slot, 7)});
        press(sub2, 13);
        QCOMPARE(w.Label2->caption(), sub2.itemKey(slot));
        QCOMPARE(w.Label13->caption(), level);
        QCOMPARE(rowsShown(w), rows);

        // By a right answer.
        press(sub2, 13);   // slot 0
        random.script({pick(slot, 7)});
        typeItem(sub2);
        QCOMPARE(sub2.answerOk, qint16(1));
        QCOMPARE(w.Label1->caption(), sub2.itemChar(slot));
        QCOMPARE(w.Label13->caption(), level);
        QCOMPARE(rowsShown(w), rows);
    }

    // The first item is the row the data source shows after the load; its
    // right answer shows "0", draws the next item and writes its level.
    void sub2FirstRightAnswer()
    {
        useWorkbook("vocab_cyz", "cyz.xls");
        Sub2& sub2 = forms->sub2();
        DrillWindow& w = open(sub2);
        QCOMPARE(w.Label1->caption(), QStringLiteral("的"));
        QCOMPARE(rowsShown(w), QStringLiteral("0000"));
        press(sub2, 'A');
        QCOMPARE(rowsShown(w), QStringLiteral("1111"));
        QCOMPARE(w.Label3->caption(), rhyme("R"));
        QCOMPARE(w.Label14->caption(), rhyme("Y"));
        QCOMPARE(w.Label13->caption(), QStringLiteral(" "));

        sub2.Timer1_Timer();   // the design blank is wrong
        random.script({pick(1, 7)});
        typeItem(sub2);
        QCOMPARE(w.Label11->caption(), QStringLiteral("0"));
        QCOMPARE(sub2.rightCount, qint64(1));
        QCOMPARE(w.Label1->caption(), QStringLiteral("地"));
        QCOMPARE(w.Label13->caption(), QStringLiteral("2"));
        QCOMPARE(w.Label3->caption(), rhyme("F"));
        QCOMPARE(w.Label4->caption(), rhyme("B"));

        // The second one at tick 300 shows 20.
        for (int tick = 3; tick < 300; ++tick)
            sub2.Timer1_Timer();
        typeItem(sub2);
        QCOMPARE(sub2.tickCount, qint64(300));
        QCOMPARE(w.Label11->caption(), QStringLiteral("20"));
    }

    // An empty character in a pool that holds rows is typed by the empty box.
    void sub2EmptyCharacter()
    {
        useWorkbook("vocab_cyz", "cyz.xls");
        Sub2& sub2 = forms->sub2();
        DrillWindow& w = open(sub2);
        random.script({pick(5, 7)});
        press(sub2, 13);
        QCOMPARE(w.Label1->caption(), QString());
        sub2.Timer1_Timer();
        QCOMPARE(sub2.answerOk, qint16(1));
        QCOMPARE(sub2.rightCount, qint64(1));
    }

    // One load reads all 1001 rows; Enter draws over all of them until the
    // first right answer shrinks the pool before its draw.
    void sub2ThousandAndOneRows()
    {
        useWorkbook("vocab_cyz_1001", "cyz.xls");
        Sub2& sub2 = forms->sub2();
        DrillWindow& w = open(sub2);
        QCOMPARE(sub2.itemCount, qint64(1001));
        QCOMPARE(sub2.itemChar(1000), row(commonRows, 1001));
        QCOMPARE(w.Label1->caption(), row(commonRows, 1001));

        random.script({pick(1000, 1001)});
        press(sub2, 13);
        QCOMPARE(w.Label1->caption(), row(commonRows, 1001));
        QCOMPARE(sub2.itemCount, qint64(1001));

        random.script({0.25f, pick(100, 250)});
        typeItem(sub2);
        QCOMPARE(sub2.itemCount, qint64(250));
        QCOMPARE(w.Label1->caption(), row(commonRows, 101));

        // Back to the main window and in again: the window is read afresh.
        choose(sub2, "menu2");
        QVERIFY(!sub2.isLoaded());
        QCOMPARE(sub2.itemCount, qint64(0));
        QCOMPARE(sub2.rightCount, qint64(0));
        DrillWindow& again = open(sub2);
        QCOMPARE(sub2.itemCount, qint64(1001));
        QCOMPARE(again.Label13->caption(), QStringLiteral(" "));
    }

    // Keys the input method takes reach the drill as input-method events:
    // the first one shows the hints, and the committed character is judged.
    void sub2InputMethod()
    {
        useWorkbook("vocab_cyz", "cyz.xls");
        Sub2& sub2 = forms->sub2();
        DrillWindow& w = open(sub2);
        sub2.Timer1_Timer();
        QInputMethodEvent compose(QStringLiteral("的"), {});
        QCoreApplication::sendEvent(w.Text1, &compose);
        QCOMPARE(rowsShown(w), QStringLiteral("1111"));
        sub2.Timer1_Timer();   // nothing committed yet: the empty box stays as it is
        QCOMPARE(sub2.answerOk, qint16(0));
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("的"));
        QCoreApplication::sendEvent(w.Text1, &commit);
        QCOMPARE(w.Text1->text(), QStringLiteral("的"));
        sub2.Timer1_Timer();
        QCOMPARE(sub2.answerOk, qint16(1));
        QCOMPARE(sub2.rightCount, qint64(1));
    }

    // ---- sub4 -------------------------------------------------------------

    void sub4HiddenCode_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("Enter") << true;
        QTest::newRow("right answer") << false;
    }
    // The code and the hint rows stay hidden after an activation; a key
    // shows rows 2 and up only; Enter or a right answer brings the code and row 1.
    void sub4HiddenCode()
    {
        QFETCH(bool, byEnter);
        useWorkbook("vocab_cyc", "cyc.xls");
        Sub4& sub4 = forms->sub4();
        DrillWindow& w = open(sub4);
        QCOMPARE(w.Label1->caption(), QStringLiteral("中华人民共和国"));
        QCOMPARE(w.Label2->caption(), QStringLiteral("KWWL"));
        QCOMPARE(w.Label11->caption(), QString());
        QCOMPARE(w.Text1->maxLength(), 4);
        QVERIFY(!w.Label2->shown());
        QVERIFY(!w.Label5->shown());
        QCOMPARE(rowsShown(w), QStringLiteral("0000"));

        press(sub4, 'K');
        QCOMPARE(rowsShown(w), QStringLiteral("0111"));
        QCOMPARE(w.Label3->caption(), rhyme("K"));
        QCOMPARE(w.Label4->caption(), rhyme("W"));
        QCOMPARE(w.Label14->caption(), rhyme("L"));
        QVERIFY(!w.Label2->shown());
        QVERIFY(!w.Label5->shown());

        if (byEnter) {
            random.script({pick(0, 6)});
            press(sub4, 13);
        } else {
            // The seven-character word cannot be typed whole; a shorter one on show can.
            random.script({pick(1, 6)});
            press(sub4, 13);
            press(sub4, 'A');
            random.script({pick(0, 6)});
            typeItem(sub4);
            QCOMPARE(sub4.answerOk, qint16(1));
        }
        QCOMPARE(w.Label1->caption(), QStringLiteral("中国"));
        QVERIFY(w.Label2->shown());
        QVERIFY(w.Label5->shown());
        QCOMPARE(rowsShown(w), QStringLiteral("1111"));
        QCOMPARE(w.Label3->caption(), rhyme("K"));
        QCOMPARE(w.Label4->caption(), rhyme("H"));
    }

    void sub4Speed_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("tick");
        QTest::addColumn<qint64>("characters");
        QTest::addColumn<QString>("speed");
        QTest::newRow("two characters at tick 20") << 0 << "中国" << 20 << qint64(2) << "60";
        QTest::newRow("three characters at tick 5") << 2 << "共产党" << 5 << qint64(3) << "360";
        QTest::newRow("trailing blank") << 3 << "大家" << 20 << qint64(2) << "60";
        QTest::newRow("empty word") << 4 << "" << 7 << qint64(0) << "0";
    }
    // The speed counts the characters typed right, over ticks of 100 ms.
    void sub4Speed()
    {
        QFETCH(int, slot);
        QFETCH(QString, typed);
        QFETCH(int, tick);
        QFETCH(qint64, characters);
        QFETCH(QString, speed);
        useWorkbook("vocab_cyc", "cyc.xls");
        Sub4& sub4 = forms->sub4();
        DrillWindow& w = open(sub4);
        random.script({pick(slot, 6)});
        press(sub4, 13);
        for (int t = 1; t < tick; ++t) {
            w.Text1->setCaption(QStringLiteral("中"));   // a partial word, wiped at every tick
            sub4.Timer1_Timer();
            QCOMPARE(sub4.answerOk, qint16(0));
            QCOMPARE(w.Text1->text(), QString());
        }
        w.Text1->setCaption(typed);
        random.script({pick(1, 6)});
        sub4.Timer1_Timer();
        QCOMPARE(sub4.answerOk, qint16(1));
        QCOMPARE(sub4.tickCount, qint64(tick));
        QCOMPARE(sub4.rightCount, characters);
        QCOMPARE(w.Label11->caption(), speed);
        QCOMPARE(w.Label1->caption(), QStringLiteral("我们"));
    }

    // A word the input method commits whole is accepted at the next tick,
    // and the characters of every right word add up.
    void sub4CommittedWords()
    {
        useWorkbook("vocab_cyc", "cyc.xls");
        Sub4& sub4 = forms->sub4();
        DrillWindow& w = open(sub4);
        random.script({pick(0, 6)});
        press(sub4, 13);
        for (int t = 1; t < 20; ++t)
            sub4.Timer1_Timer();
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("中国"));
        QCoreApplication::sendEvent(w.Text1, &commit);
        random.script({pick(2, 6)});
        sub4.Timer1_Timer();
        QCOMPARE(w.Label11->caption(), QStringLiteral("60"));
        for (int t = 21; t < 40; ++t)
            sub4.Timer1_Timer();
        QInputMethodEvent commit2;
        commit2.setCommitString(QStringLiteral("共产党"));
        QCoreApplication::sendEvent(w.Text1, &commit2);
        sub4.Timer1_Timer();
        QCOMPARE(sub4.rightCount, qint64(5));
        QCOMPARE(w.Label11->caption(), QStringLiteral("75"));   // 5 × 60 ÷ 4 s
    }

    // Enter clamps the pool too: a sheet of 1001 rows shrinks at the first Enter.
    void sub4EnterClamps()
    {
        useWorkbook("vocab_cyz_1001", "cyc.xls");
        Sub4& sub4 = forms->sub4();
        DrillWindow& w = open(sub4);
        QCOMPARE(sub4.itemCount, qint64(1001));
        random.script({0.5f, pick(499, 500)});
        press(sub4, 13);
        QCOMPARE(sub4.itemCount, qint64(500));
        QCOMPARE(w.Label1->caption(), row(commonRows, 500));
    }

    // ---- sub12 ------------------------------------------------------------

    // Every activation shows slot 22 with the hints of Y, T, Y, H, whatever its code.
    void sub12FirstItem()
    {
        useWorkbook("vocab_spz", "spz.xls");
        Sub12& sub12 = forms->sub12();
        DrillWindow& w = open(sub12);
        QCOMPARE(sub12.itemCount, qint64(25));
        QCOMPARE(w.Label1->caption(), QStringLiteral("亓"));
        QCOMPARE(w.Label2->caption(), QStringLiteral("KQ"));
        QVERIFY(w.Label2->shown());
        QVERIFY(w.Label5->shown());
        QCOMPARE(rowsShown(w), QStringLiteral("1111"));
        QCOMPARE(w.Label3->caption(), rhyme("Y"));
        QCOMPARE(w.Label4->caption(), QStringLiteral("禾竹一撇双人立。\n反文条头共三一。"));
        QCOMPARE(w.Label9->caption(), rhyme("Y"));
        QCOMPARE(w.Label14->caption(), rhyme("H"));

        // A key puts the code's rhymes into rows 1 and 2; rows 3 and 4 keep theirs.
        press(sub12, 'K');
        QCOMPARE(w.Label3->caption(), rhyme("K"));
        QCOMPARE(w.Label4->caption(), rhyme("Q"));
        QCOMPARE(w.Label9->caption(), rhyme("Y"));
        QCOMPARE(w.Label14->caption(), rhyme("H"));
        QCOMPARE(rowsShown(w), QStringLiteral("1111"));

        // A second activation shows slot 22 and the fixed hints again.
        random.script({pick(0, 25)});
        press(sub12, 13);
        QCOMPARE(w.Label1->caption(), row(rareRows, 1));
        reactivate(sub12);
        QCOMPARE(sub12.itemCount, qint64(25));
        QCOMPARE(w.Label1->caption(), QStringLiteral("亓"));
        QCOMPARE(w.Label4->caption(), rhyme("T"));
        QCOMPARE(rowsShown(w), QStringLiteral("1111"));
    }

    // Fewer than 23 rows: slot 22 is empty, and the emptied box types it.
    void sub12FewerThan23Rows()
    {
        useWorkbook("vocab_spz_short", "spz.xls");
        Sub12& sub12 = forms->sub12();
        DrillWindow& w = open(sub12);
        QCOMPARE(sub12.itemCount, qint64(5));
        QCOMPARE(w.Label1->caption(), QString());
        QCOMPARE(w.Label2->caption(), QString());
        QCOMPARE(w.Label3->caption(), rhyme("Y"));
        sub12.Timer1_Timer();
        QCOMPARE(sub12.answerOk, qint16(0));
        random.script({pick(3, 5)});
        sub12.Timer1_Timer();
        QCOMPARE(sub12.answerOk, qint16(1));
        QCOMPARE(w.Label11->caption(), QStringLiteral("0"));
        QCOMPARE(sub12.rightCount, qint64(1));
        QCOMPARE(w.Label1->caption(), row(rareRows, 4));
        QCOMPARE(rowsShown(w), QStringLiteral("1100"));
    }

    void sub12EnterKeepsRhymes_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("rows");
        QTest::newRow("empty code") << 23 << "1000";
        QTest::newRow("first letter without a rhyme") << 24 << "1110";
    }
    // Enter's own reset leaves every rhyme caption in place: row 1 keeps the
    // old rhyme when the new code gives none.
    void sub12EnterKeepsRhymes()
    {
        QFETCH(int, slot);
        QFETCH(QString, rows);
        useWorkbook("vocab_spz", "spz.xls");
        Sub12& sub12 = forms->sub12();
        DrillWindow& w = open(sub12);
        random.script({pick(22, 25)});
        press(sub12, 13);
        QCOMPARE(w.Label3->caption(), rhyme("K"));
        random.script({pick(slot, 25)});
        press(sub12, 13);
        QCOMPARE(w.Label2->caption(), sub12.itemKey(slot));
        QCOMPARE(rowsShown(w), rows);
        QCOMPARE(w.Label3->caption(), rhyme("K"));
        QCOMPARE(w.Label4->caption(), rhyme("Q"));
    }

    // The count of right answers and its speed go past 16 bits: 547 × 60,
    // then 32,767 answers.
    void sub12Answer548()
    {
        useWorkbook("vocab_spz", "spz.xls");
        Sub12& sub12 = forms->sub12();
        DrillWindow& w = open(sub12);
        for (int answer = 1; answer <= 548; ++answer) {
            random.script({pick(answer % 23, 25)});
            typeItem(sub12);
            QCOMPARE(sub12.answerOk, qint16(1));
        }
        QCOMPARE(sub12.rightCount, qint64(548));
        QCOMPARE(sub12.tickCount, qint64(548));
        QCOMPARE(w.Label11->caption(), QStringLiteral("5989"));   // 32820 ÷ 5.48

        // And past 32,767 right answers the count goes on.
        for (int answer = 549; answer <= 32768; ++answer)
            typeItem(sub12);
        QCOMPARE(sub12.rightCount, qint64(32768));
        QCOMPARE(w.Label11->caption(), QStringLiteral("5999"));   // 32767 × 60 ÷ 327.68
        typeItem(sub12);
        QCOMPARE(sub12.rightCount, qint64(32769));
    }

    // The shipped sheets fit their drills' loads and clamps: at every visit
    // the draws after right answers range over the whole sheet. The script
    // sweeps the draw over every slot once a visit; a clamp cutting the pool
    // would take one of its numbers and leave the draws a part of the sheet.
    void shippedSheetsDrawnWhole_data()
    {
        QTest::addColumn<QString>("drill");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("returnItem");
        QTest::newRow("sub2 cyz.xls") << QStringLiteral("sub2") << 1000 << QStringLiteral("menu2");
        QTest::newRow("sub4 cyc.xls") << QStringLiteral("sub4") << 1000 << QStringLiteral("men4");
        QTest::newRow("sub12 spz.xls") << QStringLiteral("sub12") << 501 << QStringLiteral("menu2");
    }
    void shippedSheetsDrawnWhole()
    {
        QFETCH(QString, drill);
        QFETCH(int, rows);
        QFETCH(QString, returnItem);
        std::vector<float> everySlot;
        for (int slot = 0; slot < rows; ++slot)
            everySlot.push_back(pick(slot, rows));
        forms = std::make_unique<Registry>(QStringLiteral(QHJX_DATA_DIR), sweep);
        forms->onReport = [](const QString& message) { QFAIL(qPrintable(message)); };
        DrillForm& form = drill == u"sub2" ? static_cast<DrillForm&>(forms->sub2())
                        : drill == u"sub4" ? static_cast<DrillForm&>(forms->sub4())
                                           : static_cast<DrillForm&>(forms->sub12());
        for (int visit = 1; visit <= 3; ++visit) {
            sweep.script(everySlot);
            DrillWindow& w = open(form);
            QCOMPARE(form.itemCount, qint64(rows));
            QSet<QString> drawn;
            for (int answer = 0; answer < rows; ++answer) {
                typeItem(form);
                QCOMPARE(form.itemCount, qint64(rows));
                drawn.insert(w.Label1->caption());
            }
            QCOMPARE(drawn.size(), rows);
            choose(form, qPrintable(returnItem));
            QCOMPARE(form.itemCount, qint64(0));   // the next visit loads the sheet afresh
        }
    }

    // A sheet of 502 rows fills every slot and is clamped at once, at the activation.
    void sub12ClampAtActivation()
    {
        useWorkbook("vocab_spz_502", "spz.xls");
        random.script({0.5f});
        Sub12& sub12 = forms->sub12();
        DrillWindow& w = open(sub12);
        QCOMPARE(sub12.itemChar(501), row(rareRows, 502));
        QCOMPARE(sub12.itemCount, qint64(250));
        QCOMPARE(w.Label1->caption(), row(rareRows, 23));

        // Enter draws without a clamp; a right answer clamps only above 501.
        random.script({pick(249, 250)});
        press(sub12, 13);
        QCOMPARE(w.Label1->caption(), row(rareRows, 250));
        random.script({pick(9, 250)});
        typeItem(sub12);
        QCOMPARE(sub12.itemCount, qint64(250));
        QCOMPARE(w.Label1->caption(), row(rareRows, 10));

        choose(sub12, "menu2");
        QVERIFY(!sub12.isLoaded());
        QCOMPARE(sub12.itemCount, qint64(0));
        random.script({0.1f});
        open(sub12);
        QCOMPARE(sub12.itemCount, qint64(50));
    }
};

QTEST_MAIN(VocabTest)
#include "tst_vocab.moc"
