// The typing test: the numbered texts, the clock with its live and final
// speed, the accuracy, the counting of line breaks as two characters and the
// length limit of the typing box.

#include "drills/engine/random.h"
#include "shell/registry.h"
#include "shell/tot1.h"
#include "typing_test/cp936.h"
#include "typing_test/form1.h"
#include "typing_test/text_area.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

using namespace qhjx;

namespace {

// Both parts are string literals joined at compile time, so QHJX_SOURCE_DIR has to be defined by
// the build as a quoted path.
const QString fixtures = QStringLiteral(QHJX_SOURCE_DIR "/tests/fixtures/typing");

QString gbkFixture(int n)
{
    QFile file(fixtures + QStringLiteral("/%1.txt").arg(n));
    // A file that cannot be opened yields a marker text instead of an empty string, since an empty
    // string is also what an empty fixture decodes to. A comparison then fails with the cause in
    // view.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing fixture>");
    return decodeCp936(file.readAll());
}

// Plays the part of an input method: `text` is put in as a commit, and `preedit` is the
// composition shown after it in the same event. sendEvent delivers at once, so the box has already
// dealt with it on return.
void commit(QWidget* box, const QString& text, const QString& preedit = {})
{
    QInputMethodEvent event(preedit, {});
    event.setCommitString(text);
    QCoreApplication::sendEvent(box, &event);
}

// Changes the composition on show without committing anything. An empty `preedit` ends the
// composition, which is how a cancelled one is played.
void compose(QWidget* box, const QString& preedit)
{
    QInputMethodEvent event(preedit, {});
    QCoreApplication::sendEvent(box, &event);
}

// Reads the composition from the layout of the cursor's block, where Qt keeps it apart from the
// document. That is why it has to be looked up here and cannot be found through text().
QString preeditOf(const TextArea* box)
{
    const QTextLayout* layout = box->textCursor().block().layout();
    return layout ? layout->preeditAreaText() : QString();
}

} // namespace

