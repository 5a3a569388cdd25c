/*
 * Plays a parsed script of reports and device events to the program over a named pipe with
 * PIPE_INSTANCES overlapped instances, all from the thread that calls run. Each turn, run lets
 * advanceScript move the cursor as far as the script allows and lets serve answer a read the
 * program gave up on. It then sleeps until the stop event, a go signal, an instance's pipe event
 * or wakeAt. Each instance moves between ABSENT, LISTENING and OPEN: listen starts an overlapped
 * connect, and onCompleted turns its completion into onConnected or, once open, parses the bytes
 * the program sent. onClosed puts it back to listening, and unplug makes every instance ABSENT.
 */
#include "handle_server.h"

#include <dbt.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "simulated_handle.h"

namespace {

// What Windows does when a device comes or goes: WM_DEVICECHANGE to every
// top-level window, with the device's interface in the parameter block.
void broadcastDeviceChange(WPARAM event)
{
    // The interface name runs past the one-char dbcc_name into name, so the block carries the
    // whole path with its terminating zero, and dbcc_size counts both parts.
    struct {
        DEV_BROADCAST_DEVICEINTERFACE_A header;
        char name[sizeof SIMULATED_HANDLE_PATH];
    } notice{};
    notice.header.dbcc_size = sizeof notice;
    notice.header.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    std::memcpy(notice.header.dbcc_name, SIMULATED_HANDLE_PATH, sizeof SIMULATED_HANDLE_PATH);
    DWORD_PTR result = 0;
    // SMTO_ABORTIFHUNG with a 5000 ms limit keeps a hung top-level window from stalling the
    // server's thread; the result is not looked at.
    SendMessageTimeoutA(HWND_BROADCAST, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&notice), SMTO_ABORTIFHUNG,
                        5000, &result);
}

// A memory stick pulled out of drive E:.
void broadcastVolumeRemoval()
{
    DEV_BROADCAST_VOLUME notice{};
    notice.dbcv_size = sizeof notice;
    notice.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    // Bit n of the unit mask is drive 'A' + n, so E: is bit 4, a mask of 0x10.
    notice.dbcv_unitmask = 1u << ('E' - 'A');
    DWORD_PTR result = 0;
    SendMessageTimeoutA(HWND_BROADCAST, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(&notice),
                        SMTO_ABORTIFHUNG, 5000, &result);
}

}  // namespace

