#pragma once

#include "shell/form.h"
#include "shell/ui.h"

class QPushButton;
class QTimer;

namespace qhjx {

class TextArea;

// The loaded window of the typing test, its controls at their design values.
class Form1Window final : public ui::FormWindow {
public:
    Form1Window();

    QPushButton* Command1 = nullptr;
    TextArea* Text1 = nullptr;     // the source text, read-only
    TextArea* Text2 = nullptr;     // the learner's typing
    QPushButton* Command2 = nullptr;
    ui::Label* Label2 = nullptr;   // caption of the speed
    ui::Label* Label1 = nullptr;   // live speed
    ui::Label* Label4 = nullptr;   // final speed, in Label1's place
    ui::Label* Label5 = nullptr;   // accuracy
    QTimer* Timer1 = nullptr;
};

// The typing test: a numbered text of the installation folder typed against
// a one-second clock, with speed and accuracy.
class Form1 final : public Form {
public:
    explicit Form1(Registry& registry) : Form(registry, "Form1") {}

    // The test's counters are 16-bit numbers, but they are held in 32 bits
    // and go on counting past 32,767 instead of wrapping: after nine hours
    // the clock still gives the right speed, the 32,768th test reads
    // 32768.txt, and a text of more than 32,767 characters still gets its
    // true accuracy. None of them can reach 2^31 in a run.
    qint32 elapsedSeconds = 0;   // ticks since the last reset, taken as seconds
    qint32 sourceLength = 0;     // characters of the current source text
    qint32 matchCount = 0;       // equal positions found by the last accuracy pass
    qint32 textFileNumber = 0;   // the number of the last text file asked for

    // The loaded window, null while the window is not loaded.
    Form1Window* ui = nullptr;

    void Command1_Click();
    void Command2_Click();
    void Timer1_Timer();
    void Text2_Change();
    void ShowAccuracy();
    void csfh_Click();
    void csexit_Click();

protected:
    std::unique_ptr<QWidget> createWindow() override;
    void windowUnloaded() override { ui = nullptr; }
    // The title-bar close returns to the main menu, as "返回主菜单" does.
    void closedFromTitleBar() override { csfh_Click(); }
};

// The speed of n characters typed in s seconds (s ≥ 1): the whole part of
// 60 × n ÷ s in decimal digits.
QString charsPerMinute(qint64 n, qint64 s);

} // namespace qhjx
