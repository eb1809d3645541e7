#pragma once

// The windows' timers tick in one phase. Every interval is a multiple of
// timerGridStep, and every timer is started at a point of one program-wide
// grid of that step, so timers due at the same moment are served in one
// wake-up of the event loop instead of one each: with every drill loaded,
// eleven timers in eleven phases would wake the process several hundred
// times a second.

#include <chrono>

class QTimer;

namespace qhjx::ui {

constexpr std::chrono::milliseconds timerGridStep{5};

// Starts `timer` (precise, its interval a multiple of the step) at the next
// point of the grid and keeps it there. A precise timer's next expiry
// follows from its last one, so it stays in phase, except when the event
// loop could not serve it for a whole interval (a window loading, a busy
// machine): Qt then counts its interval from that late moment, and the timer
// is started on the grid again once the loop is free.
void startOnGrid(QTimer* timer);

} // namespace qhjx::ui
