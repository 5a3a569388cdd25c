/*
 * A scripted DeviceApi for tests: device discovery sees `interfaces`, reads bring `queued` reports
 * oldest first and then `report`, and every call is logged in `calls`. Each handle handed out
 * comes from `issue`, which tracks it by kind (list, query, device, event, notification) with an
 * open flag and a close count; `use` and `close` turn a call on an unknown, closed or wrong-kind
 * handle into a `misuses` entry and ERROR_INVALID_HANDLE. Discovery has to come first, because
 * CreateFileA refuses any path SetupDiGetDeviceInterfaceDetailA never returned. A read runs as
 * ReadFile, then a wait, then GetOverlappedResult, with readOutstanding bridging the calls. One
 * mutex guards the state and is released around duringWait and the system wait; the last error is
 * kept per thread.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <dbt.h>

#include "device/device_api.h"
#include "device/device_link.h"

// One HID interface of the fake device list, with the failures it shows.
struct FakeInterface {
    std::string path;
    USHORT vendorId = 0;
    USHORT productId = 0;
    // Any value other than ERROR_INSUFFICIENT_BUFFER makes the size query look like a real failure
    // rather than the usual "buffer too small" answer.
    DWORD sizeQueryError = ERROR_INSUFFICIENT_BUFFER;  // last error of the size query
    // Makes the second, buffer-filling detail call fail with ERROR_INVALID_USER_BUFFER.
    bool detailFails = false;
    // Only opens with access 0 (queries) look at this; device opens use deviceOpenFails.
    bool openFails = false;
    // HidD_GetAttributes then returns FALSE without setting a last error.
    bool attributesFail = false;
};

// Ends every line with a newline; an empty list gives an empty string.
inline std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

inline FakeInterface joystickHandle(const std::string& path)
{
    // Only path and IDs are set; every failure field keeps its default.
    return FakeInterface{path, HANDLE_VENDOR_ID, HANDLE_PRODUCT_ID};
}

inline FakeInterface foreignDevice(const std::string& path)
{
    return FakeInterface{path, 0x845E, 0x0001};
}

// The arguments of one CreateFileA call; pointer arguments are recorded only as present or absent.
struct FakeOpen {
    std::string path;
    DWORD access;
    DWORD shareMode;
    bool security;
    DWORD disposition;
    DWORD flags;
    bool templateFile;
};

struct FakeEventCreation {
    bool security;
    BOOL manualReset;
    BOOL initialState;
    bool named;
    // Empty when no name was passed, so `named` tells an empty name from none.
    std::string name;
};

struct FakeRegistration {
    HANDLE recipient;
    // The filter is copied by value at registration time.
    DEV_BROADCAST_DEVICEINTERFACE_A filter;
    DWORD flags;
};

// The pointers are kept so GetOverlappedResult can write into the buffer of the latest read.
struct FakeRead {
    void* buffer;
    DWORD size;
    DWORD* bytesRead;
    OVERLAPPED* overlapped;
};

// DeviceApi over a scripted device list. Every handle it gives out is unique
// and tracked, so a call on a handle that was closed (or never opened) is
// caught as a misuse; the calls are logged in order with the kind of handle
// they concern. Safe to use from two threads at once.
class FakeDeviceApi final : public DeviceApi {
public:
    // Returned by HidD_GetHidGuid and required by the class-list and enumeration argument checks.
    static constexpr GUID HID_GUID = {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

    // Discovery's scenario.
    std::vector<FakeInterface> interfaces;
    bool classListFails = false;
    bool eventCreationFails = false;
    bool registrationFails = false;

    // The reader's scenario: a read completes at once with the oldest queued
    // report, else when a wait ends with WAIT_OBJECT_0, bringing `report`.
    bool deviceOpenFails = false;
    // ERROR_IO_PENDING leaves a read outstanding; any other value makes ReadFile fail with that
    // error and no read pending.
    DWORD readFileError = ERROR_IO_PENDING;
    // What a wait with a nonzero timeout returns on a usable event.
    DWORD waitResult = WAIT_OBJECT_0;
    bool overlappedResultFails = false;
    std::deque<std::vector<uint8_t>> queued;
    // Handed to every read while the queue is empty, and never used up.
    std::vector<uint8_t> report;
    std::function<void()> duringWait;  // runs inside every wait, unlocked

    // What the code under test did.
    std::vector<std::string> calls;
    std::vector<std::string> misuses;
    std::vector<FakeOpen> opens;
    std::vector<FakeEventCreation> eventCreations;
    std::vector<FakeRegistration> registrations;
    std::vector<FakeRead> reads;
    std::vector<DWORD> waitTimeouts;
    std::vector<BOOL> overlappedWaits;
    std::vector<OVERLAPPED*> overlappedRecords;
    // These flags only ever go from true to false, so one bad call anywhere in a test is still
    // visible at its end.
    bool classListArgumentsRight = true;
    // Flags of the latest class-list request.
    DWORD classListFlags = 0;
    bool attributeSizesRight = true;
    bool enumerationArgumentsRight = true;

    void HidD_GetHidGuid(GUID* hidGuid) override
    {
        std::lock_guard<std::mutex> hold(lock);
        calls.push_back("HidD_GetHidGuid");
        *hidGuid = HID_GUID;
    }

    HDEVINFO SetupDiGetClassDevsA(const GUID* classGuid, const char* enumerator, HWND parent, DWORD flags) override
    {
        std::lock_guard<std::mutex> hold(lock);
        calls.push_back("SetupDiGetClassDevsA");
        classListFlags = flags;
        // The GUID must be HID_GUID, and enumerator and parent must be null.
        classListArgumentsRight = classListArgumentsRight && classGuid != nullptr && *classGuid == HID_GUID &&
                                  enumerator == nullptr && parent == nullptr;
        if (classListFails) {
            lastError = ERROR_INVALID_PARAMETER;
            return INVALID_HANDLE_VALUE;
        }
        // A failed request returns INVALID_HANDLE_VALUE with ERROR_INVALID_PARAMETER and issues no
        // handle.
        return issue("list");
    }

    BOOL SetupDiEnumDeviceInterfaces(HDEVINFO list, SP_DEVINFO_DATA* deviceInfo, const GUID* classGuid, DWORD index,
                                     SP_DEVICE_INTERFACE_DATA* interfaceData) override
    {
        std::lock_guard<std::mutex> hold(lock);
        calls.push_back("SetupDiEnumDeviceInterfaces " + std::to_string(index));
        if (!use(list, "list", "SetupDiEnumDeviceInterfaces"))
            return FALSE;
        // The argument check runs before the index test, so the final call that ends enumeration
        // is checked too.
        enumerationArgumentsRight = enumerationArgumentsRight && deviceInfo == nullptr && classGuid != nullptr &&
                                    *classGuid == HID_GUID && interfaceData->cbSize == sizeof(SP_DEVICE_INTERFACE_DATA);
        if (index >= interfaces.size()) {
            // ERROR_NO_MORE_ITEMS is how an index past the list ends enumeration.
            lastError = ERROR_NO_MORE_ITEMS;
            return FALSE;
        }
        interfaceData->InterfaceClassGuid = HID_GUID;
        interfaceData->Flags = SPINT_ACTIVE;
        // Stores index + 1 so the detail call can find its entry again: interface 0 carries 1 and
        // is read back as interfaces[0].
        interfaceData->Reserved = index + 1;
        return TRUE;
    }

    BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO list, SP_DEVICE_INTERFACE_DATA* interfaceData,
                                          SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail, DWORD detailSize,
                                          DWORD* requiredSize, SP_DEVINFO_DATA* deviceInfo) override
    {
        std::lock_guard<std::mutex> hold(lock);
        calls.push_back(detail == nullptr ? "SetupDiGetDeviceInterfaceDetailA size"
                                          : "SetupDiGetDeviceInterfaceDetailA");
        if (!use(list, "list", "SetupDiGetDeviceInterfaceDetailA"))
            return FALSE;
        if (deviceInfo != nullptr)
            misuses.push_back("SetupDiGetDeviceInterfaceDetailA asked for a device record");
        // at() throws std::out_of_range if the recorded index is past the current list.
        const FakeInterface& entry = interfaces.at(interfaceData->Reserved - 1);
        const DWORD needed =
            static_cast<DWORD>(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) + entry.path.size() + 1);
        if (requiredSize != nullptr)
            *requiredSize = needed;
        if (detail == nullptr) {
            // A size query must pass a null buffer and size 0; it reports the needed size and
            // fails with the entry's sizeQueryError.
            if (detailSize != 0)
                misuses.push_back("size query with a buffer size");
            lastError = entry.sizeQueryError;
            return FALSE;
        }
        // cbSize must be the structure's fixed size, not the buffer's size.
        if (entry.detailFails || detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)) {
            lastError = ERROR_INVALID_USER_BUFFER;
            return FALSE;
        }
        if (detailSize < needed) {
            lastError = ERROR_INSUFFICIENT_BUFFER;
            return FALSE;
        }
        memcpy(detail->DevicePath, entry.path.c_str(), entry.path.size() + 1);
        // Only a path returned here may be opened later.
        pathsHandedOut.insert(entry.path);
        return TRUE;
    }

    BOOL SetupDiDestroyDeviceInfoList(HDEVINFO list) override
    {
        std::lock_guard<std::mutex> hold(lock);
        calls.push_back("SetupDiDestroyDeviceInfoList");
        return close(list, "list", "SetupDiDestroyDeviceInfoList");
    }

    BOOLEAN HidD_GetAttributes(HANDLE device, HIDD_ATTRIBUTES* attributes) override
    {
        std::lock_guard<std::mutex> hold(lock);
        calls.push_back("HidD_GetAttributes");
        // Only a handle opened with access 0 counts as a query handle.
        if (!use(device, "query", "HidD_GetAttributes"))
            return FALSE;
        attributeSizesRight = attributeSizesRight && attributes->Size == sizeof(HIDD_ATTRIBUTES);
        // The handle remembers which interface it was opened on, which decides the IDs returned.
        const FakeInterface& entry = interfaces.at(handles.at(device).interfaceIndex);
        if (entry.attributesFail)
            return FALSE;
        attributes->VendorID = entry.vendorId;
        attributes->ProductID = entry.productId;
        attributes->VersionNumber = 0x0100;
        return TRUE;
    }

    HANDLE CreateFileA(const char* path, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* security,
                       DWORD disposition, DWORD flags, HANDLE templateFile) override
    {
        std::lock_guard<std::mutex> hold(lock);
        // Access 0 opens for querying attributes; any other access opens for reading.
        const char* kind = access == 0 ? "query" : "device";
        calls.push_back(std::string("CreateFileA ") + kind);
        // Every attempt is recorded, including those that fail.
        opens.push_back(
            FakeOpen{path, access, shareMode, security != nullptr, disposition, flags, templateFile != nullptr});
        if (pathsHandedOut.count(path) == 0) {
            misuses.push_back(std::string("CreateFileA of a path discovery never got: ") + path);
            lastError = ERROR_FILE_NOT_FOUND;
            return INVALID_HANDLE_VALUE;
        }
        // A path no longer listed is a device that has gone away.
        const int index = interfaceIndex(path);
        // Queries fail through the entry's openFails, device opens through deviceOpenFails.
        if (index < 0 || (access == 0 ? interfaces[index].openFails : deviceOpenFails)) {
            lastError = ERROR_FILE_NOT_FOUND;
            return INVALID_HANDLE_VALUE;
        }
        return issue(kind, index);
    }

    BOOL ReadFile(HANDLE file, void* buffer, DWORD size, DWORD* bytesRead, OVERLAPPED* overlapped) override
    {
        std::lock_guard<std::mutex> hold(lock);
        calls.push_back("ReadFile");
        // An empty hEvent is legal: the system then signals the file handle.
        if (!use(file, "device", "ReadFile") ||
            (overlapped->hEvent != nullptr && !useEvent(overlapped->hEvent, "ReadFile's OVERLAPPED")))
            return FALSE;
        // Only one read may be pending at a time.
        if (readOutstanding)
            misuses.push_back("ReadFile while a read is outstanding");
        reads.push_back(FakeRead{buffer, size, bytesRead, overlapped});
        // Only a pending read waits for GetOverlappedResult to end it.
        readOutstanding = readFileError == ERROR_IO_PENDING;
        // A new read starts uncancelled, whatever happened to the previous one.
        cancelled = false;
        lastError = readFileError;
        // TRUE means completed at once, which happens only for a pending read with a report
        // queued; otherwise FALSE, with ERROR_IO_PENDING for a read still pending.
        return readOutstanding && !queued.empty();
    }

    BOOL CancelIoEx(HANDLE file, OVERLAPPED*) override
    {
        std::lock_guard<std::mutex> hold(lock);
        calls.push_back("CancelIoEx");
        // Succeeds only while a read is pending; that read then fails in GetOverlappedResult.
        cancelled = use(file, "device", "CancelIoEx") && readOutstanding;
        return cancelled;
    }

    DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) override
    {
        std::function<void()> hook;
        {
            std::lock_guard<std::mutex> hold(lock);
            calls.push_back(eventName(object, "WaitForSingleObject ") + " " + std::to_string(milliseconds));
            waitTimeouts.push_back(milliseconds);
            if (!useEvent(object, "WaitForSingleObject"))
                return WAIT_FAILED;
            // The hook is copied under the lock and run without it, since a hook that calls
            // setReport or Sleep would otherwise block every other call.
            hook = duringWait;
        }
        if (hook)
            hook();
        std::lock_guard<std::mutex> hold(lock);
        // A timeout of 0 is a poll: signalled only while a report is queued.
        if (milliseconds == 0)
            return queued.empty() ? WAIT_TIMEOUT : WAIT_OBJECT_0;
        // The event is checked again because another thread may have closed it while the hook ran.
        return useEvent(object, "WaitForSingleObject, after the wait") ? waitResult : WAIT_FAILED;
    }

    // A cycle's wait: the read's event, first if in it, is set while a report
    // is queued; the cycle's timer is the system's to wait for.
    DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds) override
    {
        DWORD fakes = 0;
        {
            std::lock_guard<std::mutex> hold(lock);
            calls.push_back("WaitForMultipleObjects " + std::to_string(milliseconds));
            // Only the first handle may be one of the fake's. With a report queued it returns
            // WAIT_OBJECT_0 at once; with an unusable event and an empty queue it returns
            // WAIT_FAILED; otherwise it is skipped.
            if (handles.count(objects[0]) != 0) {
                if (!useEvent(objects[0], "WaitForMultipleObjects") || !queued.empty())
                    return queued.empty() ? WAIT_FAILED : WAIT_OBJECT_0;
                fakes = 1;
            }
        }
        // The remaining real handles go to the system wait, and indices are shifted back to the
        // caller's array: with {event, timer}, the system's 0 for the timer returns as 1.
        // WAIT_TIMEOUT is not below count − fakes and passes through unchanged. With no real
        // handles it returns WAIT_TIMEOUT without waiting.
        const DWORD woken = count == fakes ? WAIT_TIMEOUT
                                           : ::WaitForMultipleObjects(count - fakes, objects + fakes, waitAll, milliseconds);
        return woken < count - fakes ? woken + fakes : woken;
    }

    BOOL GetOverlappedResult(HANDLE file, OVERLAPPED* overlapped, DWORD* bytesTransferred, BOOL wait) override
    {
        std::lock_guard<std::mutex> hold(lock);
        calls.push_back("GetOverlappedResult");
        overlappedWaits.push_back(wait);
        overlappedRecords.push_back(overlapped);
        if (!readOutstanding)
            misuses.push_back("GetOverlappedResult without a read");
        // The pending read ends here whatever the outcome, so a read is never ended twice.
        readOutstanding = false;
        if (!use(file, "device", "GetOverlappedResult") || overlappedResultFails || cancelled)
            return FALSE;
        // Queued reports are used up oldest first; `report` is repeated once the queue is empty.
        const std::vector<uint8_t> bytes = queued.empty() ? report : queued.front();
        if (!queued.empty())
            queued.pop_front();
        memcpy(reads.back().buffer, bytes.data(), bytes.size());
        *bytesTransferred = static_cast<DWORD>(bytes.size());
        return TRUE;
    }

    HANDLE CreateEventA(SECURITY_ATTRIBUTES* security, BOOL manualReset, BOOL initialState, const char* name) override
    {
        std::lock_guard<std::mutex> hold(lock);
        calls.push_back("CreateEventA");
        eventCreations.push_back(
            FakeEventCreation{security != nullptr, manualReset, initialState, name != nullptr, name ? name : ""});
        // A failed creation returns nullptr without setting a last error.
        return eventCreationFails ? nullptr : issue("event");
    }

    BOOL CloseHandle(HANDLE object) override
    {
        std::lock_guard<std::mutex> hold(lock);
        const auto found = handles.find(object);
        // A handle that was never issued is logged as unknown, and close then records it as a
        // misuse.
        const std::string kind = found == handles.end() ? "unknown" : found->second.kind;
        calls.push_back("CloseHandle " + kind);
        // The system would still write the read's completion into its buffer.
        if (kind == "device" && readOutstanding)
            misuses.push_back("CloseHandle device with a read outstanding");
        // A second close finds the handle no longer open, so it becomes a misuse and the count
        // stays as it was.
        return close(object, kind, "CloseHandle");
    }

    // Thread-local, like the system's last error, so the reader thread and the UI thread never see
    // each other's errors.
    DWORD GetLastError() override { return lastError; }

    HDEVNOTIFY RegisterDeviceNotificationA(HANDLE recipient, void* filter, DWORD flags) override
    {
        std::lock_guard<std::mutex> hold(lock);
        calls.push_back("RegisterDeviceNotificationA");
        // The filter is read as a device-interface broadcast header.
        registrations.push_back({recipient, *static_cast<DEV_BROADCAST_DEVICEINTERFACE_A*>(filter), flags});
        return registrationFails ? nullptr : issue("notification");
    }

    BOOL UnregisterDeviceNotification(HDEVNOTIFY notification) override
    {
        std::lock_guard<std::mutex> hold(lock);
        calls.push_back("UnregisterDeviceNotification");
        return close(notification, "notification", "UnregisterDeviceNotification");
    }

    // Handles of this kind that are open now.
    int openHandles(const std::string& kind)
    {
        std::lock_guard<std::mutex> hold(lock);
        int count = 0;
        for (const auto& entry : handles)
            count += entry.second.kind == kind && entry.second.open;
        return count;
    }

    // How often each handle of this kind that was ever given out got closed.
    std::vector<int> closeCounts(const std::string& kind)
    {
        std::lock_guard<std::mutex> hold(lock);
        std::vector<int> counts;
        // std::map orders handles by value, and issue only counts upward, so the counts come out
        // in the order the handles were issued.
        for (const auto& entry : handles)
            if (entry.second.kind == kind)
                counts.push_back(entry.second.closes);
        return counts;
    }

    // How often the reader looked at its read, once a cycle at least.
    size_t readLooks()
    {
        std::lock_guard<std::mutex> hold(lock);
        // Counts WaitForSingleObject calls only; WaitForMultipleObjects calls are not included.
        return waitTimeouts.size();
    }

    // Changes what reads bring while another thread may be reading.
    void setReport(std::vector<uint8_t> bytes)
    {
        std::lock_guard<std::mutex> hold(lock);
        report = std::move(bytes);
    }

    // Changes the device list while another thread may be reading.
    void setInterfaces(std::vector<FakeInterface> list)
    {
        std::lock_guard<std::mutex> hold(lock);
        interfaces = std::move(list);
    }

private:
    struct Tracked {
        std::string kind;
        int interfaceIndex;
        bool open;
        int closes;
    };

    HANDLE issue(const std::string& kind, int index = -1)
    {
        // Starts at 0x1004 and steps by 4, so handles are never null or INVALID_HANDLE_VALUE and a
        // closed handle's value is never issued again.
        nextHandle += 4;
        const HANDLE handle = reinterpret_cast<HANDLE>(nextHandle);
        // Index -1 marks handles not tied to an interface.
        handles[handle] = Tracked{kind, index, true, 0};
        return handle;
    }

    bool use(HANDLE object, const std::string& kind, const std::string& call)
    {
        const auto found = handles.find(object);
        // Unknown, closed and wrong-kind handles all count as misuses, with the kind that was
        // expected in the message.
        if (found == handles.end() || found->second.kind != kind || !found->second.open) {
            misuses.push_back(call + ": " + kind + " handle not open");
            lastError = ERROR_INVALID_HANDLE;
            return false;
        }
        return true;
    }

    // An empty event is what a failed CreateEventA leaves: calls on it fail
    // like the real ones, without being a misuse.
    bool useEvent(HANDLE event, const std::string& call)
    {
        if (event == nullptr) {
            lastError = ERROR_INVALID_HANDLE;
            return false;
        }
        // Events go through the same table as every other handle, as kind "event".
        return use(event, "event", call);
    }

    bool close(HANDLE object, const std::string& kind, const std::string& call)
    {
        if (!use(object, kind, call))
            return false;
        Tracked& tracked = handles.at(object);
        // The entry is kept after closing so later calls on it are caught and its close count
        // stays readable.
        tracked.open = false;
        ++tracked.closes;
        return true;
    }

    std::string eventName(HANDLE event, const std::string& call) const
    {
        // Logs only null or "event", so the call log does not depend on handle values.
        return call + (event == nullptr ? "null" : "event");
    }

    int interfaceIndex(const char* path) const
    {
        // Returns the first entry with this path, or -1 when the path is no longer listed.
        for (size_t i = 0; i < interfaces.size(); ++i)
            if (interfaces[i].path == path)
                return static_cast<int>(i);
        return -1;
    }

    // Guards every member except the thread-local last error.
    std::mutex lock;
    std::map<HANDLE, Tracked> handles;
    std::set<std::string> pathsHandedOut;
    uintptr_t nextHandle = 0x1000;
    bool readOutstanding = false;  // issued, and not yet ended in GetOverlappedResult
    // Set by a successful CancelIoEx and cleared by the next ReadFile.
    bool cancelled = false;
    static inline thread_local DWORD lastError = 0;
};
