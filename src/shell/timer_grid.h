#pragma once

// The windows' timers tick in one phase. Every interval is a multiple of
// timerGridStep, and every timer ticks at points of one program-wide grid of
// that step (the multiples of the step on the monotonic clock), so timers due
// at the same moment are served in one wake-up of the event loop instead of
// one each: with every drill loaded, eleven timers in eleven phases would
// wake the process several hundred times a second.

#include <chrono>

class QTimer;

namespace qhjx::ui {

constexpr std::chrono::milliseconds timerGridStep{5};

// Starts `timer` (precise, its interval a multiple of the step) and keeps it
// on the grid. It returns at once: the timer runs from now and is moved onto
// the grid at the point at or before its first expiry, where it ticks and
// counts its interval from. Nothing waits for the point: a kernel timer wakes
// the event loop there.
//
// A precise timer's next expiry follows from its last one, so it stays in
// phase, except when the event loop could not serve it for a whole interval
// (a window loading, a handler slower than the interval, a busy machine): Qt
// then counts its interval from the late moment it got to it. While the loop
// keeps falling behind, the timer is left to Qt and served as a plain QTimer
// would be, at once and again; once the thread has slept between two of its
// ticks it is moved back, at the point at or before its next expiry. A move
// makes one tick come early, never late, so a timer on the grid delivers no
// fewer ticks than a plain one, and never more than its interval allows.
void startOnGrid(QTimer* timer);

} // namespace qhjx::ui
