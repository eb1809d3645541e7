// The windows' timers tick in one phase: timers started at different moments
// are served together, and stay so after the event loop has been held up
// for longer than their interval.

#include "shell/ui.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

using namespace qhjx;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// The tick times of one timer.
struct Ticks {
    std::vector<Clock::time_point> at;
    explicit Ticks(QTimer* timer)
    {
        QObject::connect(timer, &QTimer::timeout, timer, [this] { at.push_back(Clock::now()); });
    }
};

// The share of the ticks of `a` from `from` on that came in the same pass
// of the event loop as a tick of `b`, microseconds apart. Timers out of
// phase still meet now and then, when the loop wakes late.
double together(const Ticks& a, const Ticks& b, Clock::time_point from)
{
    int ticks = 0, met = 0;
    for (Clock::time_point t : a.at) {
        if (t < from)
            continue;
        ++ticks;
        met += std::any_of(b.at.begin(), b.at.end(), [t](Clock::time_point u) {
            return (t > u ? t - u : u - t) < 300us;
        });
    }
    return ticks > 0 ? double(met) / ticks : 0.0;
}

// Runs the event loop itself: QTest::qWait sleeps between its passes and
// would serve every timer together.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void busyFor(Clock::duration d)
{
    const Clock::time_point until = Clock::now() + d;
    while (Clock::now() < until) {
    }
}

} // namespace

class TimerGridTest : public QObject {
    Q_OBJECT

private slots:
    void timersStartedApartTickTogether()
    {
        ui::FormWindow first(QStringLiteral("first"), QString(), ui::lightGreen);
        ui::FormWindow second(QStringLiteral("second"), QString(), ui::lightGreen);
        QTimer* ten = first.addTimer(10);
        const Clock::time_point tenStarted = Clock::now();   // its expiries: every 10 ms from here
        // Half a grid step later, where an unaligned timer would stay out of phase.
        busyFor(2500us);
        QTimer* five = second.addTimer(5);
        QVERIFY(ten->isActive() && five->isActive());
        QCOMPARE(ten->interval(), 10);
        QCOMPARE(five->interval(), 5);
        Ticks tenTicks(ten), fiveTicks(five);

        runFor(300);
        QVERIFY2(tenTicks.at.size() >= 20, "the 10 ms timer hardly ticked");
        QVERIFY(together(tenTicks, fiveTicks, {}) >= 0.9);

        // The loop held up until 12.5 ms past a tick of both: the 5 ms timer
        // is then more than its interval late and Qt counts its next interval
        // from that moment, half a step off; the 10 ms timer is not. Both
        // are back in one phase.
        const std::size_t stallAt = tenTicks.at.size() + 3;
        QObject::connect(ten, &QTimer::timeout, ten, [&] {
            if (tenTicks.at.size() != stallAt)
                return;
            const Clock::time_point now = Clock::now();
            busyFor(now - (now - tenStarted) % 10ms + 12500us - now);
        });
        runFor(100);
        const Clock::time_point after = Clock::now();
        runFor(300);
        QVERIFY(together(tenTicks, fiveTicks, after) >= 0.9);
        QVERIFY(ten->isActive() && five->isActive());
        QCOMPARE(ten->interval(), 10);
        QCOMPARE(five->interval(), 5);
    }

    void aStoppedTimerStaysStopped()
    {
        // A timer that fell off the grid and was stopped in the same pass of
        // the event loop (its window unloaded) is not started again.
        ui::FormWindow window(QStringLiteral("w"), QString(), ui::lightGreen);
        QTimer* timer = window.addTimer(5);
        bool stopAtNextTick = false, stopped = false;
        QObject::connect(timer, &QTimer::timeout, timer, [&] {
            if (stopAtNextTick && !stopped) {
                timer->stop();
                stopped = true;
            }
        });
        QTimer::singleShot(0, [&] {
            busyFor(20ms);
            stopAtNextTick = true;
        });
        runFor(100);
        QVERIFY(stopped);
        QVERIFY(!timer->isActive());
    }
};

QTEST_MAIN(TimerGridTest)
#include "tst_timer_grid.moc"
