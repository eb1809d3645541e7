// Tick delivery: every drill window and the typing test loaded at once, one
// on show and the rest hidden, the event loop left to run with nothing
// typed. Prints per window the ticks its Timer1 delivered against the ticks
// due at its interval over the wall time, and the CPU time of the whole
// process against that wall time.
//
//   bench_tick_delivery [seconds [window on show]]     (default: 10 sub9)
//
// Every drill counts ticks as time, so a drill whose timer delivers 1% fewer
// ticks than due shows a speed 1% too high.

#include "drills/codes/form2.h"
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
#include "typing_test/form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace qhjx;

namespace {

void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

struct Usage {
    double cpuSeconds;     // user and system, every thread
    long waits;            // voluntary context switches: the times the process slept
};

Usage usage()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {seconds(r.ru_utime) + seconds(r.ru_stime), r.ru_nvcsw};
}

struct Watched {
    const char* name;
    Form* form;
    double target;             // the least share of the due ticks
    QTimer* timer = nullptr;
    qint64 delivered = 0;
    qint64 lastNs = -1;
    qint64 maxGapNs = 0;
    qint64 ticksBefore = 0;    // the drill's own tickCount
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const QString onShow = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("sub9");

    ClockRandom random;
    Registry forms(QStringLiteral(QHJX_DATA_DIR), random);
    forms.onReport = [](const QString& message) { std::fprintf(stderr, "report: %s\n", qPrintable(message)); };
    forms.onEnd = [] { std::fprintf(stderr, "the program was ended\n"); };

    std::vector<Watched> windows = {
        {"sub1", &forms.sub1(), 0.99},  {"sub8", &forms.sub8(), 0.98},   {"sub9", &forms.sub9(), 0.99},
        {"sub10", &forms.sub10(), 0.99}, {"sub11", &forms.sub11(), 0.99}, {"sub13", &forms.sub13(), 0.99},
        {"Form2", &forms.form2(), 0.99}, {"sub2", &forms.sub2(), 0.99},   {"sub4", &forms.sub4(), 0.99},
        {"sub12", &forms.sub12(), 0.99}, {"Form1", &forms.form1(), 0.98},
    };

    // As a learner who has been through the menu: every window shown once
    // (its activation step has loaded its pool), then all hidden but one.
    Form* shown = nullptr;
    for (Watched& w : windows) {
        w.form->show();
        settle(50);
        if (onShow == QLatin1String(w.name))
            shown = w.form;
    }
    if (!shown) {
        std::fprintf(stderr, "no window %s\n", qPrintable(onShow));
        return 2;
    }
    for (Watched& w : windows)
        if (w.form != shown)
            w.form->hide();
    shown->show();
    settle(500);

    QElapsedTimer wall;
    for (Watched& w : windows) {
        if (!w.form->isLoaded())
            continue;
        w.timer = w.form->window()->findChild<QTimer*>(QStringLiteral("Timer1"));
        if (!w.timer)
            continue;
        if (auto* drill = dynamic_cast<DrillForm*>(w.form))
            w.ticksBefore = drill->tickCount;
        QObject::connect(w.timer, &QTimer::timeout, &app, [&w, &wall] {
            ++w.delivered;
            const qint64 now = wall.nsecsElapsed();
            if (w.lastNs >= 0)
                w.maxGapNs = std::max(w.maxGapNs, now - w.lastNs);
            w.lastNs = now;
        });
    }

    // exit, not quit: quit would first close every window, and the windows take a
    // close as an unload.
    QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer, &app, [] { QCoreApplication::exit(0); });
    const Usage before = usage();
    wall.start();
    QApplication::exec();
    const qint64 wallNs = wall.nsecsElapsed();
    const Usage after = usage();
    const double cpu = after.cpuSeconds - before.cpuSeconds;

    std::printf("platform %s, %.3f s of event loop, window on show: %s\n",
                qPrintable(QGuiApplication::platformName()), double(wallNs) / 1e9, qPrintable(onShow));
    std::printf("%-6s %9s %9s %9s %8s %8s %10s  %s\n", "window", "interval", "delivered", "due", "ratio",
                "target", "max gap", "");
    bool allMet = true;
    for (const Watched& w : windows) {
        if (!w.timer) {
            std::printf("%-6s %9s  %s\n", w.name, "-",
                        w.form->isLoaded() ? "has no Timer1" : "did not load (see the report above)");
            allMet = false;
            continue;
        }
        const int interval = w.timer->interval();
        const qint64 due = wallNs / (qint64(interval) * 1000000);
        const double ratio = due > 0 ? double(w.delivered) / double(due) : 0.0;
        const bool met = ratio >= w.target;
        allMet = allMet && met;
        QString note;
        if (auto* drill = dynamic_cast<DrillForm*>(w.form)) {
            if (drill->tickCount == w.ticksBefore)
                note = QStringLiteral("(its tick does not poll yet)");
        }
        std::printf("%-6s %6d ms %9lld %9lld %8.4f %8.2f %7.2f ms  %s %s\n", w.name, interval,
                    static_cast<long long>(w.delivered), static_cast<long long>(due), ratio, w.target,
                    double(w.maxGapNs) / 1e6, met ? "ok" : "MISSED", qPrintable(note));
    }
    const double share = cpu / (double(wallNs) / 1e9);
    const bool cpuMet = share <= 0.01;
    std::printf("CPU time %.3f s / wall %.3f s = %.2f%% of one core (target <= 1%%) %s\n", cpu,
                double(wallNs) / 1e9, share * 100.0, cpuMet ? "ok" : "MISSED");
    std::printf("the process slept and woke %.0f times a second\n",
                double(after.waits - before.waits) / (double(wallNs) / 1e9));
    return allMet && cpuMet ? 0 : 1;
}
