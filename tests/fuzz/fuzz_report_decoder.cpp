#include <algorithm>

#include "device/joystick_state.h"

// Any read, of any length, gives axes in 0..1023. The first byte is the
// length the read reported (up to 255, beyond the buffer), the rest the
// report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    ReportBuffer report{};
    std::copy(data + 1, data + 1 + std::min<size_t>(size - 1, REPORT_BUFFER_SIZE), report.begin());
    const JoystickState state = decodeReport(report, data[0]);
    for (int32_t value : state.axisValue) {
        if (value < 0 || value > 1023)
            __builtin_trap();
    }
    return 0;
}
