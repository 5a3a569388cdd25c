// The time from a report's arrival to the SendInput call of its key, for the
// real worker and reader over a real device: a named pipe that stands in for
// the handle, opened by the reader like the handle's path. A feeder thread
// sends a report every millisecond, as a handle on a 1 kHz USB interval;
// button 1 changes 2,000 times, each state held 5 to 20 ms, so that changes
// come at random moments of the output cycle. Prints
//   button latency: p50 N us, p99 N us, max N us; cycle 8333 us
// (from the first report with the new state to its key) and the worker
// thread's CPU time per second of output.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "device/device_link.h"
#include "device/windows_device_api.h"
#include "engine/emulation_worker.h"
#include "engine/output_loop.h"
#include "engine/windows_output_ports.h"
#include "thread_cpu_time.h"

namespace {

constexpr int PRESSES = 1000;
constexpr WORD KEY = 'A';

int64_t counterNow()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// What the worker's SendInput calls saw: when the button's key went out, and
// the worker's CPU time at the first and the latest of them.
struct Sent {
    HANDLE keySent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    std::atomic<int64_t> at{0};
    int64_t firstAt = 0, firstCpu = 0, lastAt = 0, lastCpu = 0;
} sent;

UINT WINAPI noteSendInput(UINT count, INPUT* records, int)
{
    const int64_t now = counterNow();
    if (sent.firstAt == 0) {
        sent.firstAt = now;
        sent.firstCpu = threadCpuTime100ns();
    }
    sent.lastAt = now;
    sent.lastCpu = threadCpuTime100ns();
    if (count == 1 && records[0].type == INPUT_KEYBOARD && records[0].ki.wVk == KEY) {
        sent.at = now;
        SetEvent(sent.keySent);
    }
    return count;
}

// 32 bytes, so that a read of the reader's 32 takes exactly one from the
// pipe. No axis has a key: only the button bits, from byte 12 on, matter.
std::vector<uint8_t> report(bool pressed)
{
    std::vector<uint8_t> bytes(REPORT_BUFFER_SIZE, 0);
    bytes[0] = JOYSTICK_REPORT_ID;
    bytes[12] = pressed ? 1 : 0;
    return bytes;
}

// Waits for the next millisecond's tick and sends the report; returns when.
int64_t sendOnTick(HANDLE pipe, HANDLE tick, bool pressed)
{
    WaitForSingleObject(tick, INFINITE);
    const std::vector<uint8_t> bytes = report(pressed);
    const int64_t sentAt = counterNow();
    DWORD written = 0;
    WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    return sentAt;
}

double percentile(std::vector<double> sorted, double share)
{
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(share * static_cast<double>(sorted.size())))];
}

}  // namespace

int main()
{
    const std::string path = "\\\\.\\pipe\\corvanta-latency-" + std::to_string(GetCurrentProcessId());
    const HANDLE pipe = CreateNamedPipeA(path.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_MESSAGE | PIPE_WAIT, 1,
                                         32 * REPORT_BUFFER_SIZE, 32 * REPORT_BUFFER_SIZE, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) {
        std::printf("the pipe could not be made\n");
        return 1;
    }
    DeviceLink link(windowsDeviceApi());
    link.devicePath = path;
    link.connected = true;
    WindowsOutputPorts ports(link, noteSendInput);
    KeyTable table;
    table.buttonKeys[0] = KEY;
    EmulationWorker worker(ports, table);
    worker.start();
    ConnectNamedPipe(pipe, nullptr);

    // 2: CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, not yet in every mingw-w64 header.
    HANDLE tick = CreateWaitableTimerExW(nullptr, nullptr, 2, TIMER_ALL_ACCESS);
    if (tick == nullptr)
        tick = CreateWaitableTimerA(nullptr, FALSE, nullptr);
    LARGE_INTEGER first;
    first.QuadPart = -10000;
    SetWaitableTimer(tick, &first, 1, nullptr, nullptr, FALSE);
    std::mt19937 rng(24);
    std::uniform_int_distribution<int> holdMs(5, 20);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> latenciesUs;
    int lost = 0;
    bool pressed = false;
    // The first press and release only warm up: Wine takes a third of a
    // second over the first key record, looking up the keyboard layout.
    for (int i = -2; i < 2 * PRESSES; ++i) {
        pressed = !pressed;
        const int64_t changedAt = sendOnTick(pipe, tick, pressed);
        while (WaitForSingleObject(sent.keySent, 0) != WAIT_OBJECT_0 &&
               counterNow() - changedAt < 5 * frequency.QuadPart)
            sendOnTick(pipe, tick, pressed);
        if (sent.at < changedAt)
            ++lost;
        else if (i >= 0)
            latenciesUs.push_back(static_cast<double>(sent.at - changedAt) * 1e6 /
                                  static_cast<double>(frequency.QuadPart));
        for (int ms = holdMs(rng); ms > 0; --ms)
            sendOnTick(pipe, tick, pressed);
    }
    worker.stop();
    CloseHandle(pipe);
    if (latenciesUs.empty()) {
        std::printf("no key was sent\n");
        return 1;
    }

    std::sort(latenciesUs.begin(), latenciesUs.end());
    std::printf("button latency: p50 %.0f us, p99 %.0f us, max %.0f us; cycle %lld us\n", percentile(latenciesUs, 0.5),
                percentile(latenciesUs, 0.99), latenciesUs.back(), static_cast<long long>(CYCLE_PERIOD_US));
    const double outputSeconds =
        static_cast<double>(sent.lastAt - sent.firstAt) / static_cast<double>(frequency.QuadPart);
    std::printf("%zu presses and releases, %d lost; worker CPU %.1f%% of one core\n", latenciesUs.size(), lost,
                100.0 * static_cast<double>(sent.lastCpu - sent.firstCpu) / 1e7 / outputSeconds);
    return lost == 0 ? 0 : 1;
}
