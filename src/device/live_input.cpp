#include "device/live_input.h"

namespace {
constexpr auto relaxed = std::memory_order_relaxed;
}

void publishReport(LiveInput& live, const ReportBuffer& report, int length)
{
    if (length <= 0 || report[0] != JOYSTICK_REPORT_ID)
        return;
    const JoystickState state = decodeReport(report, length);
    live.buttonBits.store(state.buttonBits, relaxed);
    for (int k = 0; k < AXIS_COUNT; ++k)
        live.axisValue[k].store(state.axisValue[k], relaxed);
}

JoystickState liveState(const LiveInput& live)
{
    JoystickState state{};
    state.buttonBits = live.buttonBits.load(relaxed);
    for (int k = 0; k < AXIS_COUNT; ++k)
        state.axisValue[k] = live.axisValue[k].load(relaxed);
    return state;
}

void clearLiveInput(LiveInput& live)
{
    live.buttonBits.store(0, relaxed);
    for (auto& axis : live.axisValue)
        axis.store(511, relaxed);
}
