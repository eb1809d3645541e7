// Codes typed one after the other without a pause, under each setting of the
// input method a learner may have (ime_session.py --ime):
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
//                      (fghg: 士 and 埡) is committed by the next key, in the
//                      same event that starts the next code.
//
// The drill is the key-name characters' over 王 (GGGG, five candidates) and
// 目 (HHHH, one), with 目 on show and 王 drawn after it. Where the setting
// loses answers the count is an expected failure, with the reason.

#include "drill_support.h"
#include "drills/codes/sub9.h"
#include "ime_driver.h"
#include "shell/registry.h"

#include <QTest>

#include <memory>

using namespace qhjx;
using namespace qhjx::e2e;

class SettingsE2E : public QObject {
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
    void init()
    {
        random.script({0.0f});   // after 目: slot 0, 王
        forms = std::make_unique<Registry>(dir.path(), random);
        drill().show();
        QVERIFY(drill().ui);
        QVERIFY(focusWindow(drill().window(), w().Text1));
        QTRY_COMPARE_WITH_TIMEOUT(drill().itemCount, 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(w().Text1->text(), QString(), 1000);
        QCOMPARE(w().Label1->caption(), QStringLiteral("目"));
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

    void codesWithoutAPause_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("characters");   // what the codes stand for, in order
        QTest::addColumn<int>("right");                // how many of them the drill wants
        QTest::newRow("a wrong code, then the right one")
            << QStringLiteral("fghghhhh") << QStringList{QStringLiteral("士"), QStringLiteral("目")} << 1;
        QTest::newRow("two right codes")
            << QStringLiteral("hhhhgggg") << QStringList{QStringLiteral("目"), QStringLiteral("王")} << 2;
    }
    // The keys 80 ms apart, and a space at the end if a code is still shown
    // composed. The wrong character is wiped at the tick after it arrives;
    // every right one is counted.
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
};

QTEST_MAIN(SettingsE2E)
#include "e2e_settings.moc"
