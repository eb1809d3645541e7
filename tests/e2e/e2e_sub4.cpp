// The common-words drill typed through a real Wubi 86 input method: whole
// words committed at once, over a workbook of two rows, 我们 (TRWU, one
// candidate: commits at its fourth key) and 中国 (KHLG, needs a space).

#include "drill_support.h"
#include "drills/vocab/sub4.h"
#include "ime_driver.h"
#include "shell/registry.h"

#include <QTest>

#include <memory>

using namespace qhjx;
using namespace qhjx::e2e;

namespace {
const QString women = QStringLiteral("我们");
const QString zhongguo = QStringLiteral("中国");
} // namespace

class Sub4E2E : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    ScriptedRandom random;
    std::unique_ptr<Registry> forms;
    std::unique_ptr<ImeRecorder> ime;

    Sub4& drill() { return forms->sub4(); }
    DrillWindow& w() { return *drill().ui; }

private slots:
    void initTestCase()
    {
        const QString missing = missingSession();
        if (!missing.isEmpty())
            QFAIL(qPrintable(missing));
        QVERIFY(installWorkbook(dir, "cyc_women_zhongguo", "cyc.xls"));
    }
    // Opens the drill: both rows are read, the last one read (中国) is the
    // word on show, its code and every hint row hidden.
    void init()
    {
        random.script({});
        forms = std::make_unique<Registry>(dir.path(), random);
        drill().show();
        QVERIFY(drill().ui);
        QVERIFY(focusWindow(drill().window(), w().Text1));
        QTRY_COMPARE_WITH_TIMEOUT(drill().itemCount, 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(w().Text1->text(), QString(), 1000);   // the design blank, wiped
        QCOMPARE(w().Label1->caption(), zhongguo);
        QVERIFY(!w().Label2->shown());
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

    // khlg and a space commit 中国 in one piece: two characters counted, and
    // the speed shown at once from them, over ticks of 100 ms. The keys typed
    // before it show hint rows 2 to 4 only (row 1 and the code stay hidden
    // until the first new word). The next word comes with its code and all
    // four rows; typed too, it counts two more.
    void wordCountsItsCharacters()
    {
        const qint64 ticksBefore = drill().tickCount;
        QVERIFY(typeKeys(QStringLiteral("khlg")));
        QTRY_COMPARE_WITH_TIMEOUT(shownRows(w()), QStringLiteral("234"), 5000);
        QVERIFY(!w().Label2->shown());
        QCOMPARE(w().Text1->text(), QString());

        QVERIFY(pressKey(QStringLiteral("space")));   // the next word: slot 0, 我们
        QTRY_COMPARE_WITH_TIMEOUT(drill().rightCount, 2, 5000);
        const qint64 ticksAfter = drill().tickCount;
        QCOMPARE(ime->commits, QStringList{zhongguo});
        // The rate typed: the characters × 60 ÷ (ticks × 0.1 s), at some tick
        // between the two readings.
        QVERIFY2(speedShownBetween(w().Label11->caption(), 2, ticksBefore, ticksAfter, 0.1),
                 qPrintable(QStringLiteral("speed %1, ticks %2 to %3")
                                .arg(w().Label11->caption()).arg(ticksBefore).arg(ticksAfter)));
        QCOMPARE(w().Label1->caption(), women);
        QVERIFY(w().Label2->shown());
        QCOMPARE(w().Label2->caption(), QStringLiteral("TRWU"));
        QCOMPARE(shownRows(w()), QStringLiteral("1234"));
        QCOMPARE(shownRhymes(w()), rhymesOf(QStringLiteral("TRWU")));
        QCOMPARE(w().Text1->text(), QString());

        QVERIFY(typeKeys(QStringLiteral("trwu")));
        QTRY_COMPARE_WITH_TIMEOUT(drill().rightCount, 4, 5000);
        QCOMPARE(ime->commits, (QStringList{zhongguo, women}));
    }

    // Part of the word (中, k and a space) is wiped at the next tick and
    // counts nothing; the whole word typed after it counts two.
    void partOfTheWordIsWiped()
    {
        QVERIFY(typeKeys(QStringLiteral("k")));
        QVERIFY(pressKey(QStringLiteral("space")));
        QTRY_COMPARE_WITH_TIMEOUT(ime->texts, (QStringList{QStringLiteral("中"), QString()}), 5000);
        QCOMPARE(drill().rightCount, 0);

        QVERIFY(typeKeys(QStringLiteral("khlg")));
        QVERIFY(pressKey(QStringLiteral("space")));
        QTRY_COMPARE_WITH_TIMEOUT(drill().rightCount, 2, 5000);
        QCOMPARE(ime->commits, (QStringList{QStringLiteral("中"), zhongguo}));
    }
};

QTEST_MAIN(Sub4E2E)
#include "e2e_sub4.moc"
