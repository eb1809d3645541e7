// The second-level short-code drill typed through a real Wubi 86 input
// method: a two-letter code and a space, over a workbook of two rows, 二 (FG)
// and 天 (GD). The drill draws at every tick, so the scripted generator is set
// to the slot wanted next.

#include "drill_support.h"
#include "drills/codes/sub13.h"
#include "ime_driver.h"
#include "shell/registry.h"

#include <QTest>

#include <memory>

using namespace qhjx;
using namespace qhjx::e2e;

namespace {
const QString er = QStringLiteral("二");
const QString tian = QStringLiteral("天");
} // namespace

class Sub13E2E : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    ScriptedRandom random;
    std::unique_ptr<Registry> forms;
    std::unique_ptr<ImeRecorder> ime;

    Sub13& drill() { return forms->sub13(); }
    DrillWindow& w() { return *drill().ui; }

private slots:
    void initTestCase()
    {
        const QString missing = missingSession();
        if (!missing.isEmpty())
            QFAIL(qPrintable(missing));
        QVERIFY(installWorkbook(dir, "erjjm_er_tian", "erjjm.xls"));
    }
    // Opens the drill; its activation puts the drawn item (slot 0, 二) into
    // the answer box as well, so that the first tick counts it by itself and
    // shows the next draw (slot 0 again) with its hint rows.
    void init()
    {
        random.script({});
        forms = std::make_unique<Registry>(dir.path(), random);
        drill().show();
        QVERIFY(drill().ui);
        QVERIFY(focusWindow(drill().window(), w().Text1));
        QTRY_COMPARE_WITH_TIMEOUT(drill().rightCount, 1, 5000);
        QCOMPARE(drill().itemCount, 2);
        QCOMPARE(w().Label11->caption(), QStringLiteral("0"));
        QCOMPARE(w().Label1->caption(), er);
        QCOMPARE(w().Label2->caption(), QStringLiteral("FG"));
        QCOMPARE(shownRows(w()), QStringLiteral("12"));
        QCOMPARE(w().Text1->text(), QString());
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

    // fg composes 二 over many ticks, the space commits it; it is counted
    // with the speed of the answer before it, and the next item (天) comes
    // with its two hint rows.
    void twoLetterCodeAndSpace()
    {
        const qint64 ticksBefore = drill().tickCount;
        QVERIFY(typeKeys(QStringLiteral("fg")));
        QTRY_VERIFY_WITH_TIMEOUT(!ime->preedits.isEmpty(), 5000);
        QCOMPARE(drill().rightCount, 1);
        QCOMPARE(w().Text1->text(), QString());
        QCOMPARE(shownRows(w()), QStringLiteral("12"));

        random.script({0.5f});   // from now on every draw is slot 1, 天
        QVERIFY(pressKey(QStringLiteral("space")));
        QTRY_COMPARE_WITH_TIMEOUT(drill().rightCount, 2, 5000);
        const qint64 ticksAfter = drill().tickCount;
        QCOMPARE(ime->commits, QStringList{er});
        QVERIFY2(speedShownBetween(w().Label11->caption(), 1, ticksBefore, ticksAfter, 0.01),
                 qPrintable(QStringLiteral("speed %1, ticks %2 to %3")
                                .arg(w().Label11->caption()).arg(ticksBefore).arg(ticksAfter)));
        QCOMPARE(w().Label1->caption(), tian);
        QCOMPARE(w().Label2->caption(), QStringLiteral("GD"));
        QCOMPARE(shownRows(w()), QStringLiteral("12"));
        QCOMPARE(shownRhymes(w()), rhymesOf(QStringLiteral("GD")));
        QCOMPARE(w().Text1->text(), QString());
    }

    // The code of the other item (gd: 天) is wiped and not counted; the right
    // code typed after it still composes under the poll and counts.
    void wrongTwoLetterCodeIsWiped()
    {
        QVERIFY(typeKeys(QStringLiteral("gd")));
        QVERIFY(pressKey(QStringLiteral("space")));
        QTRY_COMPARE_WITH_TIMEOUT(ime->texts, (QStringList{tian, QString()}), 5000);
        QCOMPARE(drill().rightCount, 1);
        QCOMPARE(w().Label1->caption(), er);

        QVERIFY(typeKeys(QStringLiteral("fg")));
        QVERIFY(pressKey(QStringLiteral("space")));
        QTRY_COMPARE_WITH_TIMEOUT(drill().rightCount, 2, 5000);
        QCOMPARE(ime->commits, (QStringList{tian, er}));
    }
};

QTEST_MAIN(Sub13E2E)
#include "e2e_sub13.moc"
