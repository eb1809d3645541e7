#include "shell/timer_grid.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <thread>
#include <vector>

namespace qhjx::ui {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The grid's origin: the moment the first timer goes on it.
Clock::time_point epoch()
{
    static const Clock::time_point origin = Clock::now();
    return origin;
}

// How far past a point of the grid a timer may start and still count as
// started on it.
constexpr auto onPoint = 200us;

// Waits for the next point of the grid and returns it, or returns the point
// just passed when it is less than a trifle ago: the timers that one handler
// starts one after another (a menu item that loads several windows) then
// share one point instead of waiting a step each. The thread sleeps through
// most of a wait and spins the last millisecond, since a sleep may end late;
// a thread preempted past the point by more than a trifle takes the next one.
Clock::time_point waitForGridPoint()
{
    const Clock::time_point origin = epoch();
    for (int attempt = 0;; ++attempt) {
        const Clock::time_point now = Clock::now();
        const Clock::time_point passed = origin + (now - origin) / timerGridStep * timerGridStep;
        if (now - passed < onPoint)
            return passed;
        const Clock::time_point point = passed + timerGridStep;
        if (point - now > 1ms)
            std::this_thread::sleep_until(point - 1ms);
        Clock::time_point reached;
        while ((reached = Clock::now()) < point) {
        }
        if (reached - point < onPoint || attempt == 3)
            return point;
    }
}

// Follows one timer's expiries as Qt computes them and notices when the
// timer has left the grid.
class GridKeeper final : public QObject {
public:
    explicit GridKeeper(QTimer* timer) : QObject(timer), timer_(timer)
    {
        connect(timer, &QTimer::timeout, this, &GridKeeper::ticked);
    }

    // Starts the timer at `point`, which is now.
    void start(Clock::time_point point)
    {
        timer_->start();
        due_ = point + timer_->intervalAsDuration();
    }
    bool running() const { return timer_->isActive(); }

private:
    void ticked();

    QTimer* timer_;
    Clock::time_point due_;   // the expiry that fires next
};

std::vector<QPointer<GridKeeper>>& offGrid()
{
    static std::vector<QPointer<GridKeeper>> keepers;
    return keepers;
}

// Puts the timers that left the grid back on it, all at the same point.
void restartOffGrid()
{
    std::vector<QPointer<GridKeeper>> keepers;
    keepers.swap(offGrid());
    // A timer stopped meanwhile (its window unloaded) stays stopped.
    std::erase_if(keepers, [](const QPointer<GridKeeper>& keeper) {
        return !keeper || !keeper->running();
    });
    if (keepers.empty())
        return;
    const Clock::time_point point = waitForGridPoint();
    for (GridKeeper* keeper : keepers)
        keeper->start(point);
}

void GridKeeper::ticked()
{
    // Qt sets a precise timer's next expiry one interval after the one that
    // fired, unless that is already past: then one interval after now, off
    // the grid. Every timer late by that much is restarted on the grid once
    // the event loop is free again, at one point for all of them.
    due_ += timer_->intervalAsDuration();
    if (due_ >= Clock::now())
        return;
    std::vector<QPointer<GridKeeper>>& keepers = offGrid();
    if (std::find(keepers.begin(), keepers.end(), this) != keepers.end())
        return;
    keepers.emplace_back(this);
    if (keepers.size() == 1)
        QMetaObject::invokeMethod(QCoreApplication::instance(), &restartOffGrid, Qt::QueuedConnection);
}

} // namespace

void startOnGrid(QTimer* timer)
{
#ifdef QHJX_BENCH_BASELINE
    timer->start();
#else
    auto* keeper = new GridKeeper(timer);
    keeper->start(waitForGridPoint());
#endif
}

} // namespace qhjx::ui
