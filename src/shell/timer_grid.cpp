#include "shell/timer_grid.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/resource.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace qhjx::ui {

#ifndef QHJX_BENCH_BASELINE

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The grid's points are the multiples of the step on the monotonic clock,
// the clock of Qt's timers and of the kernel timer below.
Clock::time_point pointAtOrBefore(Clock::time_point t)
{
    return Clock::time_point(t.time_since_epoch() / timerGridStep * timerGridStep);
}

// How far past a point an expiry may lie and still count as on it: the time
// the kernel and the event loop take to get to a timer due at a point.
// Timers this close are nearly always served in one wake-up.
constexpr auto onPoint = 200us;

bool onGrid(Clock::time_point expiry)
{
    return expiry - pointAtOrBefore(expiry) < onPoint;
}

// The times the GUI thread has gone to sleep so far: its voluntary context
// switches.
long threadSleeps()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

class GridKeeper;

// Moves timers onto the grid. Qt counts a precise timer's interval from the
// moment it is started, so a timer is put on a point by starting it at that
// point: a kernel timer (timerfd) wakes the event loop there, some tens of
// microseconds late, where Qt's own waits are rounded up to whole
// milliseconds and end up to one late.
// Nothing waits in the meantime: the event loop goes on serving input and
// the other timers.
class GridMover final : public QObject {
public:
    static GridMover& instance();

    // Puts `keeper`'s timer on the grid at `point`, a point at or before its
    // next expiry.
    void schedule(GridKeeper* keeper, Clock::time_point point);
    void cancel(GridKeeper* keeper);
    bool scheduled(const GridKeeper* keeper) const;

private:
    explicit GridMover(int fd);
    ~GridMover() override;
    void arm();
    void reached();

    struct Move {
        Clock::time_point point;
        QPointer<GridKeeper> keeper;
    };
    int fd_;
    QSocketNotifier notifier_;
    std::vector<Move> moves_;
    std::optional<Clock::time_point> armedAt_;
};

// Follows one timer's expiries as Qt computes them and has it moved back onto
// the grid when it has left it.
class GridKeeper final : public QObject {
public:
    explicit GridKeeper(QTimer* timer) : QObject(timer), timer_(timer)
    {
        connect(timer, &QTimer::timeout, this, &GridKeeper::ticked);
    }

    // Starts the timer where it stands and has it moved onto the grid at the
    // point at or before its first expiry, where it then ticks.
    void start()
    {
        restart();
        planMove();
    }

    bool running() const { return timer_->isActive(); }

    // Counts the timer's interval anew from now: a point of the grid, when
    // the mover calls it.
    void restart()
    {
        const Clock::time_point now = Clock::now();
        timer_->start();
        due_ = now + timer_->intervalAsDuration();
    }

    // The tick that the restart took the place of: a timer moved onto the
    // grid ticks at the point before its expiry instead of at the expiry, a
    // little early and never late.
    void tick()
    {
        delivering_ = true;
        timeoutSignal().invoke(timer_, Qt::DirectConnection);
        delivering_ = false;
    }

private:
    static QMetaMethod timeoutSignal()
    {
        static const QMetaMethod signal = QMetaMethod::fromSignal(&QTimer::timeout);
        return signal;
    }

    void ticked();
    void planMove();

    QTimer* timer_;
    // The expiry that fires next, while it is known to the nanosecond: Qt
    // sets a precise timer's next expiry one interval after the one that
    // fired, unless that is already past; then one interval after the moment
    // the event loop got to it, a moment not told.
    std::optional<Clock::time_point> due_;
    bool delivering_ = false;
    // The thread's sleeps at the timer's last tick, while it is off the grid.
    std::optional<long> sleepsAtTick_;
};

GridMover& GridMover::instance()
{
    // Owned by the application, as its socket notifier must be.
    static QPointer<GridMover> mover;
    if (!mover) {
        const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd < 0)
            qFatal("timerfd_create: %s", strerror(errno));
        mover = new GridMover(fd);
    }
    return *mover;
}

GridMover::GridMover(int fd)
    : QObject(QCoreApplication::instance()), fd_(fd), notifier_(fd, QSocketNotifier::Read)
{
    connect(&notifier_, &QSocketNotifier::activated, this, &GridMover::reached);
}

GridMover::~GridMover()
{
    notifier_.setEnabled(false);
    ::close(fd_);
}

