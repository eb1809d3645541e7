#include "drills/engine/drill.h"

#include "drills/engine/random.h"
#include "drills/engine/rhymes.h"
#include "shell/registry.h"

#include <QAction>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qhjx {

// The reference points into the vector, so it must not be used after entries are added or removed.
// An unknown name throws, which exposes a misspelt name as soon as the table is built.
ControlSpec& control(ControlTable& table, const char* name)
{
    for (ControlSpec& entry : table)
        if (qstrcmp(entry.name, name) == 0)
            return entry;
    throw std::logic_error(std::string("no control ") + name);
}

// Names that are not in the table are passed over silently, unlike in control().
void removeControls(ControlTable& table, std::initializer_list<const char*> names)
{
    std::erase_if(table, [names](const ControlSpec& entry) {
        return std::any_of(names.begin(), names.end(),
                           [&entry](const char* name) { return qstrcmp(entry.name, name) == 0; });
    });
}

namespace {

using LabelMember = ui::Label* DrillWindow::*;
// Pointers to members let the constructor and captioned() share one list of names; a label not
// listed here is still created, but no member points to it.
constexpr std::pair<const char*, LabelMember> labelMembers[] = {
    {"Label1", &DrillWindow::Label1},   {"Label2", &DrillWindow::Label2},
    {"Label3", &DrillWindow::Label3},   {"Label4", &DrillWindow::Label4},
    {"Label5", &DrillWindow::Label5},   {"Label6", &DrillWindow::Label6},
    {"Label7", &DrillWindow::Label7},   {"Label8", &DrillWindow::Label8},
    {"Label9", &DrillWindow::Label9},   {"Label10", &DrillWindow::Label10},
    {"Label11", &DrillWindow::Label11}, {"Label12", &DrillWindow::Label12},
    {"Label13", &DrillWindow::Label13}, {"Label14", &DrillWindow::Label14},
    {"Label15", &DrillWindow::Label15}, {"Label16", &DrillWindow::Label16},
};

} // namespace

