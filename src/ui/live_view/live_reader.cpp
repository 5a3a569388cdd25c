#include "ui/live_view/live_reader.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

struct LiveReader {
    std::thread thread;
    std::atomic<bool> stopRequested{false};
};

LiveReader liveReader;

bool liveReaderRunning()
{
    return liveReader.thread.joinable();
}

// A read publishes what it takes. One that brings nothing at once (no
// handle, a device that fails) is followed by a rest as long as a read
// waits, so that the thread never spins.
void readUntilStopped(DeviceLink& link)
{
    using Clock = std::chrono::steady_clock;
    while (!liveReader.stopRequested.load()) {
        const Clock::time_point began = Clock::now();
        if (readReport(link) <= 0 && Clock::now() - began < std::chrono::milliseconds(1))
            std::this_thread::sleep_for(std::chrono::milliseconds(REPORT_WAIT_MS));
    }
    stopReading(link);
}

}  // namespace

void startLiveReader(DeviceLink& link)
{
    if (liveReaderRunning())
        return;
    liveReader.stopRequested.store(false);
    liveReader.thread = std::thread(readUntilStopped, std::ref(link));
}

void stopLiveReader()
{
    if (!liveReaderRunning())
        return;
    liveReader.stopRequested.store(true);
    liveReader.thread.join();
}
