#pragma once

// The drill engine: what every drill window shares. A drill's form object
// holds its item pool and counters; its loaded window (DrillWindow) holds the
// controls built from the drill's control table, the data source and the
// timer. The steps LoadItemPool, ClampItemCount, ShowRandomItem, PollAnswer,
// ResetHintRows and ShowKeyHints act on both.

#include "drills/engine/data_source.h"
#include "shell/form.h"
#include "shell/ui.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QTimer;

namespace qhjx { class RandomSource; }

namespace qhjx {

// The program-wide verdict of a tick's poll, read by the rest of the same tick.
inline qint16 answerOk = 0;

// One control of a drill window at its design values.
struct ControlSpec {
    enum class Kind { Label, TextBox };
    const char* name;
    Kind kind = Kind::Label;
    QString caption;
    QRect place;                 // twips
    ui::LabelLook look = {};     // labels; a text box takes look.points and its horizontal alignment
    bool visible = true;
    QString column = {};         // the bound column's header, or empty
    int maxLength = 0;           // text boxes; 0: no limit
};
using ControlTable = std::vector<ControlSpec>;

// The entry of `table` named `name` (which must be there), to state a
// window's differences from the table it is built on.
ControlSpec& control(ControlTable& table, const char* name);
// Takes the entries named `names` out of `table`.
void removeControls(ControlTable& table, std::initializer_list<const char*> names);

// The caption of the menu item that takes a drill back to the main menu.
inline constexpr char returnCaption[] = "返回主菜单";

struct MenuItem {
    const char* name;
    const char* caption;
    std::function<void()> handler;
};

// The loaded window of a drill.
class DrillWindow final : public ui::FormWindow {
public:
    DrillWindow(const QString& name, const QString& title, const ControlTable& controls);

    ui::Label *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
              *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr,
              *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr,
              *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr, *Label16 = nullptr;
    ui::TextBox* Text1 = nullptr;
    ui::TextBox* Text2 = nullptr;
    std::optional<DataSource> Data1;
    QTimer* Timer1 = nullptr;

    ui::Captioned* captioned(const char* name) const;
    std::vector<DataSource::Binding> bindings;
};

struct DrillSettings {
    const char* workbook;            // in the installation folder
    std::vector<const char*> pooled; // controls copied into the pool, one array each, in order:
                                     // itemChar, itemKey, then the drill's further arrays
    int lastSlot;                    // N: the pool has the slots 0 to N
    int intervalMs;                  // Timer1
    double secondsPerTick;           // F of the speed
    enum class Test { Item, KeyLetter } test = Test::Item;
    enum class Order { SpeedThenCount, CountThenSpeed } order = Order::SpeedThenCount;
    bool ownAnswerOk = false;        // a window variable instead of the program-wide flag
    qint64 rightCountLimit = 32767;  // a 16-bit count stops here instead of wrapping
};

class DrillForm : public Form {
public:
    DrillForm(Registry& registry, const char* name, DrillSettings settings);

    // The window object's variables, kept across unloads.
    qint64 itemCount = 0;     // rows loaded since the window was last loaded
    qint64 tickCount = 0;     // ticks since the last activation
    qint64 rightCount = 0;    // right answers since the last activation
    qint16& answerOk;

    const QString& pool(int array, int slot) const { return pool_[array][slot]; }
    const QString& itemChar(int slot) const { return pool_[0][slot]; }
    const QString& itemKey(int slot) const { return pool_[1][slot]; }
    int lastSlot() const { return settings_.lastSlot; }

    // The loaded window, null while the window is not loaded.
    DrillWindow* ui = nullptr;

    virtual void Timer1_Timer() = 0;
    virtual void Text1_KeyDown(int& /*keyCode*/, int /*shift*/) {}

protected:
    virtual QString title() const = 0;
    virtual ControlTable controls() const = 0;
    virtual std::vector<MenuItem> menuItems() = 0;

    // Engine steps.
    void LoadItemPool(int L);
    void ClampItemCount(qint64 M);
    // r: the whole part of itemCount * x, within the filled slots.
    int drawSlot();
    void ShowRandomItem();
    // Reseeds, draws, and writes the item drawn into Label1 and into the
    // answer box too, so that the first tick counts it. With no row in the
    // pool there is no item, and nothing is counted.
    void showFirstItem();
    void showSlot(int r);
    void PollAnswer();
    bool answerIsRight() const;
    void addRight(qint64 n);
    void showSpeed();
    void ResetHintRows();
    // Fills hint rows 1 to the code's length (at most 4), making each row
    // filled visible with its heading; with RowOne::AsItIs, row 1 only takes
    // its rhyme and keeps the visibility it has.
    enum class RowOne { Shown, AsItIs };
    void ShowKeyHints(RowOne rowOne = RowOne::Shown);
    void familyKeyDown(int keyCode);

    RandomSource& random();

private:
    std::unique_ptr<QWidget> createWindow() final;
    void windowUnloaded() final { ui = nullptr; }
    QString openFailure() const final;

    DrillSettings settings_;
    qint16 ownAnswerOk_ = 0;
    std::vector<std::vector<QString>> pool_;
    int filled_ = 0;          // slots 0 to filled_ - 1 hold rows read from the workbook
    int written_ = 0;         // slots 0 to written_ - 1 written since the window was loaded
};

// The speed in characters per minute: the whole part of right × 60 ÷ (ticks × F),
// in double precision and in that order.
QString speedText(qint64 right, qint64 ticks, double secondsPerTick);

// `text` without its trailing ASCII blanks.
QStringView trimmedRight(const QString& text);

} // namespace qhjx
