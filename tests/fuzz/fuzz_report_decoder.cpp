#include "device/joystick_state.h"

// Any read gives axes in 0..1023. Byte 0 is the length the read reported
// (up to 255, beyond the buffer), the rest the report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    ReportBuffer report{};
    for (std::size_t i = 1; i < size && i <= REPORT_BUFFER_SIZE; ++i)
        report[i - 1] = data[i];
    for (int32_t value : decodeReport(report, size ? data[0] : 0).axisValue)
        if (value < 0 || value > 1023)
            __builtin_trap();
    return 0;
}
