#include "engine/windows_cycle_sleeper.h"

#include <cstdlib>

// Not yet in every mingw-w64 header.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

using TimePeriodCall = UINT(WINAPI*)(UINT period);

TimePeriodCall timePeriodCall(HMODULE library, const char* name)
{
    return reinterpret_cast<TimePeriodCall>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// winmm is not one of the system's known DLLs: like hid and setupapi it is
// loaded from the system directory only, so a winmm.dll planted beside the
// program is never run.
bool raiseTimerResolution(CycleSleeper& sleeper)
{
    sleeper.timeLibrary = LoadLibraryExA("winmm.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (sleeper.timeLibrary == nullptr)
        return false;
    const TimePeriodCall begin = timePeriodCall(sleeper.timeLibrary, "timeBeginPeriod");
    if (begin == nullptr || begin(1) != 0) {
        FreeLibrary(sleeper.timeLibrary);
        sleeper.timeLibrary = nullptr;
        return false;
    }
    return true;
}

}  // namespace

// Manual reset: setting the timer clears it, so that a timer which fired
// after a report had ended the wait for it cannot end the next wait early.
// An auto-reset timer stays signalled until a wait takes it (under Wine even
// across a new setting).
void beginCycleSleeps(CycleSleeper& sleeper)
{
    constexpr DWORD manual = CREATE_WAITABLE_TIMER_MANUAL_RESET;
    sleeper.timer =
        CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION | manual, TIMER_ALL_ACCESS);
    sleeper.spinUs = HIGH_RESOLUTION_SPIN_US;
    // A plain timer fires on the system clock tick; at its default of about
    // 15.6 ms most sleeps would end after the cycle, so unless the tick can be
    // raised to 1 ms there is no timer and the loop spins through its waits.
    if (sleeper.timer != nullptr || !raiseTimerResolution(sleeper))
        return;
    sleeper.timer = CreateWaitableTimerExW(nullptr, nullptr, manual, TIMER_ALL_ACCESS);
    sleeper.spinUs = TICK_TIMER_SPIN_US;
}

DWORD setCycleTimer(CycleSleeper& sleeper, int64_t microseconds)
{
    const int64_t sleepUs = microseconds - sleeper.spinUs;
    if (sleeper.timer == nullptr || sleepUs <= 0)
        return 0;
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    const int64_t dueAt = now.QuadPart + sleepUs * frequency.QuadPart / 1000000;
    if (std::abs(dueAt - sleeper.dueAt) > frequency.QuadPart / 10000) {  // 100 us
        LARGE_INTEGER due;
        due.QuadPart = -10 * sleepUs;  // negative: relative, in 100 ns units
        if (!SetWaitableTimer(sleeper.timer, &due, 0, nullptr, nullptr, FALSE))
            return 0;
        sleeper.dueAt = dueAt;
    }
    // The limit only guards against a timer that never fires (stop waits for
    // this thread, and the user-interface thread with it); it lies far beyond
    // the timer because it runs on the coarse system clock tick.
    return static_cast<DWORD>(sleepUs / 1000 + 100);
}

void sleepBefore(CycleSleeper& sleeper, int64_t microseconds)
{
    const DWORD limitMs = setCycleTimer(sleeper, microseconds);
    if (limitMs > 0)
        WaitForSingleObject(sleeper.timer, limitMs);
}

void endCycleSleeps(CycleSleeper& sleeper)
{
    if (sleeper.timer != nullptr)
        CloseHandle(sleeper.timer);
    if (sleeper.timeLibrary != nullptr) {
        const TimePeriodCall end = timePeriodCall(sleeper.timeLibrary, "timeEndPeriod");
        if (end != nullptr)
            end(1);
        FreeLibrary(sleeper.timeLibrary);
    }
    sleeper = CycleSleeper{};
}
