#pragma once
#include <atomic>
#include <mutex>
#include <string>

#include "device/device_api.h"
#include "device/joystick_state.h"
#include "device/live_input.h"

// The handle is the HID interface with this vendor ID and the build's
// HANDLE_PRODUCT_ID (a compile definition).
constexpr USHORT HANDLE_VENDOR_ID = 0x04D8;
// The longest a read waits for a report.
constexpr DWORD REPORT_WAIT_MS = 16;

// The reader's own state, used by one reading thread at a time: the output
// worker, or the window's own reader while output is stopped; the UI thread
// ends the one before it starts the other. The device stays open from the
// first read after discovery found the handle until that thread stops
// reading, the handle's path changes, or a read fails; one overlapped read is
// outstanding on it all the while. The reader creates the read's event with
// the device and closes both together, after cancelling the outstanding read
// and waiting for its end: the system writes a read's completion into
// readBuffer and readOverlapped, so neither is touched or freed before then.
struct ReportReader {
    HANDLE device = INVALID_HANDLE_VALUE;
    HANDLE readEvent = nullptr;  // manual reset
    OVERLAPPED readOverlapped{};
    ReportBuffer readBuffer{};
    bool readOutstanding = false;
    bool readEnded = false;  // it ended at once, or a wait saw it end: no need to look again
    unsigned pathGeneration = 0;  // of the devicePath the device was opened at
};

// What discovery finds, and the reader. Discovery writes `connected`,
// devicePath and pathGeneration on the UI thread; the worker thread reads
// through them.
//
// A discovery can run while the worker reads. It takes pathLock only while it
// swaps in a new devicePath, which the reader opens under the same lock, and
// it bumps pathGeneration when the path changes, so that the reader closes the
// device and opens the new path at its next read. Nothing a read uses belongs
// to discovery. Discovery clears `connected` before anything else, so reads
// meanwhile return 0 and leave the open device and its read as they are.
struct DeviceLink {
    explicit DeviceLink(DeviceApi& api) : api(api) {}
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    DeviceApi& api;
    std::atomic<bool> connected{false};
    std::string devicePath;
    std::atomic<unsigned> pathGeneration{0};
    std::mutex pathLock;
    // The newest report a read took, which the output loop decodes.
    ReportBuffer reportBuffer{};
    ReportReader reader;
    // Every report the reader takes, for the live view.
    LiveInput live;
};

// Finds the handle among the present HID interfaces. Leaves `connected` true,
// and returns true, exactly when the handle was found.
bool connect(DeviceLink& link);

// Takes one report: opens the device if it is not open and copies the
// oldest report that has come and not been taken into reportBuffer; when
// none has come, waits up to waitMs for one. Every report taken is published
// to `live`, so one after the other they come in the order the handle sent
// them. Returns its byte count; 0 when not connected or nothing came;
// READ_FAILED when a read failed, which closes the device; READ_OPEN_FAILED.
// The buffer is not cleared between reads.
int readReport(DeviceLink& link, DWORD waitMs = REPORT_WAIT_MS);

// One wait for the outstanding read to end, for `timer` (may be null) and
// for at most limitMs: true when the read ended, so that readReport takes
// its report without waiting. With neither a read nor a timer it returns at
// once.
bool awaitReport(DeviceLink& link, HANDLE timer, DWORD limitMs);

// Cancels the outstanding read, waits for its end and closes the device; the
// next readReport opens it again. The reading thread calls it as it stops
// reading. `live` shows nothing held until a report comes again.
void stopReading(DeviceLink& link);

// The process's link, bound to the real system calls (system_device_link.cpp);
// a test build of the program defines its own.
DeviceLink& deviceLink();
