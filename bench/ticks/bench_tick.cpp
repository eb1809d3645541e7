// One timer tick of each drill window, and the opening of the 1,000-row
// common-characters workbook into a pool, through the real windows over the
// shipped drill material. Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.
//
// A tick is measured with the drill's own timer stopped, by calling its
// Timer1_Timer as the timer would. Two cases per drill:
//   EmptyBox     the answer box is empty and the item is not: the tick has
//                nothing to change and must write no widget;
//   WrongAnswer  a wrong character is put into the box before every tick,
//                which the tick empties (the iteration holds both writes;
//                BoxWriteAndClear is the same two writes without the tick).
// Before each timed loop a checking pass runs ticks with every write counted:
// the text boxes' textChanged signals, label captions that differ afterwards,
// and every event that reaches a widget of the window during the pass and
// while the event loop then runs (repaints, relayouts, resizes, moves).
// The counters are per tick.

#include "drills/codes/form2.h"
#include "drills/codes/family.h"
#include "drills/codes/sub10.h"
#include "drills/codes/sub11.h"
#include "drills/codes/sub13.h"
#include "drills/codes/sub9.h"
#include "drills/engine/drill.h"
#include "drills/engine/random.h"
#include "drills/roots/sub1.h"
#include "drills/roots/sub8.h"
#include "drills/vocab/sub12.h"
#include "drills/vocab/sub2.h"
#include "drills/vocab/sub4.h"
#include "shell/registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>

using namespace qhjx;

namespace {

Registry* forms = nullptr;

// Runs the event loop until it has had nothing to do for a while.
void settle(int quietMs = 50)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < quietMs) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct DrillEntry {
    const char* name;
    std::function<DrillForm&()> form;
};

const std::vector<DrillEntry>& drills()
{
    static const std::vector<DrillEntry> list = {
        {"sub9", [] () -> DrillForm& { return forms->sub9(); }},
        {"sub2", [] () -> DrillForm& { return forms->sub2(); }},
        {"sub1", [] () -> DrillForm& { return forms->sub1(); }},
        {"sub8", [] () -> DrillForm& { return forms->sub8(); }},
        {"sub10", [] () -> DrillForm& { return forms->sub10(); }},
        {"sub11", [] () -> DrillForm& { return forms->sub11(); }},
        {"sub13", [] () -> DrillForm& { return forms->sub13(); }},
        {"Form2", [] () -> DrillForm& { return forms->form2(); }},
        {"sub4", [] () -> DrillForm& { return forms->sub4(); }},
        {"sub12", [] () -> DrillForm& { return forms->sub12(); }},
    };
    return list;
}

// Shows the drill as the main menu does (loaded, maximised, activated, its
// pool loaded by its activation step) and stops its timer, once per run.
DrillForm& opened(const DrillEntry& entry)
{
    DrillForm& drill = entry.form();
    if (!drill.ui) {
        drill.show();
        settle();
        if (drill.ui)
            drill.ui->Timer1->stop();
        settle();
    }
    return drill;
}

// Why this drill's tick cannot be measured yet, or empty.
QString unfit(DrillForm& drill)
{
    if (!drill.ui)
        return QStringLiteral("the window did not open");
    if (!drill.ui->Label1 || !drill.ui->Text1)
        return QStringLiteral("the window has no Label1 or Text1 yet");
    if (trimmedRight(drill.ui->Label1->caption()).isEmpty())
        return QStringLiteral("the item on show is empty");
    const qint64 ticks = drill.tickCount;
    drill.ui->Text1->setText(QStringLiteral("错"));
    drill.Timer1_Timer();
    if (drill.tickCount != ticks + 1 || !drill.ui->Text1->text().isEmpty())
        return QStringLiteral("Timer1_Timer does not poll yet");
    return {};
}

QString wrongAnswer(DrillForm& drill)
{
    return trimmedRight(drill.ui->Label1->caption()) == u"错" ? QStringLiteral("对") : QStringLiteral("错");
}

