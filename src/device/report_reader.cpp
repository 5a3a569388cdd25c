#include <algorithm>
#include <utility>

#include "device/device_link.h"

namespace {

bool isOpen(const ReportReader& reader)
{
    return reader.device != INVALID_HANDLE_VALUE;
}

bool openDevice(DeviceLink& link)
{
    DeviceApi& api = link.api;
    ReportReader& reader = link.reader;
    std::lock_guard<std::mutex> hold(link.pathLock);
    const HANDLE device = api.CreateFileA(link.devicePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (device == INVALID_HANDLE_VALUE)
        return false;
    const HANDLE event = api.CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (event == nullptr) {
        api.CloseHandle(device);
        return false;
    }
    reader.device = device;
    reader.readEvent = event;
    reader.readOverlapped = OVERLAPPED{};
    reader.readOverlapped.hEvent = event;
    reader.pathGeneration = link.pathGeneration;
    return true;
}

// Issues the next read, which stays outstanding until taken; it may have
// ended at once, when a report had come already. False when it failed.
bool issueRead(DeviceLink& link)
{
    ReportReader& reader = link.reader;
    reader.readOutstanding = true;
    reader.readEnded = link.api.ReadFile(reader.device, reader.readBuffer.data(), REPORT_BUFFER_SIZE, nullptr,
                                         &reader.readOverlapped);
    if (!reader.readEnded)
        reader.readOutstanding = link.api.GetLastError() == ERROR_IO_PENDING;
    return reader.readOutstanding;
}

// Takes the outstanding read, which its event says has ended: a report that
// came goes into reportBuffer, and the next read is issued. Returns the
// report's byte count, 0 when it brought none, or READ_FAILED.
int takeRead(DeviceLink& link)
{
    ReportReader& reader = link.reader;
    DWORD length = 0;
    if (!link.api.GetOverlappedResult(reader.device, &reader.readOverlapped, &length, FALSE)) {
        // An event that was set early: the read is still under way.
        if (link.api.GetLastError() == ERROR_IO_INCOMPLETE)
            return 0;
        reader.readOutstanding = false;
        return READ_FAILED;
    }
    reader.readOutstanding = false;
    const int taken = static_cast<int>(std::min<DWORD>(length, REPORT_BUFFER_SIZE));
    if (taken > 0) {
        std::copy_n(reader.readBuffer.begin(), taken, link.reportBuffer.begin());
        publishReport(link.live, link.reportBuffer, taken);
    }
    // A report taken counts even when no read can follow it; the device is
    // closed then, and the next call opens it again.
    if (!issueRead(link))
        return taken > 0 ? taken : READ_FAILED;
    return taken;
}

}  // namespace

int readReport(DeviceLink& link, DWORD waitMs)
{
    if (!link.connected)
        return 0;
    ReportReader& reader = link.reader;
    if (isOpen(reader) && reader.pathGeneration != link.pathGeneration)
        stopReading(link);
    if (!isOpen(reader) && !openDevice(link)) {
        // The handle has gone: nothing of it is held any more.
        clearLiveInput(link.live);
        return READ_OPEN_FAILED;
    }

    int result = READ_FAILED;
    const bool ended = std::exchange(reader.readEnded, false);
    if (reader.readOutstanding || issueRead(link)) {
        const DWORD waited = ended ? WAIT_OBJECT_0 : link.api.WaitForSingleObject(reader.readEvent, waitMs);
        result = waited == WAIT_OBJECT_0 ? takeRead(link) : waited == WAIT_TIMEOUT ? 0 : READ_FAILED;
    }
    if (result == READ_FAILED || !reader.readOutstanding)
        stopReading(link);
    return result;
}

bool awaitReport(DeviceLink& link, HANDLE timer, DWORD limitMs)
{
    ReportReader& reader = link.reader;
    HANDLE objects[2];
    DWORD count = 0;
    // The read's event first: it wins when both are set. While discovery
    // runs reads take nothing, so a report then must not end the wait.
    const bool watchingRead = reader.readOutstanding && link.connected;
    if (watchingRead) {
        if (reader.readEnded)
            return true;
        objects[count++] = reader.readEvent;
    }
    if (timer != nullptr)
        objects[count++] = timer;
    if (count == 0)
        return false;
    // The timer alone says nothing of the read.
    const DWORD woken = link.api.WaitForMultipleObjects(count, objects, FALSE, limitMs);
    reader.readEnded = watchingRead && woken == WAIT_OBJECT_0;
    return reader.readEnded;
}

void stopReading(DeviceLink& link)
{
    ReportReader& reader = link.reader;
    if (!isOpen(reader))
        return;
    DeviceApi& api = link.api;
    if (reader.readOutstanding) {
        DWORD ignored = 0;
        api.CancelIoEx(reader.device, &reader.readOverlapped);
        api.GetOverlappedResult(reader.device, &reader.readOverlapped, &ignored, TRUE);
        reader.readOutstanding = reader.readEnded = false;
    }
    api.CloseHandle(reader.device);
    api.CloseHandle(reader.readEvent);
    reader.device = INVALID_HANDLE_VALUE;
    reader.readEvent = nullptr;
    // Until the next opening brings a report, what the handle holds is not
    // known: the view shows nothing held rather than what it last saw.
    clearLiveInput(link.live);
}
