#pragma once
#include <atomic>
#include <cstdint>

#include "device/joystick_state.h"

// The handle's newest state, for the window's live view. Whoever reads the
// handle (the worker while output runs, the view's own reader otherwise)
// publishes every report it takes; the user-interface thread looks at it
// whenever it likes. Only relaxed atomic stores: the reader never waits for
// the view, and a view that sees buttons of one report and axes of the next
// is off for one frame at most.
struct LiveInput {
    std::atomic<uint64_t> buttonBits{0};
    std::atomic<int32_t> axisValue[AXIS_COUNT] = {511, 511, 511, 511, 511, 511};
};

// Publishes the report in the buffer when it is a joystick report (ID 1).
void publishReport(LiveInput& live, const ReportBuffer& report, int length);
// The state as the view sees it now.
JoystickState liveState(const LiveInput& live);
// Back to nothing held and every axis at rest: the handle is gone, or no
// longer read, so what it holds is not known.
void clearLiveInput(LiveInput& live);
