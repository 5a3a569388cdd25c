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

// A read publishes what it takes. Without the handle a read returns at once,
// so the thread then rests as long as a read would have waited.
void readUntilStopped(DeviceLink& link)
{
    while (!liveReader.stopRequested.load()) {
        const int taken = readReport(link);
        if (taken == READ_OPEN_FAILED || (taken == 0 && !link.connected))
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

bool liveReaderRunning()
{
    return liveReader.thread.joinable();
}
