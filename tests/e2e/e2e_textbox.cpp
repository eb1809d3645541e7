// The answer box under a real Wubi 86 input method: what it reports while a
// character is composed, and which writes leave a composition alone.

#include "ime_driver.h"
#include "shell/ui.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace qhjx;
using namespace qhjx::e2e;

class TextBoxE2E : public QObject {
    Q_OBJECT

    std::unique_ptr<ui::FormWindow> window;
    ui::TextBox* box = nullptr;
    std::unique_ptr<ImeRecorder> ime;

    // Every 10 ms, as a drill's poll does: anything but `right` is emptied,
    // through `wipe`.
    void pollWith(QTimer& timer, const QString& right, std::function<void()> wipe)
    {
        timer.setInterval(10);
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, box, [this, right, wipe] {
            if (box->text() != right)
                wipe();
        });
        timer.start();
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
        window = std::make_unique<ui::FormWindow>(QStringLiteral("e2e"), QStringLiteral("e2e"), ui::lightGreen);
        box = new ui::TextBox(window->area(), QStringLiteral("Text1"), QString(), ui::rect(600, 600, 1665, 1740), 72);
        box->setMaxLength(1);
        window->resize(400, 300);
        window->show();
        QVERIFY(focusWindow(window.get(), box));
        ime = std::make_unique<ImeRecorder>(box);
    }
    void cleanup()
    {
        if (ime)
            QVERIFY(cancelComposition(*ime));
        ime.reset();
        window.reset();
    }

    // A code with one candidate (dggg: 三, in both frameworks' tables)
    // commits at its fourth key; the box sees only input-method events, each
    // reported as a key going down with code 229.
    void uniqueCodeCommitsAtItsFourthKey()
    {
        QSignalSpy keyDowns(box, &ui::TextBox::keyDown);
        QVERIFY(typeKeys(QStringLiteral("dggg")));
        QTRY_COMPARE_WITH_TIMEOUT(box->text(), QStringLiteral("三"), 5000);
        QCOMPARE(ime->commits, QStringList{QStringLiteral("三")});
        QVERIFY(!keyDowns.isEmpty());
        for (const QList<QVariant>& args : keyDowns)
            QCOMPARE(args.at(0).toInt(), ui::imeKeyCode);
    }

    // The first key of a code already reaches the box as a key going down,
    // while its text stays empty and the character is still being composed.
    void firstComposingKeyIsAKeyDown()
    {
        QSignalSpy keyDowns(box, &ui::TextBox::keyDown);
        QVERIFY(typeKeys(QStringLiteral("g")));
        QTRY_VERIFY_WITH_TIMEOUT(!keyDowns.isEmpty(), 5000);
        QCOMPARE(keyDowns.first().at(0).toInt(), ui::imeKeyCode);
        QCOMPARE(box->text(), QString());
        QVERIFY2(!ime->preedits.isEmpty(), qPrintable(ime->log()));
        QVERIFY(typeKeys(QStringLiteral("ggg")));
        QVERIFY(pressKey(QStringLiteral("space")));
        QTRY_COMPARE_WITH_TIMEOUT(box->text(), QStringLiteral("王"), 5000);
        QCOMPARE(ime->commits, QStringList{QStringLiteral("王")});
    }

    // A 10 ms poll that empties a wrong character through setCaption leaves
    // the next composition whole: 士 is wiped, then 王 is composed over many
    // ticks and arrives. fghg has one candidate in ibus's table and two in
    // fcitx5's, so 士 comes at the fourth key under ibus and under fcitx5
    // with the fifth, the first of the next code.
    void wipingAWrongCharacterKeepsTheNextComposition()
    {
        QTimer poll;
        pollWith(poll, QStringLiteral("王"), [this] { box->setCaption(QString()); });
        QVERIFY(typeKeys(QStringLiteral("fghggggg")));
        QVERIFY(pressKey(QStringLiteral("space")));
        QTRY_COMPARE_WITH_TIMEOUT(box->text(), QStringLiteral("王"), 5000);
        QCOMPARE(ime->commits, (QStringList{QStringLiteral("士"), QStringLiteral("王")}));
        QCOMPARE(ime->texts, (QStringList{QStringLiteral("士"), QString(), QStringLiteral("王")}));
    }

    // The fault the poll must avoid, and proof that these tests see it:
    // writing the empty text into the empty box at every tick resets the
    // input method, which commits the partial code at the next tick, so
    // gggg arrives in pieces instead of as 王 at the space. Each piece is
    // what a reset commits for the keys since the last one (one a key, unless
    // a tick comes late): ibus-table the first candidate (g 一, gg 五, ggg 王),
    // fcitx5 the letters its preedit shows, which its Qt plugin commits a
    // second time.
    void writingAnEmptyBoxBreaksTheComposition()
    {
        QTimer poll;
        pollWith(poll, QStringLiteral("王"), [this] { box->QLineEdit::setText(QString()); });
        QVERIFY(typeKeys(QStringLiteral("gggg")));
        QVERIFY(pressKey(QStringLiteral("space")));
        // Every key has had its effect once its release has come and no
        // composition is left.
        QTRY_VERIFY2_WITH_TIMEOUT(ime->releases() >= 5 && !ime->composing(), qPrintable(ime->log()), 5000);
        const QStringList pieces = imeSetting() == QLatin1String("fcitx5")
            ? QStringList{QStringLiteral("g"), QStringLiteral("gg"), QStringLiteral("ggg")}
            : QStringList{QStringLiteral("一"), QStringLiteral("五"), QStringLiteral("王")};
        QVERIFY2(ime->commits.size() >= 2, qPrintable(ime->log()));
        for (const QString& commit : std::as_const(ime->commits))
            QVERIFY2(pieces.contains(commit), qPrintable(ime->log()));
    }

    // Typing on without a pause, the fifth key commits the first candidate
    // (王) and starts the next code with itself. Emptying the box of the
    // committed character, as the drills do after every answer, must leave
    // that next code alone: QLineEdit::setText on the focused box would reset
    // the input method, which commits the code's first candidate (h: 上) and
    // loses the learner's next character. A drill whose tick comes after the
    // next code's first key has reached the box (within 100 ms in the
    // common-words drill) would lose it the same way.
    void emptyingTheBoxKeepsTheNextCodeBeingComposed()
    {
        QVERIFY(typeKeys(QStringLiteral("ggggh")));
        QTRY_COMPARE_WITH_TIMEOUT(ime->commits, QStringList{QStringLiteral("王")}, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(ime->composing(), 5000);   // h: 上
        QCOMPARE(box->text(), QStringLiteral("王"));
        box->setCaption(QString());
        QCOMPARE(box->text(), QString());
        QVERIFY(typeKeys(QStringLiteral("hhh")));
        // The next commit: 目 at the fourth h, or what a reset committed.
        QTRY_VERIFY_WITH_TIMEOUT(ime->commits.size() >= 2, 5000);
        QCOMPARE(ime->commits, (QStringList{QStringLiteral("王"), QStringLiteral("目")}));
    }
};

QTEST_MAIN(TextBoxE2E)
#include "e2e_textbox.moc"
