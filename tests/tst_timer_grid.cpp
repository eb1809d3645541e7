// The windows' timers tick in one phase: timers started at different moments
// are served in the same wake-ups of the event loop, and are so again after
// the loop has been held up for longer than their interval; a timer that
// falls behind delivers no fewer ticks than a plain QTimer; and none of this
// ever makes the event loop wait.

#include "shell/ui.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

using namespace qhjx;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// The times this thread went to sleep and was woken: voluntary context
// switches. Ticks taken at the same count came in one wake-up of the loop.
long wakeUps()
{
    rusage r{};
    getrusage(RUSAGE_THREAD, &r);
    return r.ru_nvcsw;
}

std::chrono::nanoseconds threadCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// Set while an event does work of the test's own: keeping the loop busy on
// purpose, or deleting a window (which may touch memory paged out, and sleep).
bool unwatched = false;

void busyFor(Clock::duration d)
{
    unwatched = true;
    const Clock::time_point until = Clock::now() + d;
    while (Clock::now() < until) {
    }
}

// Watches every event the application delivers for one that waits: one that
// sleeps, or spins for more than half a millisecond of the thread's time.
// The thread's time, not the clock's: a loaded machine that takes the
// processor away does not count.
class WatchedApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (depth_++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --depth_;
            return handled;
        }
        unwatched = false;
        const long sleptBefore = wakeUps();
        const std::chrono::nanoseconds cpuBefore = threadCpu();
        const bool handled = QApplication::notify(receiver, event);
        --depth_;
        if (!unwatched) {
            const std::chrono::nanoseconds cpu = threadCpu() - cpuBefore;
            const bool slept = wakeUps() != sleptBefore;
            if (slept || cpu > 500us) {
                ++waited;
                longest = std::max(longest, cpu);
            }
        }
        return handled;
    }

    int waited = 0;                      // events that slept or spun
    std::chrono::nanoseconds longest{};  // the most thread time one of them took

private:
    int depth_ = 0;
};

WatchedApplication* watched()
{
    return static_cast<WatchedApplication*>(QCoreApplication::instance());
}

// The ticks of one timer and the wake-up each came in.
struct Ticks {
    std::vector<Clock::time_point> at;
    std::vector<long> wake;
    explicit Ticks(QTimer* timer)
    {
        QObject::connect(timer, &QTimer::timeout, timer, [this] {
            at.push_back(Clock::now());
            wake.push_back(wakeUps());
        });
    }
    std::size_t size() const { return at.size(); }
};

// The share of the ticks of `a` from `from` on that came in the same wake-up
// as a tick of `b`.
double together(const Ticks& a, const Ticks& b, Clock::time_point from)
{
    int ticks = 0, met = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a.at[i] < from)
            continue;
        ++ticks;
        met += std::find(b.wake.begin(), b.wake.end(), a.wake[i]) != b.wake.end();
    }
    return ticks > 0 ? double(met) / ticks : 0.0;
}

// Runs the event loop itself: QTest::qWait sleeps between its passes and
// would serve every timer together.
void runFor(std::chrono::milliseconds d)
{
    QEventLoop loop;
    QTimer::singleShot(d, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs `f` once, from the event loop, at the `n`th tick of `timer`.
void atTick(QTimer* timer, int n, std::function<void()> f)
{
    auto count = std::make_shared<int>(0);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(timer, &QTimer::timeout, timer, [=] {
        if (++*count == n) {
            QObject::disconnect(*connection);
            f();
        }
    });
}

// Runs `f` once from the event loop, in an event of its own.
void soon(std::function<void()> f)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(f), Qt::QueuedConnection);
}

ui::FormWindow* newWindow(std::vector<std::unique_ptr<ui::FormWindow>>& windows)
{
    windows.push_back(std::make_unique<ui::FormWindow>(QStringLiteral("w"), QString(), ui::lightGreen));
    return windows.back().get();
}

} // namespace

class TimerGridTest : public QObject {
    Q_OBJECT

private slots:
    void init() { watched()->waited = 0; }

    // Whatever a test did to the grid, no event of the loop waited for it.
    void cleanup()
    {
        QVERIFY2(watched()->waited == 0,
                 qPrintable(QStringLiteral("%1 events slept or spun, the longest for %2 us of the thread's time")
                                .arg(watched()->waited)
                                .arg(std::chrono::duration_cast<std::chrono::microseconds>(watched()->longest).count())));
    }

