/*
 * Drives a real input method from a test: keys are pressed by an external xdotool process, and an
 * event filter on the answer box records what comes back. A test first checks missingSession(),
 * then calls focusWindow(), which ends by polling inputMethodReady(), and only then types. An
 * ImeRecorder has to be attached before the keys are sent, because cancelComposition() and
 * commitWhatIsLeft() decide from its live state. Waits run the Qt event loop in between, since the
 * events they wait for are delivered there.
 */
#include "ime_driver.h"

#include <QApplication>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace qhjx::e2e {

QString missingSession()
{
    // Collects every gap before reporting, so one message names them all. The platform name is
    // known only once the application object exists, so call this after creating it.
    QStringList missing;
    if (imeSetting().isEmpty())
        missing << QStringLiteral("QHJX_E2E_IME");
    if (qEnvironmentVariableIsEmpty("QT_IM_MODULE"))
        missing << QStringLiteral("QT_IM_MODULE");
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        missing << QStringLiteral("the xcb platform");
    if (missing.isEmpty())
        return {};
    return QStringLiteral("not inside an input-method session (no %1); run through tests/e2e/ime_session.py")
        .arg(missing.join(QStringLiteral(", ")));
}

QString imeSetting()
{
    return qEnvironmentVariable("QHJX_E2E_IME");
}

bool xdotool(const QStringList& args, int timeoutMs)
{
    QProcess process;
    // Error output is merged in so that the failure warning below can print it with readAll().
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("xdotool"), args);
    if (!process.waitForStarted(5000)) {
        qWarning("xdotool did not start: %s", qPrintable(process.errorString()));
        return false;
    }
    // Wait in the event loop: the window under test keeps ticking and
    // receives the keys as they come.
    if (process.state() != QProcess::NotRunning) {
        // Entered only while the process runs: had it already ended, finished() would not come
        // again and the loop would last the full timeout.
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        // With the loop as context, the timer is dropped when the loop is destroyed, so an early
        // finish leaves no late call behind.
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        qWarning("xdotool %s took longer than %d ms", qPrintable(args.join(u' ')), timeoutMs);
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("xdotool %s failed (%d): %s", qPrintable(args.join(u' ')), process.exitCode(),
                 process.readAll().constData());
        return false;
    }
    return true;
}

bool inputMethodReady(QWidget* box)
{
    // A box that takes no input methods gets no context to wait for, so it counts as ready, as
    // does any setting but fcitx5.
    if (imeSetting() != QLatin1String("fcitx5") || !box->testAttribute(Qt::WA_InputMethodEnabled))
        return true;
    // The trailing space ends the name: "program:tutor " does not match a line with
    // "program:tutor2 ".
    const QString mine = QStringLiteral("program:%1 ").arg(QCoreApplication::applicationName());
    QStringList contexts;   // this program's, as fcitx5 lists them
    // Each completed query replaces the list, so the messages below show the latest one; a query
    // that fails or times out counts as not focused yet.
    auto focusedHere = [&] {
        QProcess query;
        query.start(QStringLiteral("dbus-send"),
                    {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                     QStringLiteral("--dest=org.fcitx.Fcitx5"), QStringLiteral("/controller"),
                     QStringLiteral("org.fcitx.Fcitx.Controller1.DebugInfo")});
        if (!query.waitForFinished(5000))
            return false;
        contexts.clear();
        for (const QString& line : QString::fromUtf8(query.readAllStandardOutput()).split(u'\n'))
            if (line.contains(mine))
                contexts << line.trimmed();
        return std::any_of(contexts.begin(), contexts.end(),
                           [](const QString& line) { return line.endsWith(QLatin1String(" focus:1")); });
    };
    if (QTest::qWaitFor(focusedHere, 1000))
        return true;
    // Now and then fcitx5 keeps the new window's input context unfocused;
    // the box taking the focus again (as a click in it would) focuses it.
    qInfo("fcitx5 left the input context unfocused [%s]; focusing %s again",
          qPrintable(contexts.join(QStringLiteral("; "))), qPrintable(box->objectName()));
    // Setting the focus on a widget that already has it does nothing, so it must be cleared first.
    box->clearFocus();
    box->setFocus(Qt::OtherFocusReason);
    if (QTest::qWaitFor(focusedHere, 4000))
        return true;
    qWarning("fcitx5 has no focused input context of %s: [%s]", qPrintable(QCoreApplication::applicationName()),
             qPrintable(contexts.join(QStringLiteral("; "))));
    return false;
}

