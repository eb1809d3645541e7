// Ticks under overload: a 5 ms timer whose handler takes longer than its
// interval, started on the timer grid, against a plain precise QTimer with
// the same handler, in the same sitting. A plain timer that falls behind is
// served again as soon as its handler has returned; a timer on the grid must
// deliver at least as many ticks.
//
//   bench_grid_overload [seconds per run [rounds]]     (default: 2 3)
//
// Two cases per handler cost:
//   beside  both at once, each with the handler, for the given seconds: the
//           loop serves the two in the same passes, so the counts differ by
//           what the grid does and by nothing else;
//   apart   the grid timer alone, then the plain timer alone (the order
//           swapped every round), each for the given seconds. Two separate
//           runs of one plain timer differ by a tick or two in a thousand.
// Prints the ticks of each, summed over the rounds, and grid ÷ plain; fails
// when the grid delivers fewer ticks beside the plain timer.

#include "shell/timer_grid.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

void busyFor(Clock::duration d)
{
    const Clock::time_point until = Clock::now() + d;
    while (Clock::now() < until) {
    }
}

// A precise 5 ms timer whose every tick takes `cost`; on the grid or plain.
struct Loaded {
    QTimer timer;
    long ticks = 0;
    Loaded(bool onGrid, Clock::duration cost)
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(qhjx::ui::timerGridStep);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this, cost] {
            ++ticks;
            busyFor(cost);
        });
        if (onGrid)
            qhjx::ui::startOnGrid(&timer);
        else
            timer.start();
    }
};

void runFor(double seconds)
{
    QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

long alone(bool onGrid, Clock::duration cost, double seconds)
{
    Loaded t(onGrid, cost);
    runFor(seconds);
    return t.ticks;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    using namespace std::chrono_literals;
    const Clock::duration costs[] = {5500us, 8ms, 12ms};

    std::printf("platform %s, 5 ms timers, %d rounds of %.1f s per case\n",
                qPrintable(QGuiApplication::platformName()), rounds, seconds);
    std::printf("%-7s %8s %10s %10s %12s\n", "case", "handler", "grid", "plain", "grid/plain");
    bool met = true;
    for (Clock::duration cost : costs) {
        const double ms = std::chrono::duration<double, std::milli>(cost).count();
        long grid = 0, plain = 0;
        for (int round = 0; round < rounds; ++round) {
            if (round % 2 == 0) {
                grid += alone(true, cost, seconds);
                plain += alone(false, cost, seconds);
            } else {
                plain += alone(false, cost, seconds);
                grid += alone(true, cost, seconds);
            }
        }
        std::printf("%-7s %5.1f ms %10ld %10ld %12.4f\n", "apart", ms, grid, plain, double(grid) / double(plain));

        grid = plain = 0;
        for (int round = 0; round < rounds; ++round) {
            Loaded g(true, cost), p(false, cost);
            runFor(seconds);
            grid += g.ticks;
            plain += p.ticks;
        }
        met = met && grid >= plain;
        std::printf("%-7s %5.1f ms %10ld %10ld %12.4f\n", "beside", ms, grid, plain, double(grid) / double(plain));
    }
    std::printf("beside the plain timer, the grid delivered %s ticks at every cost\n", met ? "no fewer" : "FEWER");
    return met ? 0 : 1;
}
