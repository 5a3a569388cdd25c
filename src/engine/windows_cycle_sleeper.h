#pragma once
#include <windows.h>

#include <cstdint>

// How long before the time asked a sleep ends, leaving the rest to the spin.
// A high-resolution timer wakes within tens of microseconds of its due time;
// a plain timer, even at 1 ms system timer resolution, fires on the next clock
// tick after it, up to a millisecond late.
constexpr int64_t HIGH_RESOLUTION_SPIN_US = 500;
constexpr int64_t TICK_TIMER_SPIN_US = 1000;

// The sleeps of the output loop's waits. beginCycleSleeps takes a
// high-resolution waitable timer (Windows 10 1803 and later); where there is
// none, a plain waitable timer with the system timer resolution raised to
// 1 ms; where that cannot be raised, no timer. endCycleSleeps gives back
// whatever begin took.
struct CycleSleeper {
    HANDLE timer = nullptr;
    int64_t spinUs = 0;
    HMODULE timeLibrary = nullptr;  // winmm, held while the resolution is raised
    int64_t dueAt = 0;              // performance counter value the timer was set for
};

void beginCycleSleeps(CycleSleeper& sleeper);
// Sets the timer to fire spinUs before the given microseconds are over and
// returns the most a wait for it may take, in ms; 0, setting nothing, when
// they are not more than spinUs or when no timer is held. A timer set for
// that moment already (a report ended the wait for it) is left as it is.
DWORD setCycleTimer(CycleSleeper& sleeper, int64_t microseconds);
// Sleeps until the timer set so fires; returns at once when none was set.
void sleepBefore(CycleSleeper& sleeper, int64_t microseconds);
void endCycleSleeps(CycleSleeper& sleeper);