    void timersStartedApartShareWakeUps_data()
    {
        QTest::addColumn<int>("first");         // interval of the timer started first, ms
        QTest::addColumn<int>("second");        // interval of the one started after it
        QTest::addColumn<int>("afterTickUs");   // when, after a tick of the first; -1: inside that tick

        QTest::newRow("in the tick of the first") << 10 << 5 << -1;
        QTest::newRow("just after a tick") << 10 << 5 << 300;
        QTest::newRow("half a step after") << 10 << 5 << 2500;
        QTest::newRow("just before the next point") << 10 << 5 << 4700;
        QTest::newRow("slower one second") << 5 << 10 << 2500;
        QTest::newRow("a 100 ms one beside a 5 ms one") << 5 << 100 << 1300;
    }

    void timersStartedApartShareWakeUps()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, afterTickUs);
        std::vector<std::unique_ptr<ui::FormWindow>> windows;
        QTimer* a = newWindow(windows)->addTimer(first);
        ui::FormWindow* secondWindow = newWindow(windows);
        QTimer* b = nullptr;
        Ticks aTicks(a);
        atTick(a, 3, [&] {
            if (afterTickUs < 0) {
                b = secondWindow->addTimer(second);
                return;
            }
            busyFor(std::chrono::microseconds(afterTickUs));
            soon([&] { b = secondWindow->addTimer(second); });
        });
        runFor(100ms + std::chrono::milliseconds(second));
        QVERIFY(b && a->isActive() && b->isActive());
        QCOMPARE(b->interval(), second);
        Ticks bTicks(b);

        const long wakesBefore = wakeUps();
        const Clock::time_point from = Clock::now();
        runFor(std::chrono::milliseconds(std::max(500, 10 * second)));
        const double steps = double((Clock::now() - from) / 1us) / double(std::min(first, second) * 1000);
        const long wakes = wakeUps() - wakesBefore;

        const Ticks& slower = first > second ? aTicks : bTicks;
        const Ticks& faster = first > second ? bTicks : aTicks;
        const double share = together(slower, faster, from);
        QVERIFY2(slower.size() >= 4, "the slower timer hardly ticked");
        QVERIFY2(share >= 0.7, qPrintable(QStringLiteral("%1 of the ticks together").arg(share)));
        // One wake-up per step of the faster timer, and a few more.
        QVERIFY2(wakes <= 1.2 * steps,
                 qPrintable(QStringLiteral("%1 wake-ups in %2 steps").arg(wakes).arg(steps)));
    }

    // The loop held up from a tick of every timer to `stallMs` after it: a
    // timer late by more than its interval has Qt count its next interval
    // from that moment, off the grid; one late by less keeps its phase. The
    // 100 ms timer is never thrown off; all of them end up in one phase.
    void backOnTheGridAfterAStall_data()
    {
        QTest::addColumn<double>("stallMs");
        QTest::addColumn<int>("stalls");

        QTest::newRow("shorter than a step") << 3.5 << 1;
        QTest::newRow("the 5 ms timer half a step off") << 12.5 << 1;
        QTest::newRow("both fast timers off") << 22.5 << 1;
        QTest::newRow("over several steps") << 51.3 << 1;
        QTest::newRow("again and again") << 12.5 << 8;
    }

    void backOnTheGridAfterAStall()
    {
        QFETCH(double, stallMs);
        QFETCH(int, stalls);
        std::vector<std::unique_ptr<ui::FormWindow>> windows;
        QTimer* slow = newWindow(windows)->addTimer(100);
        QTimer* ten = newWindow(windows)->addTimer(10);
        QTimer* five = newWindow(windows)->addTimer(5);
        Ticks slowTicks(slow), tenTicks(ten), fiveTicks(five);
        int stalled = 0;
        QObject::connect(slow, &QTimer::timeout, slow, [&] {
            if (slowTicks.size() >= 2 && stalled < stalls) {
                ++stalled;
                busyFor(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(stallMs)));
            }
        });
        runFor(std::chrono::milliseconds(200 + 100 * stalls));
        QCOMPARE(stalled, stalls);

        const long wakesBefore = wakeUps();
        const Clock::time_point from = Clock::now();
        runFor(500ms);
        const double steps = double((Clock::now() - from) / 1us) / 5000.0;
        const long wakes = wakeUps() - wakesBefore;
        QVERIFY(slow->isActive() && ten->isActive() && five->isActive());
        QCOMPARE(ten->interval(), 10);
        QCOMPARE(five->interval(), 5);
        QVERIFY2(together(slowTicks, fiveTicks, from) >= 0.6,
                 qPrintable(QStringLiteral("100 ms: %1 of the ticks together").arg(together(slowTicks, fiveTicks, from))));
        QVERIFY2(together(tenTicks, fiveTicks, from) >= 0.8,
                 qPrintable(QStringLiteral("10 ms: %1 of the ticks together").arg(together(tenTicks, fiveTicks, from))));
        QVERIFY2(wakes <= 1.2 * steps, qPrintable(QStringLiteral("%1 wake-ups in %2 steps").arg(wakes).arg(steps)));
    }

    // A grid timer beside a plain precise QTimer, both 5 ms, started in the
    // same handler, while a handler longer than the interval holds up the
    // loop. A plain timer that falls behind is served again as soon as the
    // loop is free, and counts its next interval from there; the grid timer
    // must tick at least as often, yet never more often than its interval.
    void aLateTimerDeliversNoFewerTicksThanAPlainOne_data()
    {
        QTest::addColumn<QString>("loaded");   // whose handler takes `costUs`
        QTest::addColumn<int>("costUs");

        QTest::newRow("grid, 5.5 ms") << "grid" << 5500;
        QTest::newRow("grid, 12 ms") << "grid" << 12000;
        QTest::newRow("plain, 8 ms") << "plain" << 8000;
        QTest::newRow("both, 5.5 ms") << "both" << 5500;
        QTest::newRow("now and then, 12 ms") << "every 4th tick of both" << 12000;
    }

    void aLateTimerDeliversNoFewerTicksThanAPlainOne()
    {
        QFETCH(QString, loaded);
        QFETCH(int, costUs);
        std::vector<std::unique_ptr<ui::FormWindow>> windows;
        ui::FormWindow* window = newWindow(windows);
        QTimer plain;
        plain.setTimerType(Qt::PreciseTimer);
        plain.setInterval(5);
        QTimer* grid = nullptr;
        std::unique_ptr<Ticks> gridTicks, plainTicks;
        Clock::time_point started;
        const auto load = [&](QTimer* timer, const Ticks& ticks) {
            const bool now = loaded == QLatin1String("both") || loaded == QLatin1String(timer == &plain ? "plain" : "grid");
            const bool sometimes = loaded.startsWith(QLatin1String("every"));
            QObject::connect(timer, &QTimer::timeout, timer, [=, &ticks] {
                if (now || (sometimes && ticks.size() % 4 == 0))
                    busyFor(std::chrono::microseconds(costUs));
            });
        };
        soon([&] {
            started = Clock::now();
            grid = window->addTimer(5);
            plain.start();
            gridTicks = std::make_unique<Ticks>(grid);
            plainTicks = std::make_unique<Ticks>(&plain);
            load(grid, *gridTicks);
            load(&plain, *plainTicks);
        });
        runFor(600ms);
        grid->stop();
        plain.stop();
        const long due = (Clock::now() - started) / 5ms;

        const long g = long(gridTicks->size()), p = long(plainTicks->size());
        QVERIFY2(p >= 20, qPrintable(QStringLiteral("the plain timer ticked %1 times").arg(p)));
        QVERIFY2(g >= p && g <= due + 1,
                 qPrintable(QStringLiteral("grid %1 ticks, plain %2, due %3").arg(g).arg(p).arg(due)));
        // Its first tick comes at the point before the plain timer's first.
        QVERIFY(gridTicks->wake[0] <= plainTicks->wake[0]);
        QCOMPARE(grid->interval(), 5);
    }

    // A timer stopped while it waits to be put on the grid (its window
    // unloaded) is not started again, and one deleted is forgotten.
    void aStoppedTimerStaysStopped_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("right after its start") << "start";
        QTest::newRow("in the pass it fell off the grid") << "stall";
        QTest::newRow("deleted right after its start") << "delete";
    }

    void aStoppedTimerStaysStopped()
    {
        QFETCH(QString, when);
        std::vector<std::unique_ptr<ui::FormWindow>> windows;
        QTimer* other = newWindow(windows)->addTimer(5);
        Ticks otherTicks(other);
        ui::FormWindow* window = newWindow(windows);
        QTimer* timer = nullptr;
        int ticksAfterStop = 0;
        bool stopped = false;
        soon([&] {
            timer = window->addTimer(5);
            QObject::connect(timer, &QTimer::timeout, timer, [&] {
                ticksAfterStop += stopped;
                if (when == QLatin1String("stall") && !stopped) {
                    busyFor(12500us);
                    // Another tick is due at once; stop it before it comes.
                    soon([&] {
                        timer->stop();
                        stopped = true;
                    });
                }
            });
            if (when == QLatin1String("start")) {
                timer->stop();
                stopped = true;
            } else if (when == QLatin1String("delete")) {
                unwatched = true;
                windows.erase(std::find_if(windows.begin(), windows.end(),
                                           [&](const auto& w) { return w.get() == window; }));
                timer = nullptr;
                stopped = true;
            }
        });
        runFor(100ms);
        QVERIFY(stopped);
        QCOMPARE(ticksAfterStop, 0);
        if (timer)
            QVERIFY(!timer->isActive());
        QVERIFY(other->isActive() && otherTicks.size() >= 10);
    }
};

int main(int argc, char** argv)
{
    WatchedApplication app(argc, argv);
    TimerGridTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_timer_grid.moc"