// Counts every write to the drill window during a checking pass.
class WriteWatch final : public QObject {
public:
    explicit WriteWatch(DrillWindow& window) : window_(window)
    {
        for (QLineEdit* box : window.findChildren<QLineEdit*>())
            connections_.push_back(connect(box, &QLineEdit::textChanged, this, [this] { ++boxWrites; }));
        for (QLabel* label : window.findChildren<QLabel*>())
            captions_.insert(label, label->text());
        qApp->installEventFilter(this);
    }
    ~WriteWatch() override
    {
        qApp->removeEventFilter(this);
        for (const auto& c : connections_)
            disconnect(c);
    }
    int labelChanges() const
    {
        int n = 0;
        for (auto it = captions_.begin(); it != captions_.end(); ++it)
            if (it.key()->text() != it.value())
                ++n;
        return n;
    }

    int boxWrites = 0;
    std::map<QEvent::Type, int> events;   // reaching a widget of the window

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->window() == &window_)
                ++events[event->type()];
        }
        return false;
    }

private:
    DrillWindow& window_;
    QHash<QLabel*, QString> captions_;
    std::vector<QMetaObject::Connection> connections_;
};

constexpr int CheckTicks = 2000;

// The checking pass: `step` runs CheckTicks times with every write counted,
// then the event loop runs the repaints and relayouts they asked for.
void countWrites(benchmark::State& state, DrillForm& drill, const std::function<void()>& step)
{
    settle();
    WriteWatch watch(*drill.ui);
    for (int i = 0; i < CheckTicks; ++i)
        step();
    settle();
    int events = 0;
    QStringList kinds;
    for (const auto& [type, n] : watch.events) {
        events += n;
        kinds << QStringLiteral("%1x%2").arg(int(type)).arg(n);
    }
    state.counters["box_writes"] = double(watch.boxWrites) / CheckTicks;
    state.counters["label_changes"] = watch.labelChanges();
    state.counters["widget_events"] = double(events) / CheckTicks;
    if (!kinds.isEmpty())
        state.SetLabel(("events " + kinds.join(QLatin1Char(' '))).toStdString());
}

void BM_TickEmptyBox(benchmark::State& state, const DrillEntry* entry)
{
    DrillForm& drill = opened(*entry);
    if (const QString why = unfit(drill); !why.isEmpty()) {
        state.SkipWithError(why.toUtf8().constData());
        return;
    }
    drill.ui->Text1->setCaption(QString());
    countWrites(state, drill, [&drill] { drill.Timer1_Timer(); });
    for (auto _ : state)
        drill.Timer1_Timer();
    if (drill.answerOk != 0 || !drill.ui->Text1->text().isEmpty())
        state.SkipWithError("an empty box was counted as an answer");
}

void BM_TickWrongAnswer(benchmark::State& state, const DrillEntry* entry)
{
    DrillForm& drill = opened(*entry);
    if (const QString why = unfit(drill); !why.isEmpty()) {
        state.SkipWithError(why.toUtf8().constData());
        return;
    }
    const QString wrong = wrongAnswer(drill);
    QLineEdit* box = drill.ui->Text1;
    countWrites(state, drill, [&] {
        box->setText(wrong);
        drill.Timer1_Timer();
    });
    for (auto _ : state) {
        box->setText(wrong);
        drill.Timer1_Timer();
    }
    if (drill.answerOk != 0 || !box->text().isEmpty())
        state.SkipWithError("the wrong answer was not wiped");
}

void BM_BoxWriteAndClear(benchmark::State& state, const DrillEntry* entry)
{
    DrillForm& drill = opened(*entry);
    if (!drill.ui || !drill.ui->Label1 || !drill.ui->Text1) {
        state.SkipWithError("the window did not open or has no Label1 or Text1 yet");
        return;
    }
    const QString wrong = wrongAnswer(drill);
    ui::TextBox* box = drill.ui->Text1;
    for (auto _ : state) {
        box->setText(wrong);
        box->setCaption(QString());
    }
}

