// The key-name-character drill typed through a real Wubi 86 input method:
// its window built by the registry over a workbook of two rows, 王 (GGGG, five
// candidates: needs a space) and 目 (HHHH, one candidate: commits at its fourth
// key), with the draws scripted.
//
// codesWithoutAPause runs under each setting of the input method a learner
// may have (ime_session.py --ime):
//
//   ibus               wubi-jidian86 with auto-commit on: a code with one
//                      candidate commits at its fourth key, and the key after
//                      a full code commits its first candidate; every
//                      character arrives by itself.
//   ibus-noautocommit  the same table as it ships, auto-commit off: a full
//                      code stays in the composition and the next code is
//                      added to it, until the space commits both as one text;
//                      the one-character answer box keeps the first only.
//   fcitx5             its Wubi table (wbx) as it ships: a code with one
//                      candidate commits at its fourth key; one with more
//                      (fghg: 士 and 埡) is committed by the next key, the
//                      first of the next code.
//
// Where the setting loses answers the count is an expected failure, with the
// reason.

#include "drill_support.h"
#include "drills/codes/sub9.h"
#include "ime_driver.h"
#include "shell/registry.h"

#include <QTest>

#include <memory>

using namespace qhjx;
using namespace qhjx::e2e;

namespace {
const QString wang = QStringLiteral("王");
const QString mu = QStringLiteral("目");
const QString rhymeG = QStringLiteral("王旁青头戋(兼)五一。");
const QString rhymeH = QStringLiteral("目具上止卜虎皮。");
} // namespace

class Sub9E2E : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    ScriptedRandom random{ScriptedRandom::WhenOut::Zero};
    std::unique_ptr<Registry> forms;
    std::unique_ptr<ImeRecorder> ime;

    Sub9& drill() { return forms->sub9(); }
    DrillWindow& w() { return *drill().ui; }