// Drives the typing test through its real window, with key, input method and clipboard input, and
// reads the results from the labels and from the form's counters. Time is given by hand:
// openTest() stops the timer and tick() runs its handler, so each expected speed follows from the
// number of ticks since the last reset.
class TypingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dataDir;
    ClockRandom random;
    std::unique_ptr<Registry> forms;
    // Counts the changed signals of Text2 once openTest() has connected it. A test sets it to 0
    // just before the step whose changes it wants to count.
    int changes = 0;

    // Looked up through `forms` at each call and not kept in a variable, because init() and the
    // shipped text tests put a new Registry in its place.
    Form1& form() { return forms->form1(); }
    // Needs a loaded form: `ui` is dereferenced without a check, so openTest() comes first in the
    // tests that use it.
    Form1Window& w() { return *forms->form1().ui; }

    // Puts the bytes in n.txt of the test's data folder as they are, so text outside ASCII must be
    // given in code page 936. An existing file is replaced. The file is closed when the function
    // returns, so a press after it reads the whole content.
    void writeText(int n, const QByteArray& bytes)
    {
        QFile file(dataDir->filePath(QStringLiteral("%1.txt").arg(n)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    void installFixtures()
    {
        // QFile::copy refuses to overwrite, so this has to run before any writeText() of a number
        // that is also a fixture. The other order works, as writeText() replaces what was copied.
        for (const QString& name : QDir(fixtures).entryList({QStringLiteral("*.txt")}, QDir::Files))
            QVERIFY(QFile::copy(fixtures + u'/' + name, dataDir->filePath(name)));
    }
    // Opens the test window as the main menu does, with the clock stopped so
    // that the test gives the ticks.
    void openTest()
    {
        form().show();
        QVERIFY(form().ui);
        // Must come after show(), which provides the window. With the timer left running, a real
        // tick could fall between two ticks of the test whenever events are processed and change
        // the speeds.
        w().Timer1->stop();
        // Call openTest() once per window: a second connection would count each change twice.
        QObject::connect(w().Text2, &TextArea::changed, this, [this] { ++changes; });
    }
    // Letters typed on the keyboard; a Chinese character committed by the
    // input method, one at a time.
    void type(const QString& text)
    {
        // Goes by UTF-16 units, which suits the characters used here, each a single unit. Line
        // breaks are not meant for this helper; they go through enter() or the clipboard.
        for (QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(w().Text2, c.toLatin1());
            else
                commit(w().Text2, QString(c));
        }
    }
    void enter() { QTest::keyClick(w().Text2, Qt::Key_Return); }
    // Each call stands for one second, however little time really passes, and runs the handler
    // directly without the event loop.
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            form().Timer1_Timer();
    }
    // Gives the caption of the live label even while that label is hidden, which finalSpeed()
    // relies on. These readers go through `forms` because form() is not const.
    QString speed() const { return forms->form1().ui->Label1->caption(); }
    QString finalSpeedShown() const { return forms->form1().ui->Label4->caption(); }
    // Looks at both labels: they lie almost on the same spot, so exactly one of them may be shown.
    // Neither liveShown() nor finalShown() holds if both are visible or both hidden.
    bool liveShown() const { return forms->form1().ui->Label1->shown() && !forms->form1().ui->Label4->shown(); }
    bool finalShown() const { return !forms->form1().ui->Label1->shown() && forms->form1().ui->Label4->shown(); }
    QString accuracyShown() const { return forms->form1().ui->Label5->caption(); }

private slots:
    // Qt Test runs this before every test function and every data row, so each row starts with an
    // empty data folder, unloaded counters and texts numbered from the first again.
    void init()
    {
        dataDir = std::make_unique<QTemporaryDir>();
        QVERIFY(dataDir->isValid());
        forms = std::make_unique<Registry>(dataDir->path(), random);
        changes = 0;
    }
    void cleanup()
    {
        // The order matters: the forms go first, then objects waiting in deleteLater() are really
        // deleted, so that none lives on into the next test, and the folder is removed last, when
        // no form is left to use it.
        forms.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dataDir.reset();
    }

    void windowAtDesignValues()
    {
        openTest();
        Form1Window& win = w();
        QCOMPARE(win.windowTitle(), QStringLiteral("测试"));
        QCOMPARE(win.area()->palette().color(QPalette::Window), QColor(192, 255, 192));
        QVERIFY(win.isMaximized());

        QCOMPARE(win.Text1->geometry(), ui::rect(600, 135, 10815, 3480));
        QCOMPARE(win.Text2->geometry(), ui::rect(585, 4365, 10815, 3525));
        for (TextArea* box : {win.Text1, win.Text2}) {
            QCOMPARE(box->font().pointSizeF(), 14.25);
            QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            QCOMPARE(box->text(), QString());
            // A limit of 0 means no limit, which is the state before the first text is loaded.
            QCOMPARE(box->maxLength(), 0);
        }
        QVERIFY(win.Text1->isReadOnly());
        QVERIFY(!win.Text2->isReadOnly());

        QCOMPARE(win.Command1->text(), QStringLiteral("开始测试"));
        QCOMPARE(win.Command1->geometry(), ui::rect(990, 3735, 1215, 495));
        QCOMPARE(win.Command2->text(), QStringLiteral("正确率"));
        QCOMPARE(win.Command2->geometry(), ui::rect(8730, 3735, 1185, 510));

        struct LabelDesign { ui::Label* label; QString caption; QRect place; double points; bool shown; };
        // Of `place` just the top left corner is compared below; the width and height are not,
        // because the labels take the size of their caption.
        for (const LabelDesign& d : {
                 LabelDesign{win.Label2, QStringLiteral("速度(字/分钟)："), ui::rect(3975, 3840, 2160, 285), 14.25, true},
                 LabelDesign{win.Label1, QStringLiteral(" "), ui::rect(6570, 3735, 225, 435), 21.75, true},
                 LabelDesign{win.Label4, QStringLiteral(" "), ui::rect(6600, 3720, 225, 435), 21.75, false},
                 LabelDesign{win.Label5, QStringLiteral("0%"), ui::rect(10260, 3780, 450, 435), 21.75, true}}) {
            QCOMPARE(d.label->caption(), d.caption);
            QCOMPARE(d.label->pos(), d.place.topLeft());   // sized to their text from there
            QCOMPARE(d.label->size(), d.label->sizeHint());
            QCOMPARE(d.label->font().pointSizeF(), d.points);
            QCOMPARE(d.label->shown(), d.shown);
        }
        for (ui::Label* red : {win.Label1, win.Label4, win.Label5})
            QVERIFY(red->styleSheet().contains(QLatin1String("#ff8080")));
        QVERIFY(!win.Label2->styleSheet().contains(QLatin1String("background")));
        QCOMPARE(win.Label1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(win.Label5->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

        // The tab order, and the focus on "开始测试" as the window opens.
        QWidget* next = win.Command1;
        QStringList order;
        for (int i = 0; i < 4; ++i) {
            order << next->objectName();
            // The focus chain also holds widgets that Tab does not stop at, so these are skipped.
            // The loop ends because the chain is a ring and leads back to a button that takes the
            // focus.
            do
                next = next->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus));
        }
        QCOMPARE(order, (QStringList{"Command1", "Text1", "Text2", "Command2"}));
        QCOMPARE(win.focusWidget(), win.Command1);

        // One tick a second is what lets the form count ticks as seconds.
        QCOMPARE(win.Timer1->interval(), 1000);
        QCOMPARE(win.Timer1->timerType(), Qt::PreciseTimer);
        QStringList menu;
        for (QAction* item : win.menuBar()->actions())
            menu << item->objectName() + u'=' + item->text();
        QCOMPARE(menu, (QStringList{"csfh=返回主菜单", "csexit=退出"}));
    }

    // The speed is n * 60 / s with the fraction dropped: 10 characters in 7 seconds give 600 / 7 =
    // 85.7, shown as 85, and 1 in 61 seconds gives 60 / 61, shown as 0. The last two rows have
    // inputs or products beyond 16 bits.
    void charsPerMinute_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<qint64>("s");
        QTest::addColumn<QString>("speed");
        QTest::newRow("nothing typed") << qint64(0) << qint64(1) << "0";
        QTest::newRow("one in a second") << qint64(1) << qint64(1) << "60";
        QTest::newRow("fraction dropped") << qint64(10) << qint64(7) << "85";
        QTest::newRow("below one") << qint64(1) << qint64(61) << "0";
        QTest::newRow("past 16 bits") << qint64(40000) << qint64(1) << "2400000";
        QTest::newRow("past 16-bit seconds") << qint64(32768) << qint64(32768) << "60";
    }
    void charsPerMinute()
    {
        QFETCH(qint64, n);
        QFETCH(qint64, s);
        QFETCH(QString, speed);
        // The qualification is needed: inside the class the plain name means this test slot, which
        // hides the function under test.
        QCOMPARE(qhjx::charsPerMinute(n, s), speed);
    }

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << QString();
        // The literal is split before "ab" because a hex escape takes in every hex digit that
        // follows; unsplit, the a and b would become part of the last byte. The same goes for the
        // row with the invalid byte.
        QTest::newRow("GBK and ASCII") << QByteArray("\xce\xe5\xb1\xca" "ab\r\n") << QStringLiteral("五笔ab\r\n");
        QTest::newRow("euro of code page 936") << QByteArray("\x80") << QStringLiteral("€");
        QTest::newRow("invalid byte, rest kept") << QByteArray("a\xff" "b\xce\xe5") << QStringLiteral("a\uFFFDb五");
        // A space cannot be the second byte of a pair, so the lead byte alone becomes U+FFFD and
        // the space is kept as a character of its own.
        QTest::newRow("bad trail byte") << QByteArray("\xce\x20z") << QStringLiteral("\uFFFD z");
        QTest::newRow("lead byte at the end") << QByteArray("ab\xce") << QStringLiteral("ab\uFFFD");
    }
    void decoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeCp936(bytes), text);
    }

    // The n-th press reads n.txt; a missing, unreadable or empty file.
    void fileSequence()
    {
        installFixtures();
        // A folder by that name exists but cannot be opened as a file, which tests a failing open
        // apart from a missing file.
        QVERIFY(QDir(dataDir->path()).mkdir(QStringLiteral("11.txt")));   // cannot be read
        openTest();
        const QString second = QStringLiteral("第二\uFFFD篇€完\uFFFD");
        const QStringList expected = {
            QStringLiteral("五笔字型，\r\n打字测试abc\r\n"), second,
            second,                 // 3.txt missing: the text on show is tested again
            QStringLiteral("字"),
            QString(),              // 5.txt has 0 bytes: an empty text
            QStringLiteral("第六篇"), QStringLiteral("第七篇"), QStringLiteral("第八篇"),
            QStringLiteral("第九篇"), QStringLiteral("第十篇"),
            QStringLiteral("第十篇"),  // 11.txt is a folder
        };
        // Checks the expected text against the fixture decoded directly, so a mismatch in the loop
        // below points to the form and not to the fixture.
        QCOMPARE(gbkFixture(1), expected[0]);
        for (int n = 1; n <= expected.size(); ++n) {
            // Gives the press something to reset. Without a typed character and two ticks, the
            // empty box and the zero seconds checked below would hold even if the press cleared
            // nothing.
            type(QStringLiteral("x"));
            tick(2);
            w().Command1->click();
            QCOMPARE(form().textFileNumber, n);
            QCOMPARE(w().Text1->text(), expected[n - 1]);
            // Counted in UTF-16 units with CR and LF one each, the same measure as the limit of
            // the typing box, so a text typed in full exactly reaches the limit.
            QCOMPARE(form().sourceLength, expected[n - 1].size());
            QCOMPARE(w().Text2->maxLength(), expected[n - 1].size());
            QCOMPARE(w().Text2->text(), QString());
            QCOMPARE(form().elapsedSeconds, 0);
            QCOMPARE(form().matchCount, 0);
            QCOMPARE(accuracyShown(), QStringLiteral("0%"));
            // The press moves the focus to the typing box, so that typing can begin without a
            // click.
            QCOMPARE(w().focusWidget(), static_cast<QWidget*>(w().Text2));
        }
    }

    // No text yet: typed text, the press that empties it, no limit, no final speed.
    void missingFirstText()
    {
        openTest();
        tick();
        QCOMPARE(speed(), QStringLiteral("0"));     // the clock runs before any test
        type(QStringLiteral("abc"));
        tick();
        // Three characters after two ticks: 3 * 60 / 2 = 90.
        QCOMPARE(speed(), QStringLiteral("90"));
        w().Command2->click();
        // There is no source to divide by, so the caption stays at the plain "0%". A computed
        // result has a space in front, as in " 0%", which tells the two apart.
        QCOMPARE(accuracyShown(), QStringLiteral("0%"));

        changes = 0;
        w().Command1->click();                     // 1.txt is missing
        QCOMPARE(changes, 1);                      // the emptying ran Text2_Change, at length 0 = sourceLength 0
        QCOMPARE(w().Text1->text(), QString());
        QCOMPARE(form().sourceLength, 0);
        QCOMPARE(w().Text2->maxLength(), 0);
        QCOMPARE(accuracyShown(), QStringLiteral("0%"));
        type(QString(40, u'z'));                   // no limit
        QCOMPARE(w().Text2->length(), 40);
        tick();
        // 40 characters at the first tick after the press: 40 * 60 / 1 = 2400. The press therefore
        // set the clock back although it found no file.
        QCOMPARE(speed(), QStringLiteral("2400"));
        // With a source length of 0, one short of it would be -1, which no typed length can equal,
        // so the final speed does not appear.
        QVERIFY(liveShown());

        // The press that found no file still used up number 1, so the next one reads 2.txt.
        writeText(2, "ok");
        w().Command1->click();
        QCOMPARE(w().Text1->text(), QStringLiteral("ok"));
    }

    // A line break is two characters everywhere, and Enter types one.
    void lineBreaksCountTwo()
    {
        installFixtures();
        openTest();
        w().Command1->click();
        const QString source = QStringLiteral("五笔字型，\r\n打字测试abc\r\n");
        // 5 characters and a break make 7, the next 7 characters make 14, and the last break makes
        // 16.
        QCOMPARE(form().sourceLength, 16);
        QCOMPARE(w().Text2->maxLength(), 16);

        type(QStringLiteral("五笔字型，"));
        enter();
        QCOMPARE(w().Text2->text(), QStringLiteral("五笔字型，\r\n"));
        QCOMPARE(w().Text2->length(), 7);
        tick();
        QCOMPARE(speed(), QStringLiteral("420"));
        w().Command2->click();
        // 7 of 16 is 43.75 percent, and the fraction is dropped.
        QCOMPARE(accuracyShown(), QStringLiteral(" 43%"));   // 7 of 16

        type(QStringLiteral("打字测试abc"));
        QCOMPARE(accuracyShown(), QStringLiteral(" 43%"));   // not full yet
        enter();                                        // 14 → 16: shown by itself
        QCOMPARE(w().Text2->text(), source);
        QCOMPARE(accuracyShown(), QStringLiteral(" 100%"));
        QCOMPARE(form().matchCount, 16);

        // Shift+Enter breaks the line too, and is a CR LF as well.
        QTest::keyClick(w().Text2, Qt::Key_Backspace);
        // One Backspace takes away the whole break, from 16 to 14, and leaves no single CR behind.
        QCOMPARE(w().Text2->length(), 14);
        // For this key Qt's text boxes put in a line separator, U+2028, rather than a new
        // paragraph, so the box has to turn both kinds of break into CR LF.
        QTest::keyClick(w().Text2, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(w().Text2->text(), source);
    }

    // The limit holds whichever way text gets in.
    void lengthLimit_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("after");
        // The source "ab\r\ncd" has 6 characters.
        QTest::newRow("typing stops at the end") << "" << "type" << "abcdefgh" << "abcdef";
        QTest::newRow("typing past the end") << "ab\r\ncd" << "type" << "e" << "ab\r\ncd";
        // A break goes in whole or not at all: with 5 of 6 characters used there is no room for
        // its two, and no half of it is stored.
        QTest::newRow("Enter with one left") << "ab\r\nc" << "enter" << "" << "ab\r\nc";
        QTest::newRow("Enter with two left") << "ab\r\n" << "enter" << "" << "ab\r\n\r\n";
        QTest::newRow("paste cut to fit") << "ab" << "paste" << "\r\nxyz" << "ab\r\nxy";
        // The input is cut at the first piece that does not fit. The z would fit in the one place
        // left, but is dropped as well because it comes after the break.
        QTest::newRow("paste, break does not fit") << "ab\r\nc" << "paste" << "\nz" << "ab\r\nc";
        // Each LF becomes CR LF before it is counted: a, break, b, break make 1 + 2 + 1 + 2 = 6,
        // so the c is left out.
        QTest::newRow("paste of LF breaks") << "" << "paste" << "a\nb\nc" << "a\r\nb\r\n";
        QTest::newRow("commit of several") << "ab\r\n" << "commit" << "中国人" << "ab\r\n中国";
        QTest::newRow("commit into a full box") << "ab\r\ncd" << "commit" << "王" << "ab\r\ncd";
        // In front of the text: what does not fit is what goes in, not the end.
        QTest::newRow("typing at the start of a full box") << "ab\r\ncd" << "start type" << "x" << "ab\r\ncd";
        // 5 characters are there, so one of the two goes in at the cursor and the second is
        // dropped; the c at the end is not pushed out.
        QTest::newRow("commit at the start") << "ab\r\nc" << "start commit" << "中国" << "中ab\r\nc";
        QTest::newRow("paste at the start") << "ab\r\n" << "start paste" << "xyz" << "xyab\r\n";
        QTest::newRow("commit that fits") << "ab" << "commit" << "\r\n中" << "ab\r\n中";
    }
    void lengthLimit()
    {
        QFETCH(QString, before);
        QFETCH(QString, way);
        QFETCH(QString, input);
        QFETCH(QString, after);
        writeText(1, "ab\r\ncd");
        openTest();
        w().Command1->click();
        if (!before.isEmpty()) {
            // The starting text is pasted because it may hold line breaks, which type() does not
            // handle. The comparison after it makes sure that the row starts from the state it
            // names.
            QApplication::clipboard()->setText(before);
            w().Text2->paste();
            QCOMPARE(w().Text2->text(), before);
        }
        if (way.startsWith(u"start ")) {
            // Ctrl+Home puts the cursor before the first character. The prefix is then cut off, so
            // the branches below see the same words for both positions.
            QTest::keyClick(w().Text2, Qt::Key_Home, Qt::ControlModifier);
            way = way.mid(6);
        }
        if (way == u"type") {
            type(input);
        } else if (way == u"enter") {
            enter();
        } else if (way == u"paste") {
            QApplication::clipboard()->setText(input);
            w().Text2->paste();
        } else {
            commit(w().Text2, input);
        }
        QCOMPARE(w().Text2->text(), after);
        QVERIFY(w().Text2->length() <= 6);
    }

    // Nothing the program does while a composition is shown touches it.
    void compositionLeftAlone()
    {
        writeText(1, "abcd");
        openTest();
        w().Command1->click();
        type(QStringLiteral("abc"));
        compose(w().Text2, QStringLiteral("王"));
        QCOMPARE(preeditOf(w().Text2), QStringLiteral("王"));
        changes = 0;
        // Three characters at the third tick give 60, and as 3 is one short of 4, the final speed
        // appears too. The composed character adds nothing to the length.
        tick(3);
        w().Command2->click();
        QCOMPARE(preeditOf(w().Text2), QStringLiteral("王"));
        QCOMPARE(w().Text2->text(), QStringLiteral("abc"));   // the preedit is not part of the text
        QCOMPARE(changes, 0);
        QCOMPARE(speed(), QStringLiteral("60"));
        QVERIFY(finalShown());

        // The commit and a further composition after it: the commit counts
        // as one change; the new preedit stays in place.
        commit(w().Text2, QStringLiteral("d"), QStringLiteral("王"));
        QCOMPARE(w().Text2->text(), QStringLiteral("abcd"));
        QCOMPARE(preeditOf(w().Text2), QStringLiteral("王"));
        QCOMPARE(changes, 1);
        QCOMPARE(accuracyShown(), QStringLiteral(" 100%"));

        // Text over the limit (as an undo may leave it) is cut only once no
        // composition is shown.
        w().Text2->setMaxLength(2);
        compose(w().Text2, QStringLiteral("王国"));
        QCOMPARE(preeditOf(w().Text2), QStringLiteral("王国"));
        QCOMPARE(w().Text2->text(), QStringLiteral("abcd"));
        compose(w().Text2, QString());                   // composition cancelled
        QCOMPARE(w().Text2->text(), QStringLiteral("ab"));
    }

    // The final speed is the speed at sourceLength − 1, taken at a tick.
    void finalSpeed()
    {
        writeText(1, "abcdef");
        openTest();
        w().Command1->click();
        type(QStringLiteral("abcd"));
        tick();
        QCOMPARE(speed(), QStringLiteral("240"));
        QVERIFY(liveShown());
        type(QStringLiteral("e"));                // one short
        tick();
        QVERIFY(finalShown());
        // 5 characters at the second tick: 5 * 60 / 2 = 150. The full text at the third tick gives
        // 6 * 60 / 3 = 120, which goes to the hidden live label alone.
        QCOMPARE(finalSpeedShown(), QStringLiteral("150"));
        QCOMPARE(speed(), QStringLiteral("150"));
        type(QStringLiteral("f"));                // full: the final speed keeps its value
        QCOMPARE(accuracyShown(), QStringLiteral(" 100%"));
        tick();
        QCOMPARE(finalSpeedShown(), QStringLiteral("150"));
        QCOMPARE(speed(), QStringLiteral("120"));  // still computed while hidden
        QVERIFY(finalShown());
        QTest::keyClick(w().Text2, Qt::Key_Backspace);
        tick();                                   // one short again: taken anew
        // The fourth tick finds 5 characters again: 5 * 60 / 4 = 75 replaces the earlier 150.
        QCOMPARE(finalSpeedShown(), QStringLiteral("75"));

        // Only the next start goes back to the live speed.
        writeText(2, "abcdef");
        w().Command1->click();
        QVERIFY(liveShown());
        QCOMPARE(speed(), QStringLiteral("75"));  // until the next tick
        // Two characters at once, from sourceLength − 2 to the full length.
        type(QStringLiteral("abcd"));
        tick();
        // The length goes from 4 to 6 between two ticks, so no tick sees 5. The final speed is not
        // taken and the live label stays, with 6 * 60 / 3 = 120 at the third tick.
        commit(w().Text2, QStringLiteral("ef"));
        QCOMPARE(w().Text2->length(), 6);
        QCOMPARE(accuracyShown(), QStringLiteral(" 100%"));
        tick(2);
        QVERIFY(liveShown());
        QCOMPARE(speed(), QStringLiteral("120"));
    }

    // Every shipped text typed right from start to end, one key a second:
    // the final speed shows at sourceLength − 1 and stays to the end.
    void shippedTextFinalSpeed_data()
    {
        QTest::addColumn<int>("number");
        const QDir shipped(QStringLiteral(QHJX_DATA_DIR));
        // Without this check a wrong data path would add no rows, and the cause would be hard to
        // see.
        QVERIFY2(shipped.exists(QStringLiteral("1.txt")), qPrintable(shipped.path()));
        // Rows stop at the first missing number, so a text placed after a gap is not tested.
        for (int n = 1; shipped.exists(QStringLiteral("%1.txt").arg(n)); ++n)
            QTest::addRow("%d.txt", n) << n;
    }
    void shippedTextFinalSpeed()
    {
        QFETCH(int, number);
        // Replaces the Registry that init() made on the empty folder, and so must come before
        // openTest(), which connects to the window of the current one.
        forms = std::make_unique<Registry>(QStringLiteral(QHJX_DATA_DIR), random);
        openTest();
        // The file number goes up by one with each press, so text n is reached by pressing n
        // times.
        for (int n = 0; n < number; ++n)
            w().Command1->click();
        const QString source = w().Text1->text();
        QVERIFY(source.size() > 100);
        QCOMPARE(form().sourceLength, source.size());

        QString finalSpeed;
        for (qsizetype i = 0; i < source.size(); ++i) {
            // A break in the source is two characters but one key, hence one tick; the extra step
            // of `i` passes over the LF.
            if (source.mid(i, 2) == QStringLiteral("\r\n")) {
                enter();
                ++i;
            } else {
                // Sends the character as the text of a key event, which also works for characters
                // that have no key code of their own.
                QTest::sendKeyEvent(QTest::Click, w().Text2, Qt::Key_unknown, QString(source[i]),
                                    Qt::NoModifier);
            }
            tick();
            if (w().Text2->length() == form().sourceLength - 1) {
                QVERIFY(finalShown());
                finalSpeed = qhjx::charsPerMinute(form().sourceLength - 1, form().elapsedSeconds);
                QCOMPARE(finalSpeedShown(), finalSpeed);
            } else if (finalSpeed.isEmpty()) {
                QVERIFY(liveShown());
            }
        }
        QCOMPARE(w().Text2->text(), source);
        // A text ending in a line break fails here: the last Enter takes the length from two short
        // to full, and no tick sees it one short. Keep this in mind when adding a text to the data
        // folder.
        QVERIFY2(!finalSpeed.isEmpty(), "the typing never stood at sourceLength - 1 at a tick");
        QVERIFY(finalShown());
        QCOMPARE(finalSpeedShown(), finalSpeed);
        QCOMPARE(accuracyShown(), QStringLiteral(" 100%"));
    }

    // Every shipped text shows whole in the source box, which has no scroll
    // bars: as the box lays it out, in its own font and width, its lines fit
    // in the box's height.
    void shippedTextFitsBox_data() { shippedTextFinalSpeed_data(); }
    void shippedTextFitsBox()
    {
        QFETCH(int, number);
        forms = std::make_unique<Registry>(QStringLiteral(QHJX_DATA_DIR), random);
        openTest();
        for (int n = 0; n < number; ++n)
            w().Command1->click();
        TextArea* box = w().Text1;
        QTextDocument* document = box->document();
        int lines = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            // Called for its effect, not its result: Qt lays out a document lazily, and asking for
            // the rectangle makes sure the block is laid out. Otherwise lineCount() could be too
            // small and the text seem to fit.
            document->documentLayout()->blockBoundingRect(block);
            // Counts lines as wrapped at the width of the box, so a long paragraph adds more than
            // one.
            lines += block.layout()->lineCount();
        }
        // The document margin lies both above and below the text, hence twice.
        const qreal height = lines * QFontMetricsF(box->font()).lineSpacing()
                             + 2 * document->documentMargin();
        QVERIFY2(height <= box->viewport()->height(),
                 qPrintable(QStringLiteral("%1 lines take %2 px, the box shows %3")
                                .arg(lines).arg(height).arg(box->viewport()->height())));
        // Nor can the box scroll: the cursor at the end would move the first
        // line out of sight.
        QCOMPARE(box->verticalScrollBar()->maximum(), 0);
    }

    void oneCharacterText()
    {
        installFixtures();
        // Replaces the fixture copied just before, so this order must be kept.
        writeText(1, QByteArray("\xd7\xd6"));   // 字
        openTest();
        w().Command1->click();
        QCOMPARE(form().sourceLength, 1);
        tick();
        // For a text of one character, one short is the empty box, so the very first tick already
        // takes the final speed, and it is 0. Filling the box afterwards does not change it.
        QVERIFY(finalShown());
        QCOMPARE(finalSpeedShown(), QStringLiteral("0"));
        commit(w().Text2, QStringLiteral("字"));
        QCOMPARE(accuracyShown(), QStringLiteral(" 100%"));
        tick();
        QCOMPARE(finalSpeedShown(), QStringLiteral("0"));
    }

    void accuracy_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pressed");   // "正确率"; else shown by itself at full length
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("matches");
        const QString hundred(100, u'a');
        // 28 is intended although 29 match: in double arithmetic 29 / 100 * 100 comes out just
        // below 29, and dropping the fraction leaves 28. In the same way 57 gives 56. The match
        // count itself stays exact.
        QTest::newRow("29 of 100") << hundred << QString(29, u'a') + QString(71, u'b') << false << " 28%" << 29;
        QTest::newRow("57 of 100") << hundred << QString(57, u'a') + QString(43, u'b') << false << " 56%" << 57;
        QTest::newRow("first of 10 wrong") << "abcdefghij" << "Xbcdefghij" << false << " 90%" << 9;
        QTest::newRow("all right") << "abcdefghij" << "abcdefghij" << false << " 100%" << 10;
        // Characters are compared place by place with no attempt to realign. After the missing d
        // each later one sits one place too early, so a, b and c alone match. The next row adds a
        // j, which falls on the tenth place and matches again, making 4.
        QTest::newRow("one left out shifts the rest") << "abcdefghij" << "abcefghij" << true << " 30%" << 3;
        QTest::newRow("left out, then full length") << "abcdefghij" << "abcefghijj" << false << " 40%" << 4;
        // The divisor is the length of the source, not of what was typed: 5 right out of 10 is 50
        // percent although there was no mistake.
        QTest::newRow("half typed") << "abcdefghij" << "abcde" << true << " 50%" << 5;
        QTest::newRow("nothing typed") << "abcdefghij" << "" << true << " 0%" << 0;
        QTest::newRow("case-sensitive") << "abcd" << "ABCd" << false << " 25%" << 1;
    }
    void accuracy()
    {
        QFETCH(QString, source);
        QFETCH(QString, typed);
        QFETCH(bool, pressed);
        QFETCH(QString, shown);
        QFETCH(int, matches);
        writeText(1, source.toLatin1());
        openTest();
        w().Command1->click();
        type(typed);
        if (pressed) {
            // Below full length nothing is computed by itself, so the caption must still be the
            // one set by the start.
            QCOMPARE(accuracyShown(), QStringLiteral("0%"));
            w().Command2->click();
        }
        QCOMPARE(accuracyShown(), shown);
        QCOMPARE(form().matchCount, matches);
        // The count has to start from 0 at each press. If it were added to, 9 of 10 would show as
        // 180% the second time.
        w().Command2->click();                  // pressed again: the same
        QCOMPARE(accuracyShown(), shown);
        QCOMPARE(w().Text1->text(), source);    // neither text changed
        QCOMPARE(w().Text2->text(), typed);
    }

    // Back to the main menu: the window stays loaded and hidden, its clock
    // goes on, and the next visit finds everything as it was.
    void returnAndClockWhileHidden()
    {
        writeText(1, "abcdef");
        openTest();
        w().Command1->click();
        type(QStringLiteral("abc"));
        tick(3);
        QCOMPARE(speed(), QStringLiteral("60"));
        w().Command2->click();

        w().findChild<QAction*>(QStringLiteral("csfh"))->trigger();
        QVERIFY(forms->tot1().isVisible());
        QVERIFY(form().isLoaded());
        QVERIFY(!form().isVisible());
        // Going back to the menu sets the seconds to 0 but leaves the texts and the accuracy
        // alone.
        QCOMPARE(form().elapsedSeconds, 0);

        // The real clock keeps ticking while hidden.
        w().Timer1->start();
        // Runs the event loop until the timer has fired. The test is for at least 1, not exactly
        // 1, as a slow machine may let more ticks through; the checks that follow use the count
        // actually reached.
        QTRY_VERIFY_WITH_TIMEOUT(form().elapsedSeconds >= 1, 2500);
        w().Timer1->stop();
        QCOMPARE(speed(), qhjx::charsPerMinute(3, form().elapsedSeconds));

        tick(3);
        const qint32 away = form().elapsedSeconds;
        forms->tot1().cs_Click();
        QVERIFY(form().isVisible());
        // Coming back must not reset the clock. If the real timer ticked once, `away` is 1 + 3 =
        // 4, and this tick makes it 5, for a speed of 3 * 60 / 5 = 36.
        tick();
        QCOMPARE(speed(), qhjx::charsPerMinute(3, away + 1));   // counts the time spent away
        QCOMPARE(w().Text1->text(), QStringLiteral("abcdef"));
        QCOMPARE(w().Text2->text(), QStringLiteral("abc"));
        QCOMPARE(accuracyShown(), QStringLiteral(" 50%"));

        QVERIFY(!forms->ended());
        w().findChild<QAction*>(QStringLiteral("csexit"))->trigger();
        QVERIFY(forms->ended());
    }

    // The counters go on past 32,767 and never turn negative.
    void countersPast16Bits()
    {
        openTest();
        // Sets the counter to the largest 16-bit signed value, so that the next tick is the one
        // that passes it. The speed is then 2 * 60 / 32768, shown as 0.
        form().elapsedSeconds = 32767;
        type(QStringLiteral("ab"));
        tick();
        QCOMPARE(form().elapsedSeconds, 32768);
        QCOMPARE(speed(), QStringLiteral("0"));
        form().textFileNumber = 32767;
        // The press raises the number before it reads, so from 32767 it opens 32768.txt, which has
        // to exist by then.
        writeText(32768, "x");
        w().Command1->click();
        QCOMPARE(form().textFileNumber, 32768);
        QCOMPARE(w().Text1->text(), QStringLiteral("x"));

        writeText(32769, QByteArray(40000, 'q'));
        w().Command1->click();
        QCOMPARE(form().sourceLength, 40000);
        QApplication::clipboard()->setText(QString(40000, u'q'));
        // The paste fills the box to its limit in one change, so the accuracy is worked out
        // without a press, with both the length and the match count beyond 16 bits.
        w().Text2->paste();
        QCOMPARE(form().matchCount, 40000);
        QCOMPARE(accuracyShown(), QStringLiteral(" 100%"));
    }
};

// Supplies main() with the application object that the widgets and the clipboard need, and runs
// the private slots as tests.
QTEST_MAIN(TypingTest)
#include "tst_typing.moc"
