// The typing test typed through a real Wubi 86 input method, over the texts
// of tests/e2e/fixtures/typing (code page 936): 1.txt is 中国人民 and a line
// break, 2.txt is 人中.

#include "ime_driver.h"
#include "shell/registry.h"
#include "typing_test/form1.h"
#include "typing_test/text_area.h"

#include "drills/engine/random.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace qhjx;
using namespace qhjx::e2e;

class Form1E2E : public QObject {
    Q_OBJECT

    ClockRandom random;
    std::unique_ptr<Registry> forms;
    std::unique_ptr<ImeRecorder> ime;

    Form1& test() { return forms->form1(); }
    Form1Window& w() { return *test().ui; }

    // "开始测试", pressed as often as given: the n-th press reads n.txt.
    void startTest(int presses = 1)
    {
        for (int i = 0; i < presses; ++i)
            w().Command1->click();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w().Text2), 5000);
        QVERIFY(inputMethodReady(w().Text2));
        ime = std::make_unique<ImeRecorder>(w().Text2);
    }

private slots:
    void initTestCase()
    {
        const QString missing = missingSession();
        if (!missing.isEmpty())
            QFAIL(qPrintable(missing));
    }
    void init()
    {
        forms = std::make_unique<Registry>(QStringLiteral(QHJX_SOURCE_DIR "/tests/e2e/fixtures/typing"), random);
        test().show();
        QVERIFY(test().ui);
        QVERIFY(focusWindow(test().window(), w().Command1));
    }
    void cleanup()
    {
        if (ime)
            QVERIFY(cancelComposition(*ime));
        ime.reset();
        forms.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A line of four characters, typed as a word, two one-key codes and
    // Enter for the line break (CR LF, two characters): the accuracy stays
    // "0%" while the text is short and shows 100% by itself at its full
    // length.
    void lineTypedThroughTheInputMethodIsAllRight()
    {
        startTest();
        QCOMPARE(w().Text1->text(), QStringLiteral("中国人民\r\n"));
        QCOMPARE(test().sourceLength, 6);

        QVERIFY(typeKeys(QStringLiteral("khlg")));
        QVERIFY(pressKey(QStringLiteral("space")));
        QVERIFY(typeKeys(QStringLiteral("w")));
        QVERIFY(pressKey(QStringLiteral("space")));
        QVERIFY(typeKeys(QStringLiteral("n")));
        QVERIFY(pressKey(QStringLiteral("space")));
        QTRY_COMPARE_WITH_TIMEOUT(w().Text2->text(), QStringLiteral("中国人民"), 5000);
        QCOMPARE(ime->commits, (QStringList{QStringLiteral("中国"), QStringLiteral("人"), QStringLiteral("民")}));
        QCOMPARE(w().Label5->caption(), QStringLiteral("0%"));

        QVERIFY(pressKey(QStringLiteral("Return")));
        QTRY_COMPARE_WITH_TIMEOUT(w().Label5->caption(), QStringLiteral(" 100%"), 5000);
        QCOMPARE(w().Text2->text(), w().Text1->text());
        QCOMPARE(test().matchCount, 6);
    }

    // A word committed where only its first character fits is cut to it:
    // 人 and then 中国 into a box of two characters give 人中, all right.
    void wordCommittedAtTheEndIsCutToFit()
    {
        startTest(2);
        QCOMPARE(w().Text1->text(), QStringLiteral("人中"));
        QCOMPARE(w().Text2->maxLength(), 2);

        QVERIFY(typeKeys(QStringLiteral("w")));
        QVERIFY(pressKey(QStringLiteral("space")));
        QVERIFY(typeKeys(QStringLiteral("khlg")));
        QVERIFY(pressKey(QStringLiteral("space")));
        QTRY_COMPARE_WITH_TIMEOUT(w().Label5->caption(), QStringLiteral(" 100%"), 5000);
        QCOMPARE(ime->commits, (QStringList{QStringLiteral("人"), QStringLiteral("中国")}));
        QCOMPARE(w().Text2->text(), QStringLiteral("人中"));
    }
};

QTEST_MAIN(Form1E2E)
#include "e2e_form1.moc"