bool focusWindow(QWidget* window, QWidget* box)
{
    // The X server gives the focus only to a window that is mapped.
    if (!QTest::qWaitForWindowExposed(window, 5000)) {
        qWarning("%s was not mapped", qPrintable(window->objectName()));
        return false;
    }
    window->raise();
    if (!xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window->winId())}))
        return false;
    // Nothing here gives the box the focus inside its window; the caller or the window must have
    // done so, or this wait runs out.
    const bool focused = QTest::qWaitFor(
        [&] { return window->isActiveWindow() && QApplication::focusWidget() == box; }, 5000);
    if (!focused)
        qWarning("%s did not become active with %s focused (active: %s, focus: %s)",
                 qPrintable(window->objectName()), qPrintable(box->objectName()),
                 QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->objectName()) : "none",
                 QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "none");
    return focused && inputMethodReady(box);
}

bool typeKeys(const QString& letters)
{
    // At 80 ms a key, the default limit of 15000 ms is reached at about 187 letters.
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), letters});
}

bool pressKey(const QString& keyName)
{
    return xdotool({QStringLiteral("key"), keyName});
}

// The box becomes the parent, so the recorder lives no longer than the box. A widget of any other
// type than these three still records preedits, commits and releases, but no texts.
ImeRecorder::ImeRecorder(QWidget* box) : QObject(box)
{
    box->installEventFilter(this);
    if (auto* line = qobject_cast<QLineEdit*>(box))
        connect(line, &QLineEdit::textChanged, this, [this](const QString& text) { texts << text; });
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        connect(plain, &QPlainTextEdit::textChanged, this, [this, plain] { texts << plain->toPlainText(); });
    else if (auto* rich = qobject_cast<QTextEdit*>(box))
        connect(rich, &QTextEdit::textChanged, this, [this, rich] { texts << rich->toPlainText(); });
}

void ImeRecorder::clear()
{
    // composing_ is kept, because it mirrors what the box shows now and a preedit on screen
    // outlasts the clearing.
    preedits.clear();
    commits.clear();
    texts.clear();
    releases_ = 0;
}

QString ImeRecorder::log() const
{
    auto quoted = [](const QStringList& list) {
        QStringList out;
        for (const QString& s : list)
            out << u'"' + s + u'"';
        return out.join(u' ');
    };
    // The three-argument arg() fills all places at once, so a "%1" in recorded text stays as it
    // is.
    return QStringLiteral("preedits [%1] commits [%2] texts [%3]")
        .arg(quoted(preedits), quoted(commits), quoted(texts));
}

bool ImeRecorder::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::InputMethod) {
        const auto* ime = static_cast<QInputMethodEvent*>(event);
        if (!ime->preeditString().isEmpty())
            preedits << ime->preeditString();
        if (!ime->commitString().isEmpty())
            commits << ime->commitString();
        // One event can commit a text and open the next preedit, so only the preedit decides: a
        // commit with an empty preedit ends the composition.
        composing_ = !ime->preeditString().isEmpty();
    } else if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        ++releases_;
    }
    // The filter sees the event before the box does and passes it on, so a commit is recorded
    // ahead of the text change it causes.
    return false;
}

bool cancelComposition(const ImeRecorder& recorder)
{
    if (!recorder.composing())
        return true;
    // xdotool may exit before the box has received the resulting event, hence the wait after the
    // key press.
    return pressKey(QStringLiteral("Escape")) && QTest::qWaitFor([&] { return !recorder.composing(); }, 5000);
}

bool commitWhatIsLeft(const ImeRecorder& recorder, int keys)
{
    // A key's release reaches the box after the input method has handled
    // the key itself, whatever it made of it.
    if (!QTest::qWaitFor([&] { return recorder.releases() >= keys; }, 5000)) {
        qWarning("the box saw %d of %d key releases", recorder.releases(), keys);
        return false;
    }
    // Returns once space is sent, without waiting for the commit to arrive. The release of that
    // space is counted too, so clear the recorder before counting the next keys.
    return !recorder.composing() || pressKey(QStringLiteral("space"));
}

} // namespace qhjx::e2e