// The load of the common-characters drill: its window built from its design
// values with the data source opening cyz.xls, then its activation step
// reading the rows into the pool (LoadItemPool(1000)).
template <class T>
concept Activatable = requires(T& form) { form.Form_Activate(); };

void BM_OpenSub2Window(benchmark::State& state)
{
    Sub2& sub2 = forms->sub2();
    sub2.load();
    const bool fit = sub2.ui && sub2.ui->Data1 && sub2.ui->Data1->failure().isEmpty();
    sub2.unload();
    flushDeletes();
    if (!fit) {
        state.SkipWithError("cyz.xls did not open");
        return;
    }
    for (auto _ : state) {
        sub2.load();
        state.PauseTiming();
        sub2.unload();
        flushDeletes();
        state.ResumeTiming();
    }
}

// A template, so that the call of sub2's activation step is only compiled
// once sub2 has one of its own.
template <class T = Sub2>
void BM_OpenAndLoadSub2(benchmark::State& state)
{
    if constexpr (!Activatable<T>) {
        state.SkipWithError("sub2 has no activation step yet");
    } else {
        T& sub2 = forms->sub2();
        sub2.unload();
        flushDeletes();
        qint64 rows = 0;
        for (auto _ : state) {
            sub2.load();
            sub2.Form_Activate();
            state.PauseTiming();
            rows = sub2.itemCount;
            sub2.itemCount = 0;
            sub2.unload();
            flushDeletes();
            state.ResumeTiming();
        }
        if (rows == 0)
            state.SkipWithError("sub2's activation loaded no rows");
        state.counters["rows"] = double(rows);
    }
}

// The family window with sub2's pool over a workbook that is not there: the
// cost of building the window alone, without its data source's rows.
class BareWindow final : public DrillForm {
public:
    explicit BareWindow(Registry& registry)
        : DrillForm(registry, "bare",
                    {.workbook = "no-such-workbook.xls", .pooled = {"Label1", "Label2", "Text2"},
                     .lastSlot = 1000, .intervalMs = 10, .secondsPerTick = 0.01, .ownAnswerOk = true})
    {
    }
    void Timer1_Timer() override { PollAnswer(); }

protected:
    QString title() const override { return QStringLiteral("常用字"); }
    ControlTable controls() const override
    {
        ControlTable table = familyControls();
        control(table, "Label1").column = QStringLiteral("常用字");
        return table;
    }
    std::vector<MenuItem> menuItems() override { return {}; }
};

void BM_BuildFamilyWindow(benchmark::State& state)
{
    BareWindow drill(*forms);
    for (auto _ : state) {
        drill.load();
        state.PauseTiming();
        drill.unload();
        flushDeletes();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The answer box's cursor would blink and repaint during the checking
    // passes; with it still, every repaint seen there comes from a tick.
    QApplication::setCursorFlashTime(0);
    benchmark::Initialize(&argc, argv);

    ClockRandom random;
    Registry registry(QStringLiteral(QHJX_DATA_DIR), random);
    registry.onReport = [](const QString& message) { qWarning("%s", qPrintable(message)); };
    forms = &registry;

    for (const DrillEntry& entry : drills()) {
        benchmark::RegisterBenchmark((std::string("BM_TickEmptyBox/") + entry.name).c_str(), BM_TickEmptyBox,
                                     &entry)->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark((std::string("BM_TickWrongAnswer/") + entry.name).c_str(),
                                     BM_TickWrongAnswer, &entry)->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark((std::string("BM_BoxWriteAndClear/") + entry.name).c_str(),
                                     BM_BoxWriteAndClear, &entry)->Unit(benchmark::kNanosecond);
    }
    benchmark::RegisterBenchmark("BM_BuildFamilyWindow", BM_BuildFamilyWindow)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OpenSub2Window", BM_OpenSub2Window)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OpenAndLoadSub2", BM_OpenAndLoadSub2<>)->Unit(benchmark::kMillisecond);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
