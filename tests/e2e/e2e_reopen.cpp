// A drill opened again from the main menu takes the code typed the moment
// its window is on screen: the learner does not wait for the input method,
// and the test does not focus anything itself (the window manager of the
// session gives the focus, as on a desktop). The key-name-character drill,
// over a workbook of two rows, 王 and 目; every draw is 目 (HHHH, one
// candidate in both frameworks' tables: it commits at its fourth key).

#include "drill_support.h"
#include "drills/codes/sub9.h"
#include "ime_driver.h"
#include "shell/registry.h"
#include "shell/tot1.h"

#include <QAction>
#include <QTest>

#include <memory>

using namespace qhjx;
using namespace qhjx::e2e;

namespace {
const QString mu = QStringLiteral("目");
} // namespace

class ReopenE2E : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    ScriptedRandom random;
    std::unique_ptr<Registry> forms;

    Sub9& drill() { return forms->sub9(); }

    void choose(Form& form, const char* item)
    {
        auto* action = form.window()->findChild<QAction*>(QLatin1String(item));
        QVERIFY2(action, item);
        action->trigger();
    }

    // "键名字" from the main menu; then, once the window is mapped, either at
    // once or once the input method is ready for the box, 目's code. The
    // drill counts it whole, with nothing else reaching the box.
    void visit(int n, bool atOnce)
    {
        choose(forms->tot1(), "JMZ");
        QVERIFY(QTest::qWaitForWindowExposed(drill().window(), 5000));
        ImeRecorder ime(drill().ui->Text1);
        if (!atOnce) {
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(drill().ui->Text1), 5000);
            QVERIFY(inputMethodReady(drill().ui->Text1));
            QTRY_COMPARE_WITH_TIMEOUT(drill().ui->Text1->text(), QString(), 1000);   // the design blank, wiped
            ime.clear();
        }
        QCOMPARE(drill().ui->Label1->caption(), mu);
        QVERIFY(typeKeys(QStringLiteral("hhhh")));
        QVERIFY(commitWhatIsLeft(ime, 4));
        static_cast<void>(QTest::qWaitFor([&] { return drill().rightCount > 0; }, 5000));
        QVERIFY2(drill().rightCount == 1 && ime.commits == QStringList{mu}
                     && ime.texts == (QStringList{mu, QString()}),
                 qPrintable(QStringLiteral("opening %1: %2 counted, %3").arg(n).arg(drill().rightCount).arg(ime.log())));
        QVERIFY(cancelComposition(ime));
        choose(drill(), "menu2");
        QTRY_VERIFY_WITH_TIMEOUT(forms->tot1().window()->isActiveWindow(), 5000);
    }

private slots:
    void initTestCase()
    {
        const QString missing = missingSession();
        if (!missing.isEmpty())
            QFAIL(qPrintable(missing));
        QVERIFY(installWorkbook(dir, "jmz_wang_mu", "jmz.xls"));
        // The windows that "键名字" loads hidden, over the smallest sheets.
        for (const char* name : {"kj", "cyz", "cyc"})
            QVERIFY(QFile::copy(QStringLiteral(QHJX_FIXTURE_DIR "/min_%1.xls").arg(QLatin1String(name)),
                                dir.filePath(QStringLiteral("%1.xls").arg(QLatin1String(name)))));
    }
    void init()
    {
        random.script({0.75f});   // slot 1 of the two: 目
        forms = std::make_unique<Registry>(dir.path(), random);
        forms->onEnd = [] {};
        forms->tot1().show();
        QVERIFY(QTest::qWaitForWindowExposed(forms->tot1().window(), 5000));
        QTRY_VERIFY_WITH_TIMEOUT(forms->tot1().window()->isActiveWindow(), 5000);
    }
    void cleanup()
    {
        forms.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The first opening makes the window's input context, as in any
    // program; the code is typed once the input method is ready for it.
    // The second and third openings find the drill as it was left, its
    // input context with it, and the code typed at once arrives whole.
    void codeTypedAtOnceOnReopening()
    {
        visit(1, false);
        if (QTest::currentTestFailed())
            return;
        for (int n = 2; n <= 3; ++n) {
            visit(n, true);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_MAIN(ReopenE2E)
#include "e2e_reopen.moc"
