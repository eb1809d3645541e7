#pragma once

// Typing through a real input method: what the end-to-end tests share. The
// tests run inside ime_session.py, which provides an X display, a session bus
// and a Wubi 86 input method (ibus or fcitx5); here the keys are pressed on
// that display with xdotool, exactly as a keyboard would press them, and what
// reaches the answer box is recorded.

#include <QObject>
#include <QString>
#include <QStringList>

class QLineEdit;
class QWidget;

namespace qhjx::e2e {

// Empty when the program runs inside ime_session.py (an input method
// running, Qt told to use it, an X display), else what is missing.
QString missingSession();

// The input method the session runs, as ime_session.py --ime names it:
// "ibus" (auto-commit on), "ibus-noautocommit" or "fcitx5".
QString imeSetting();

// Runs xdotool with `args` while the event loop goes on (the tutor's timers
// keep polling while the keys come in). False, with a warning, when it
// fails or takes longer than `timeoutMs`.
bool xdotool(const QStringList& args, int timeoutMs = 15000);

// Gives `window` the X input focus and waits until Qt has made it the active
// window with `box` as its focus widget, and the input method is ready for it.
bool focusWindow(QWidget* window, QWidget* box);

// Waits until the input method takes the keys for `box`, which has the focus.
// ibus's Qt plugin makes a window's input context before the window is shown;
// fcitx5's makes it over the bus once a box that takes input methods has the
// focus, and passes keys by until fcitx5 has answered and focused it, so a
// code typed at once would arrive as bare letters. fcitx5 lists its input
// contexts, with their program and focus, in its controller's debug
// information.
bool inputMethodReady(QWidget* box);

// Types letters as a learner does, 80 ms from key to key.
bool typeKeys(const QString& letters);

// Presses one key by its X name: "space", "Return", "Escape".
bool pressKey(const QString& keyName);

// What an input method did in a box: every preedit it showed and every text
// it committed, in order, and every text the box held.
class ImeRecorder : public QObject {
public:
    explicit ImeRecorder(QWidget* box);
    QStringList preedits;   // non-empty preedit strings, one per event
    QStringList commits;    // non-empty commit strings
    QStringList texts;      // the box's text after each change
    // Whether the input method shows a preedit in the box now.
    bool composing() const { return composing_; }
    // The keys released in the box so far (all of them pass the input method).
    int releases() const { return releases_; }
    void clear();
    QString log() const;    // for failure messages

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool composing_ = false;
    int releases_ = 0;
};

// Cancels a composition left in `recorder`'s box (Escape), so that none
// carries over into the next case.
bool cancelComposition(const ImeRecorder& recorder);

// Finishes what the learner typed, `keys` keys since `recorder` began: once
// the input method has handled all of them, presses space if it still shows
// a composition, as a learner who sees the code not yet committed does.
bool commitWhatIsLeft(const ImeRecorder& recorder, int keys);

} // namespace qhjx::e2e