void GridMover::schedule(GridKeeper* keeper, Clock::time_point point)
{
    moves_.push_back({point, keeper});
    arm();
}

void GridMover::cancel(GridKeeper* keeper)
{
    std::erase_if(moves_, [keeper](const Move& m) { return m.keeper == keeper; });
}

bool GridMover::scheduled(const GridKeeper* keeper) const
{
    return std::any_of(moves_.begin(), moves_.end(), [keeper](const Move& m) { return m.keeper == keeper; });
}

// Sets the kernel timer to the earliest point waited for. A move cancelled
// meanwhile leaves the kernel timer set: it then finds nothing to do.
void GridMover::arm()
{
    std::erase_if(moves_, [](const Move& m) { return !m.keeper; });
    if (moves_.empty())
        return;
    const Clock::time_point first =
        std::min_element(moves_.begin(), moves_.end(), [](const Move& a, const Move& b) {
            return a.point < b.point;
        })->point;
    if (armedAt_ && *armedAt_ <= first)
        return;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(first.time_since_epoch()).count();
    itimerspec at{};
    at.it_value.tv_sec = time_t(ns / 1000000000);
    at.it_value.tv_nsec = long(ns % 1000000000);
    if (at.it_value.tv_sec == 0 && at.it_value.tv_nsec == 0)
        at.it_value.tv_nsec = 1;   // zero would disarm it
    timerfd_settime(fd_, TFD_TIMER_ABSTIME, &at, nullptr);
    armedAt_ = first;
}

void GridMover::reached()
{
    std::uint64_t expirations;
    [[maybe_unused]] const ssize_t n = ::read(fd_, &expirations, sizeof expirations);
    armedAt_.reset();

    // Every timer whose point has come is started at once, the ticks they
    // owe delivered after: their handlers may take a while.
    const Clock::time_point now = Clock::now();
    std::vector<QPointer<GridKeeper>> due;
    std::erase_if(moves_, [&](const Move& m) {
        if (!m.keeper || m.point > now)
            return !m.keeper;
        due.push_back(m.keeper);
        return true;
    });
    // A timer stopped meanwhile (its window unloaded) stays stopped.
    std::erase_if(due, [](const QPointer<GridKeeper>& keeper) { return !keeper || !keeper->running(); });
    for (GridKeeper* keeper : due)
        keeper->restart();
    for (const QPointer<GridKeeper>& keeper : due)
        if (keeper && keeper->running())
            keeper->tick();
    arm();
}

void GridKeeper::ticked()
{
    if (delivering_)
        return;
    // Qt delivered the tick a move would have taken the place of: the event
    // loop came to the kernel timer late. The move is made anew from here.
    GridMover::instance().cancel(this);
    if (due_) {
        const Clock::time_point next = *due_ + timer_->intervalAsDuration();
        if (next >= Clock::now())
            due_ = next;
        else
            due_.reset();
    }
    if (due_ && onGrid(*due_)) {
        sleepsAtTick_.reset();
        return;
    }
    // Off the grid. The timer is moved once the loop keeps up with it again,
    // which shows as the thread having slept, waiting for events, since the
    // timer's last tick. While the loop keeps falling behind it never sleeps,
    // and the timer is left to Qt, served as a plain timer would be.
    const long sleeps = threadSleeps();
    const bool waited = sleepsAtTick_ && *sleepsAtTick_ != sleeps;
    sleepsAtTick_ = sleeps;
    if (waited)
        planMove();
}

// Plans the move of a timer off the grid to the point at or before its next
// expiry.
void GridKeeper::planMove()
{
    if (!running() || GridMover::instance().scheduled(this))
        return;
    const Clock::time_point now = Clock::now();
    Clock::time_point point;
    if (due_) {
        if (onGrid(*due_))
            return;
        point = pointAtOrBefore(*due_);
    } else {
        // Qt tells the time left rounded up to a millisecond: the expiry lies
        // within the last millisecond of it.
        const auto left = timer_->remainingTimeAsDuration();
        if (left <= 0ms)
            return;
        point = pointAtOrBefore(now + left - 1ms);
    }
    if (point > now)
        GridMover::instance().schedule(this, point);
}

} // namespace

void startOnGrid(QTimer* timer)
{
    (new GridKeeper(timer))->start();
}

#else

void startOnGrid(QTimer* timer)
{
    timer->start();
}

#endif

} // namespace qhjx::ui