// presentEvent is named, manual-reset and unset until plugIn has every instance listening;
// answeredEvent is named and auto-reset, so each SetEvent releases one wait; writeEvent is shared
// by every write.
HandleServer::HandleServer(std::vector<ScriptStep> steps, std::ostream& log)
    : steps(std::move(steps)), log(log),
      presentEvent(CreateEventA(nullptr, TRUE, FALSE, SIMULATED_HANDLE_PRESENT_EVENT)),
      writeEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      answeredEvent(CreateEventA(nullptr, FALSE, FALSE, SIMULATED_HANDLE_ANSWERED_EVENT))
{
    // Each instance's manual-reset event signals both its connect and its reads, and run waits on
    // it.
    for (Instance& instance : instances)
        instance.overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

HandleServer::~HandleServer()
{
    // Cancels and waits out every pending connect and read before their events are closed below,
    // so no I/O still refers to them.
    unplug();
    for (Instance& instance : instances)
        CloseHandle(instance.overlapped.hEvent);
    CloseHandle(writeEvent);
    CloseHandle(answeredEvent);
    CloseHandle(presentEvent);
}

bool HandleServer::plugIn()
{
    for (int i = 0; i < PIPE_INSTANCES; ++i) {
        Instance& instance = instances[i];
        // FILE_FLAG_FIRST_PIPE_INSTANCE on the first instance makes creation fail when the pipe's
        // name exists already, which is plugIn's false return.
        const DWORD firstInstance = i == 0 ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0;
        instance.pipe =
            CreateNamedPipeA(SIMULATED_HANDLE_PATH, PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | firstInstance,
                             PIPE_TYPE_MESSAGE | PIPE_READMODE_BYTE | PIPE_WAIT, PIPE_INSTANCES,
                             QUEUE_LIMIT * REPORT_BUFFER_SIZE, QUEUE_LIMIT * REPORT_BUFFER_SIZE, 0, nullptr);
        if (instance.pipe == INVALID_HANDLE_VALUE) {
            // Closes the instances created so far and leaves the handle marked absent.
            unplug();
            return false;
        }
        listen(instance);
    }
    // Set only once every instance listens, so the program's side sees the handle present only
    // when a connect can succeed.
    SetEvent(presentEvent);
    return true;
}

// Reads that are under way fail, as they do when a device is pulled out.
void HandleServer::unplug()
{
    ResetEvent(presentEvent);
    if (outstanding != nullptr)
        log << "returned" << std::endl;
    outstanding = nullptr;
    for (Instance& instance : instances) {
        // ABSENT instances have no pipe, so a second unplug, as from the destructor after a remove
        // step, passes over them.
        if (instance.state == Instance::ABSENT)
            continue;
        DWORD ignored = 0;
        CancelIoEx(instance.pipe, &instance.overlapped);
        // Waiting for the cancelled operation to finish frees the OVERLAPPED and its event before
        // the pipe is closed.
        GetOverlappedResult(instance.pipe, &instance.overlapped, &ignored, TRUE);
        DisconnectNamedPipe(instance.pipe);
        CloseHandle(instance.pipe);
        instance.pipe = INVALID_HANDLE_VALUE;
        instance.state = Instance::ABSENT;
    }
    SetEvent(answeredEvent);  // a read held meanwhile has gone with its pipe
}

void HandleServer::listen(Instance& instance)
{
    instance.state = Instance::LISTENING;
    // A new connection starts with an empty pipe, so the clock counts of the previous one are
    // cleared.
    instance.untaken = instance.untilReached = 0;
    ResetEvent(instance.overlapped.hEvent);
    if (ConnectNamedPipe(instance.pipe, &instance.overlapped))
        return;  // completes through the event
    const DWORD error = GetLastError();
    // ERROR_PIPE_CONNECTED means the client connected before this call; the event is not signalled
    // then, so the connection is handled here.
    if (error == ERROR_PIPE_CONNECTED)
        onConnected(instance);
    else if (error != ERROR_IO_PENDING)
        log << "error: ConnectNamedPipe failed with " << error << std::endl;
}

void HandleServer::onConnected(Instance& instance)
{
    instance.state = Instance::OPEN;
    // Numbers connections from 1 in the order they were made, across all instances.
    instance.order = ++connections;
    log << "opened" << std::endl;
    awaitAnswer(instance);
}

// A connection sends what the program's side tells of its reads; the pending
// read also tells when the program's side closes the connection.
void HandleServer::awaitAnswer(Instance& instance)
{
    ResetEvent(instance.overlapped.hEvent);
    // Up to QUEUE_LIMIT bytes of news arrive per read, one byte per message; a failure other than
    // ERROR_IO_PENDING means the client has gone.
    if (!ReadFile(instance.pipe, instance.news, sizeof instance.news, nullptr, &instance.overlapped) &&
        GetLastError() != ERROR_IO_PENDING)
        onClosed(instance);
}

void HandleServer::onCompleted(Instance& instance)
{
    DWORD bytes = 0;
    // Does not wait: callers get here only once the instance's event is signalled.
    const bool done = GetOverlappedResult(instance.pipe, &instance.overlapped, &bytes, FALSE);
    if (instance.state == Instance::LISTENING) {
        if (done) {
            onConnected(instance);
        } else {
            // A failed connect is disconnected and listened for again.
            DisconnectNamedPipe(instance.pipe);
            listen(instance);
        }
        return;
    }
    if (!done) {
        onClosed(instance);
        return;
    }
    // Bytes are handled in order: READ_WAITING stamps the time and counts a read, READ_HELD logs
    // the milliseconds since the last READ_WAITING and marks the instance for serve, and
    // REPORT_TAKEN lowers untaken without going below zero.
    for (const uint8_t news : std::basic_string_view<uint8_t>(instance.news, bytes)) {
        if (news == READ_WAITING)
            instance.waitingSince = GetTickCount64();
        instance.readsSince += news == READ_WAITING;
        if (news == READ_HELD) {
            log << "held " << GetTickCount64() - instance.waitingSince << std::endl;
            heldRead = &instance;
        }
        if (news == REPORT_TAKEN)
            instance.untaken -= instance.untaken > 0;
        // With untilReached 3, the third REPORT_TAKEN logs "reached" with the reads that went
        // waiting meanwhile.
        if (news == REPORT_TAKEN && instance.untilReached > 0 && --instance.untilReached == 0)
            log << "reached " << instance.reachLine << " " << instance.readsSince << std::endl;
        if (news == REPORT_TAKEN && outstanding == &instance) {
            outstanding = nullptr;
            ++takenOfStep;
            log << "taken " << steps[cursor].line << " " << takenOfStep << std::endl;
        }
    }
    awaitAnswer(instance);
}

void HandleServer::onClosed(Instance& instance)
{
    log << "closed" << std::endl;
    // The cursor has not moved, so the next held read gets this report again.
    if (outstanding == &instance) {
        outstanding = nullptr;
        log << "returned" << std::endl;
    }
    DisconnectNamedPipe(instance.pipe);
    listen(instance);
}

void HandleServer::advanceScript()
{
    // Cleared each pass; only a pause still running or a report step on the clock sets it again.
    wakeAt = 0;
    while (cursor < steps.size()) {
        const ScriptStep& step = steps[cursor];
        switch (step.kind) {
        case ScriptStep::REPORT:
            // Off the clock a report step ends once count copies have been taken; on the clock,
            // once sendDueCopies has written them all.
            if (onClock ? !sendDueCopies(step) : takenOfStep < step.count)
                return;
            takenOfStep = 0;
            break;
        case ScriptStep::PAUSE:
            // Fixed on the first visit, so later passes measure the same pause.
            if (pauseEnd == 0)
                pauseEnd = GetTickCount64() + step.milliseconds;
            if (GetTickCount64() < pauseEnd) {
                wakeAt = pauseEnd;
                return;
            }
            pauseEnd = 0;
            break;
        case ScriptStep::CLOCK:
            // On its clock it answers no held read: the program need not wait.
            onClock = true;
            // Set one last time to release any wait on it, then closed and cleared.
            SetEvent(answeredEvent);
            CloseHandle(answeredEvent);
            answeredEvent = nullptr;
            break;
        case ScriptStep::WAIT:
            // Each go signal counted by run lets one wait step pass; "waiting" is logged once per
            // step however many passes it blocks.
            if (goSignals == 0) {
                if (!waitAnnounced)
                    log << "waiting" << std::endl;
                waitAnnounced = true;
                return;
            }
            --goSignals;
            waitAnnounced = false;
            break;
        case ScriptStep::REMOVE:
        case ScriptStep::VANISH:
            // The moment the handle goes, on the clock that stamps input messages.
            log << "unplugged " << GetTickCount() << std::endl;
            unplug();
            // A vanish unplugs without any broadcast; a remove also tells every top-level window.
            if (step.kind == ScriptStep::VANISH) {
                log << "vanished" << std::endl;
                break;
            }
            broadcastDeviceChange(DBT_DEVICEREMOVECOMPLETE);
            log << "removed" << std::endl;
            break;
        case ScriptStep::ADD:
            if (!plugIn())
                log << "error: the pipe could not be created again" << std::endl;
            // Arrival is broadcast and logged even when plugIn failed; the error line records
            // that.
            broadcastDeviceChange(DBT_DEVICEARRIVAL);
            log << "added" << std::endl;
            break;
        case ScriptStep::EJECT:
            broadcastVolumeRemoval();
            log << "ejected" << std::endl;
            break;
        }
        ++cursor;
    }
    if (!doneAnnounced)
        log << "done" << std::endl;
    doneAnnounced = true;
}

// Sends the step's copies whose time has come, each to every connection
// with room for it; true once all are sent.
bool HandleServer::sendDueCopies(const ScriptStep& step)
{
    // Copy k is due k ms after stepStart: with count 3 and stepStart 1000, a pass at 1001 sends
    // copies 0 and 1 and sets wakeAt to 1002.
    if (stepStart == 0)
        stepStart = GetTickCount64();
    const std::vector<uint8_t> bytes = encodeReport(step.report);
    for (; takenOfStep < step.count && stepStart + takenOfStep <= GetTickCount64(); ++takenOfStep) {
        bool heard = false;
        for (Instance& instance : instances) {
            // Reports taken by now count before the next goes out.
            while (instance.state == Instance::OPEN &&
                   WaitForSingleObject(instance.overlapped.hEvent, 0) == WAIT_OBJECT_0)
                onCompleted(instance);
            // A copy sent while no instance is open adds to lostOfStep.
            heard = heard || instance.state == Instance::OPEN;
            if (instance.state == Instance::OPEN && instance.untaken < QUEUE_LIMIT && write(instance, bytes))
                ++instance.untaken;
            // For the step's first copy, untilReached is the untaken count after this write, so
            // that copy is taken after that many takes, the earlier reports in the pipe going
            // first.
            if (takenOfStep == 0 && instance.state == Instance::OPEN) {
                instance.untilReached = instance.untaken;
                instance.readsSince = 0;
                instance.reachLine = step.line;
            }
        }
        lostOfStep += !heard;
    }
    if (takenOfStep < step.count) {
        wakeAt = stepStart + takenOfStep;
        return false;
    }
    stepStart = 0;
    if (lostOfStep > 0)
        log << "lost " << step.line << " " << lostOfStep << std::endl;
    lostOfStep = 0;
    return true;
}

bool HandleServer::write(Instance& instance, const std::vector<uint8_t>& bytes)
{
    // Every write shares writeEvent and waits for its completion, so one write at a time is in
    // flight; a pending write counts as sent only if it then completes.
    OVERLAPPED write{};
    write.hEvent = writeEvent;
    DWORD written = 0;
    const bool sent = WriteFile(instance.pipe, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &write) ||
                      GetLastError() == ERROR_IO_PENDING;
    return sent && GetOverlappedResult(instance.pipe, &write, &written, TRUE);
}

// Answers the read that was given up: with the current report unless the
// script holds back, runs on its clock or has a report out already.
void HandleServer::serve()
{
    if (heldRead == nullptr)
        return;
    // The report is the current step's; takenOfStep moves only when the program's side answers
    // that it took it.
    if (!onClock && outstanding == nullptr && heldRead->state == Instance::OPEN && cursor < steps.size() &&
        steps[cursor].kind == ScriptStep::REPORT && write(*heldRead, encodeReport(steps[cursor].report)))
        outstanding = heldRead;
    heldRead = nullptr;
    // Set whether or not a report went out, so the program's wait ends even when nothing was sent.
    SetEvent(answeredEvent);
}

DWORD HandleServer::untilWake() const
{
    if (wakeAt == 0)
        return INFINITE;
    const ULONGLONG now = GetTickCount64();
    // A wake time already passed gives 0, so the wait returns at once.
    return now >= wakeAt ? 0 : static_cast<DWORD>(wakeAt - now);
}

void HandleServer::run(HANDLE goSignal, HANDLE stopEvent)
{
    log << "ready" << std::endl;
    for (;;) {
        advanceScript();
        serve();
        // WaitForMultipleObjects reports the lowest signalled index, so stop at index 0 wins over
        // everything else.
        HANDLE waitFor[2 + PIPE_INSTANCES] = {stopEvent, goSignal};
        // Maps each further index back to its instance; ABSENT instances have no pending I/O and
        // are left out.
        Instance* owners[2 + PIPE_INSTANCES] = {};
        DWORD count = 2;
        for (Instance& instance : instances) {
            if (instance.state == Instance::ABSENT)
                continue;
            owners[count] = &instance;
            waitFor[count++] = instance.overlapped.hEvent;
        }
        const DWORD woken = WaitForMultipleObjects(count, waitFor, FALSE, untilWake());
        if (woken == WAIT_OBJECT_0 || woken == WAIT_FAILED)
            return;
        // The wait took one count from the goSignal semaphore; goSignals keeps it for the next
        // wait step. A timeout falls through to the next turn, where advanceScript checks the
        // time.
        if (woken == WAIT_OBJECT_0 + 1)
            ++goSignals;
        else if (woken < WAIT_OBJECT_0 + count)
            onCompleted(*owners[woken - WAIT_OBJECT_0]);
    }
}