DrillWindow::DrillWindow(const QString& name, const QString& title, const ControlTable& controls)
    : ui::FormWindow(name, title, ui::lightGreen)
{
    for (const ControlSpec& entry : controls) {
        const QRect place = ui::rect(entry.place.x(), entry.place.y(), entry.place.width(), entry.place.height());
        ui::Captioned* made = nullptr;
        QWidget* widget = nullptr;
        if (entry.kind == ControlSpec::Kind::Label) {
            auto* label = new ui::Label(area(), QString::fromLatin1(entry.name), entry.caption, place, entry.look);
            for (const auto& [member, slot] : labelMembers)
                if (qstrcmp(member, entry.name) == 0)
                    this->*slot = label;
            made = label;
            widget = label;
        } else {
            auto* box = new ui::TextBox(area(), QString::fromLatin1(entry.name), entry.caption, place,
                                        entry.look.points);
            if (entry.maxLength > 0)
                box->setMaxLength(entry.maxLength);
            // Only the horizontal part of the table's alignment is used; the text is centred
            // vertically whatever the entry says.
            box->setAlignment((entry.look.align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
            if (qstrcmp(entry.name, "Text1") == 0)
                Text1 = box;
            else if (qstrcmp(entry.name, "Text2") == 0)
                Text2 = box;
            made = box;
            widget = box;
        }
        widget->setVisible(entry.visible);
        // The bindings are only collected here; createWindow hands them to the data source once
        // all controls exist.
        if (!entry.column.isEmpty())
            bindings.push_back({made, entry.column});
    }
    if (Text1) {
        // The answer box is first in the tab order, so it holds the focus
        // when the window opens.
        Text1->setFocus();
    }
}

// Gives null for an unknown name and also for a control the table left out. The pool steps use the
// result unchecked, so each pooled name needs an entry in the drill's control table.
ui::Captioned* DrillWindow::captioned(const char* name) const
{
    if (qstrcmp(name, "Text1") == 0)
        return Text1;
    if (qstrcmp(name, "Text2") == 0)
        return Text2;
    for (const auto& [member, slot] : labelMembers)
        if (qstrcmp(member, name) == 0)
            return this->*slot;
    return nullptr;
}

// The initialisers run in the order of declaration: answerOk reads the parameter before settings_
// is moved from it, and pool_ must then size itself from settings_. The + 1 gives slots 0 to
// lastSlot.
DrillForm::DrillForm(Registry& registry, const char* name, DrillSettings settings)
    : Form(registry, name),
      answerOk(settings.ownAnswerOk ? ownAnswerOk_ : qhjx::answerOk),
      settings_(std::move(settings)),
      pool_(settings_.pooled.size(), std::vector<QString>(settings_.lastSlot + 1))
{
}

std::unique_ptr<QWidget> DrillForm::createWindow()
{
    auto window = std::make_unique<DrillWindow>(name(), title(), controls());
    ui = window.get();
    written_ = 0;
    for (MenuItem& item : menuItems()) {
        QAction* action = window->addMenuItem(QString::fromLatin1(item.name), QString::fromUtf8(item.caption));
        connect(action, &QAction::triggered, this, std::move(item.handler));
    }
    window->Data1.emplace(forms.dataPath(QString::fromLatin1(settings_.workbook)), window->bindings);
    window->Timer1 = window->addTimer(settings_.intervalMs);
    connect(window->Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    if (window->Text1)
        connect(window->Text1, &ui::TextBox::keyDown, this, [this](int keyCode, int shift) {
            Text1_KeyDown(keyCode, shift);
        });
    return window;
}

QString DrillForm::openFailure() const
{
    return ui && ui->Data1 ? ui->Data1->failure() : QString();
}

RandomSource& DrillForm::random()
{
    return forms.random();
}

void DrillForm::LoadItemPool(int L)
{
    // A row is copied from the data source's current row, not from what the
    // bound controls show: after a drill has written a drawn item into them,
    // a later load still takes the row itself.
    // Where the rows go: while slots remain that no load since the window
    // was loaded has written, a load puts its rows there first, and goes on
    // from slot 0 once every slot holds a row; a load into a full pool writes
    // from slot 0. So a sheet longer than one load keeps every row read while
    // the pool has room (a 25-row sheet read 24 rows at a time holds all 25
    // after the second load), and the filled slots stay one run from slot 0,
    // which is what the draw ranges over. A window loaded afresh reads its
    // sheet from the first row again, into slot 0 onwards.
    // The rows are read ahead of the cursor and the cursor moved over them at
    // once, so that the bound controls are written for the last move only.
    DataSource& data = *ui->Data1;
    const int rows = std::min(L + 1, data.rowsLeft());
    const int size = settings_.lastSlot + 1;
    const int first = written_ < size ? written_ : 0;
    for (std::size_t array = 0; array < pool_.size(); ++array) {
        const ui::Captioned* control = ui->captioned(settings_.pooled[array]);
        for (int i = 0; i < rows; ++i)
            pool_[array][(first + i) % size] = data.field(control, i);
    }
    data.MoveNext(rows);
    itemCount += rows;
    written_ = std::min(size, written_ + rows);
    filled_ = std::max(filled_, written_);
}

void DrillForm::ClampItemCount(qint64 M)
{
    if (itemCount > M)
        itemCount = static_cast<qint64>(static_cast<double>(M) * random().next());
}

int DrillForm::drawSlot()
{
    // itemCount counts every row read since it was last set to 0, and a
    // sheet longer than the pool brings it past the slots that hold rows:
    // the draw then ranges over the filled slots only, so it always lands on
    // an item within 0 to N.
    const qint64 range = std::min<qint64>(itemCount, filled_);
    // The cast drops the fraction: 24 filled slots and a draw of 0.5 give slot 12. A range of 0
    // gives slot 0, which holds empty texts if nothing was ever loaded.
    return static_cast<int>(static_cast<double>(range) * static_cast<double>(random().next()));
}

void DrillForm::showSlot(int r)
{
    for (std::size_t array = 0; array < pool_.size(); ++array)
        ui->captioned(settings_.pooled[array])->setCaption(pool_[array][r]);
}

void DrillForm::ShowRandomItem()
{
    random().reseed();
    showSlot(drawSlot());
}

// Label2 is not written here, so the code on show is still the one the load left there.
void DrillForm::showFirstItem()
{
    random().reseed();
    const int r = drawSlot();
    ui->Label1->setCaption(itemChar(r));
    ui->Text1->setCaption(itemChar(r));
}

// The result is a view into `text` and must not outlive it. Only U+0020 is cut; an ideographic
// space stays.
QStringView trimmedRight(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    return QStringView(text).left(n);
}

bool DrillForm::answerIsRight() const
{
    // With no row in the pool there is nothing to type: an empty box is not
    // an answer.
    if (filled_ == 0)
        return false;
    const QString answer = ui->Text1->text();
    // Only the caption is trimmed; the typed text must match exactly, its own blanks included.
    if (settings_.test == DrillSettings::Test::Item)
        return QStringView(answer) == trimmedRight(ui->Label1->caption());
    const QString& key = ui->Label2->caption();
    // Upper-casing the answer lets "a" pass for the key "A".
    return QStringView(answer) == trimmedRight(key) || (!answer.isEmpty() && answer.toUpper() == key);
}

void DrillForm::addRight(qint64 n)
{
    rightCount = std::min(rightCount + n, settings_.rightCountLimit);
}

// 10 right answers in 500 ticks of 0.01 s give 600 / 5 = 120. `ticks` must be above zero;
// PollAnswer raises tickCount before it shows a speed.
QString speedText(qint64 right, qint64 ticks, double secondsPerTick)
{
    const double product = static_cast<double>(ticks) * secondsPerTick;
    const qint64 numerator = right * 60;
    return QString::number(static_cast<qint64>(std::floor(static_cast<double>(numerator) / product)));
}

void DrillForm::showSpeed()
{
    ui->Label11->setCaption(speedText(rightCount, tickCount, settings_.secondsPerTick));
}

void DrillForm::PollAnswer()
{
    ++tickCount;
    if (answerIsRight()) {
        answerOk = 1;
        // The order decides whether the speed includes the answer just given: for a first right
        // answer at tick 200 of 0.01 s, SpeedThenCount shows 0 and CountThenSpeed shows 30.
        if (settings_.order == DrillSettings::Order::SpeedThenCount) {
            showSpeed();
            addRight(1);
        } else {
            addRight(1);
            showSpeed();
        }
    } else {
        answerOk = 0;
        // Whatever does not match at a tick is cleared, so an answer cannot be built up over
        // several ticks.
        ui->Text1->setCaption(QString());
    }
}

void DrillForm::ResetHintRows()
{
    DrillWindow& w = *ui;
    for (ui::Label* label : {w.Label2, w.Label3, w.Label5, w.Label6})
        label->setShown(true);
    for (ui::Label* label : {w.Label4, w.Label7, w.Label8, w.Label9, w.Label14, w.Label15})
        label->setShown(false);
    for (ui::Label* label : {w.Label3, w.Label4, w.Label9})
        label->setCaption(QString());
    // Emptying the box keeps the answer just counted from being polled against the next item.
    w.Text1->setCaption(QString());
}

void DrillForm::ShowKeyHints(RowOne rowOne)
{
    DrillWindow& w = *ui;
    const std::pair<ui::Label*, ui::Label*> rows[4] = {
        {w.Label6, w.Label3}, {w.Label7, w.Label4}, {w.Label8, w.Label9}, {w.Label15, w.Label14}};
    const QString code = w.Label2->caption();
    // A code of two characters fills rows 1 and 2 only; an empty code changes nothing.
    const qsizetype n = std::min<qsizetype>(code.size(), 4);
    for (qsizetype i = 0; i < n; ++i) {
        auto [heading, rhyme] = rows[i];
        if (i > 0 || rowOne == RowOne::Shown) {
            heading->setShown(true);
            rhyme->setShown(true);
        }
        // A key without a rhyme leaves the row's caption as it was.
        if (const QString* text = RhymeForKey(code.mid(i, 1)))
            rhyme->setCaption(*text);
    }
}

// Enter moves on to another item without touching the counters; other keys only fill in the hints
// for the code on show.
void DrillForm::familyKeyDown(int keyCode)
{
    if (keyCode == 13) {
        ResetHintRows();
        ShowRandomItem();
    }
    ShowKeyHints();
}

} // namespace qhjx