private slots:
    void initTestCase()
    {
        const QString missing = missingSession();
        if (!missing.isEmpty())
            QFAIL(qPrintable(missing));
        QVERIFY(installWorkbook(dir, "jmz_wang_mu", "jmz.xls"));
    }
    // Opens the drill as the main menu does, and waits for its activation:
    // both rows are read, the last one read (目) is on show without hints.
    void init()
    {
        random.script({});
        forms = std::make_unique<Registry>(dir.path(), random);
        drill().show();
        QVERIFY(drill().ui);
        QVERIFY(focusWindow(drill().window(), w().Text1));
        QTRY_COMPARE_WITH_TIMEOUT(drill().itemCount, 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(w().Text1->text(), QString(), 1000);   // the design blank, wiped
        QCOMPARE(w().Label1->caption(), mu);
        QCOMPARE(w().Label2->caption(), QStringLiteral("HHHH"));
        QCOMPARE(shownRows(w()), QString());
        ime = std::make_unique<ImeRecorder>(w().Text1);
    }
    void cleanup()
    {
        if (ime)
            QVERIFY(cancelComposition(*ime));
        ime.reset();
        forms.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The first key of the code shows the hint rows while the character is
    // still being composed; its fourth key commits 目, which is counted, and
    // the drawn item (王) comes with all four of its rows.
    void firstComposingKeyShowsTheHintRows()
    {
        QVERIFY(typeKeys(QStringLiteral("h")));
        QTRY_COMPARE_WITH_TIMEOUT(shownRows(w()), QStringLiteral("1234"), 5000);
        QCOMPARE(shownRhymes(w()), QStringList(4, rhymeH));
        QCOMPARE(w().Text1->text(), QString());
        QCOMPARE(drill().rightCount, 0);

        random.script({0.0f});   // the next item: slot 0, 王
        QVERIFY(typeKeys(QStringLiteral("hhh")));
        QTRY_COMPARE_WITH_TIMEOUT(drill().rightCount, 1, 5000);
        QCOMPARE(ime->commits, QStringList{mu});
        QCOMPARE(w().Label11->caption(), QStringLiteral("0"));   // the speed before this answer
        QCOMPARE(w().Label1->caption(), wang);
        QCOMPARE(w().Label2->caption(), QStringLiteral("GGGG"));
        QCOMPARE(shownRows(w()), QStringLiteral("1234"));
        QCOMPARE(shownRhymes(w()), QStringList(4, rhymeG));
        QCOMPARE(w().Text1->text(), QString());
    }

    // Two right answers, the second with a space to pick 王 from its five
    // candidates: the second shows the speed of the first, from the ticks
    // counted up to it.
    void rightCharactersAreCountedWithTheirSpeed()
    {
        random.script({0.0f, 0.5f});   // 王 after 目, then 目 after 王
        QVERIFY(typeKeys(QStringLiteral("hhhh")));
        QTRY_COMPARE_WITH_TIMEOUT(drill().rightCount, 1, 5000);
        QCOMPARE(w().Label1->caption(), wang);

        const qint64 ticksBefore = drill().tickCount;
        QVERIFY(typeKeys(QStringLiteral("gggg")));
        QCOMPARE(drill().rightCount, 1);   // composed, not yet chosen
        QVERIFY(pressKey(QStringLiteral("space")));
        QTRY_COMPARE_WITH_TIMEOUT(drill().rightCount, 2, 5000);
        const qint64 ticksAfter = drill().tickCount;
        QCOMPARE(ime->commits, (QStringList{mu, wang}));
        // Shown at some tick between the two readings: 1 × 60 ÷ (ticks × 0.01).
        QVERIFY2(speedShownBetween(w().Label11->caption(), 1, ticksBefore, ticksAfter, 0.01),
                 qPrintable(QStringLiteral("speed %1, ticks %2 to %3")
                                .arg(w().Label11->caption()).arg(ticksBefore).arg(ticksAfter)));
        QCOMPARE(w().Label1->caption(), mu);
        QCOMPARE(w().Label2->caption(), QStringLiteral("HHHH"));
        QCOMPARE(shownRows(w()), QStringLiteral("1234"));
        QCOMPARE(shownRhymes(w()), QStringList(4, rhymeH));
    }

    // A wrong character (三, dggg) is wiped at the next tick and nothing is
    // counted; the right code typed after it composes whole and counts.
    void wrongCharacterIsWipedAndTheNextCodeComposes()
    {
        const QString san = QStringLiteral("三");
        QVERIFY(typeKeys(QStringLiteral("dggg")));
        QTRY_COMPARE_WITH_TIMEOUT(ime->texts, (QStringList{san, QString()}), 5000);
        QCOMPARE(drill().rightCount, 0);
        QCOMPARE(w().Label1->caption(), mu);

        QVERIFY(typeKeys(QStringLiteral("hhhh")));
        QTRY_COMPARE_WITH_TIMEOUT(drill().rightCount, 1, 5000);
        QCOMPARE(ime->commits, (QStringList{san, mu}));
        QCOMPARE(ime->texts, (QStringList{san, QString(), mu, QString()}));
    }

    void codesWithoutAPause_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("characters");   // what the codes stand for, in order
        QTest::addColumn<int>("right");                // how many of them the drill wants
        QTest::newRow("a wrong code, then the right one")
            << QStringLiteral("fghghhhh") << QStringList{QStringLiteral("士"), mu} << 1;
        QTest::newRow("two right codes")
            << QStringLiteral("hhhhgggg") << QStringList{mu, wang} << 2;
    }
    // Codes one after the other, 80 ms from key to key, and a space at the
    // end if a code is still shown composed: the wrong character is wiped at
    // the tick after it arrives, every right one is counted (目 is on show,
    // 王 drawn after it).
    void codesWithoutAPause()
    {
        QFETCH(QString, keys);
        QFETCH(QStringList, characters);
        QFETCH(int, right);
        QVERIFY(typeKeys(keys));
        QVERIFY(commitWhatIsLeft(*ime, int(keys.size())));
        QTRY_COMPARE_WITH_TIMEOUT(ime->commits.join(QString()), characters.join(QString()), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(w().Text1->text(), QString(), 1000);
        if (imeSetting() == QLatin1String("ibus-noautocommit")) {
            QCOMPARE(ime->commits, QStringList{characters.join(QString())});
            QEXPECT_FAIL("", "with auto-commit off both codes come as one text, of which the "
                             "one-character answer box keeps the first character only",
                         Abort);
        } else {
            QCOMPARE(ime->commits, characters);
        }
        QCOMPARE(drill().rightCount, right);
    }

    // With nothing composed, Enter passes the input method by and reaches
    // the box as a key (13): it skips to a drawn item (王) with its hint
    // rows, and counts nothing.
    void enterWithNothingComposedSkips()
    {
        random.script({0.0f});
        QVERIFY(pressKey(QStringLiteral("Return")));
        QTRY_COMPARE_WITH_TIMEOUT(w().Label1->caption(), wang, 5000);
        QCOMPARE(w().Label2->caption(), QStringLiteral("GGGG"));
        QCOMPARE(shownRows(w()), QStringLiteral("1234"));
        QCOMPARE(shownRhymes(w()), QStringList(4, rhymeG));
        QCOMPARE(drill().rightCount, 0);
        QCOMPARE(w().Label11->caption(), QStringLiteral("0"));
        QCOMPARE(ime->commits, QStringList());
    }
};

QTEST_MAIN(Sub9E2E)
#include "e2e_sub9.moc"
