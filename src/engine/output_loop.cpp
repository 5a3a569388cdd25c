#include "engine/output_loop.h"

#include <algorithm>

namespace {

constexpr auto relaxed = std::memory_order_relaxed;

int64_t elapsedUs(OutputPorts& ports, int64_t frequency, int64_t cycleStart)
{
    return (ports.counter() - cycleStart) * 1000000 / frequency;
}

// Sleeps through most of the wait and spins the rest on the counter, which
// alone decides the end: a sleep that ends late makes a cycle longer, never
// one that ends early a cycle shorter. The spin keeps the period to a few us.
void waitUntilElapsed(OutputPorts& ports, int64_t frequency, int64_t cycleStart, int64_t boundUs)
{
    if (frequency <= 0)
        return;
    ports.sleepBefore(boundUs - elapsedUs(ports, frequency, cycleStart));
    while (elapsedUs(ports, frequency, cycleStart) < boundUs) {
    }
}

// Builds the cycle's axis batch; returns the number of records.
int axisPass(OutputState& state, const JoystickState& joystick, const KeyTable& table, KeyEvent* batch)
{
    const int32_t divisor = pulseDivisor(table.cycleSteps.load(relaxed));
    int count = 0;
    for (int i = 0; i < AXIS_DIRECTION_COUNT; ++i) {
        const int32_t magnitude = directionMagnitude(joystick, i, divisor);
        const uint16_t key = table.axisKeys[i].load(relaxed);
        uint16_t& held = state.heldAxisKeys[i];
        const bool wanted = key != 0 && magnitude > state.phase;
        if (held != 0 && (!wanted || held != key)) {
            batch[count++] = KeyEvent{held, true};
            held = 0;
        }
        if (wanted && held == 0) {
            batch[count++] = KeyEvent{key, false};
            held = key;
        }
    }
    return count;
}

int releaseHeldAxisKeys(OutputState& state, KeyEvent* batch)
{
    int count = 0;
    for (uint16_t& held : state.heldAxisKeys) {
        if (held != 0)
            batch[count++] = KeyEvent{held, true};
        held = 0;
    }
    return count;
}

void buttonPass(OutputState& state, uint64_t currentButtons, const KeyTable& table, OutputPorts& ports)
{
    const uint64_t changed = state.previousButtons ^ currentButtons;
    for (int i = 0; i < BUTTON_SLOT_COUNT; ++i) {
        const uint64_t bit = uint64_t{1} << i;
        if (!(changed & bit))
            continue;
        uint16_t& pressed = state.pressedButtonKeys[i];
        KeyEvent event{};
        if (currentButtons & bit) {
            pressed = table.buttonKeys[i].load(relaxed);
            event = KeyEvent{pressed, false};
        } else {
            event = KeyEvent{pressed, true};
            pressed = 0;
        }
        if (event.code != 0)
            ports.sendKeys(&event, 1);
    }
    state.previousButtons = currentButtons;
}

void releaseAllKeys(OutputState& state, const KeyTable& table, OutputPorts& ports)
{
    KeyEvent batch[AXIS_DIRECTION_COUNT];
    const int count = releaseHeldAxisKeys(state, batch);
    if (count > 0)
        ports.sendKeys(batch, count);
    buttonPass(state, 0, table, ports);
}

// Once the opens have failed for OPEN_FAILURE_RELEASE_US in a row, every held
// key is released and the last report's buttons are forgotten, so a button
// still down when reports come back is pressed again. Time-outs do not
// count: the handle may be silent while a button is held.
void followOpenFailures(OutputState& state, bool openFailed, int64_t cycleStart, int64_t frequency,
                        const KeyTable& table, OutputPorts& ports)
{
    if (!openFailed) {
        state.openFailing = false;
        return;
    }
    if (!state.openFailing) {
        state.openFailing = true;
        state.openFailingSince = cycleStart;
    }
    if (frequency > 0 && (cycleStart - state.openFailingSince) * 1000000 / frequency >= OPEN_FAILURE_RELEASE_US)
        releaseAllKeys(state, table, ports);
}

// What the reads of one cycle brought. After a failed read nothing more is
// read until the next iteration, which tries the device again.
struct CycleReads {
    int reports = 0;
    bool failed = false;

    bool more() const { return !failed && reports < MAX_REPORTS_PER_CYCLE; }
};

enum class Read { Nothing, Other, Joystick };

// Takes the result of one read. A joystick report becomes the newest; a
// failed read or open forgets the last one.
Read takeRead(OutputState& state, CycleReads& reads, int result, const ReportBuffer& buffer)
{
    if (result <= 0) {
        if (result < 0) {
            state.reportSinceOpen = false;
            reads.failed = true;
        }
        return Read::Nothing;
    }
    ++reads.reports;
    if (buffer[0] != JOYSTICK_REPORT_ID)
        return Read::Other;
    state.newest = decodeReport(buffer, result);
    state.reportSinceOpen = true;
    return Read::Joystick;
}

// Takes one report that has come; a joystick report runs its button pass at once.
Read takeComingReport(OutputState& state, CycleReads& reads, const KeyTable& table, OutputPorts& ports)
{
    const Read read = takeRead(state, reads, ports.takeReport(), ports.reportBuffer());
    if (read == Read::Joystick)
        buttonPass(state, state.newest.buttonBits, table, ports);
    return read;
}

void takeComingReports(OutputState& state, CycleReads& reads, const KeyTable& table, OutputPorts& ports)
{
    while (reads.more() && takeComingReport(state, reads, table, ports) != Read::Nothing) {
    }
}

// The rest of a full cycle, ended on the counter like waitUntilElapsed. A
// report that comes meanwhile wakes the sleep and acts at once, then the
// wait goes on to the same end; the spin looks for reports too, every
// REPORT_POLL_US.
void waitOutCycle(OutputState& state, CycleReads& reads, int64_t frequency, int64_t cycleStart, const KeyTable& table,
                  OutputPorts& ports)
{
    if (frequency <= 0)
        return;
    for (;;) {
        const int64_t leftUs = CYCLE_PERIOD_US - elapsedUs(ports, frequency, cycleStart);
        if (!reads.more()) {
            ports.sleepBefore(leftUs);
            break;
        }
        if (!ports.sleepUntilReport(leftUs))
            break;
        // One report a wake: should more have come, the next wait ends at once.
        // A wake that brought nothing once the time is up ends the waits, so
        // that a read's event that stays set cannot hold the cycle past its end.
        if (takeComingReport(state, reads, table, ports) == Read::Nothing && leftUs <= 0)
            break;
    }
    // Once at least, however late the sleep ended: a report that came as it
    // ended belongs to this cycle.
    int64_t elapsed = elapsedUs(ports, frequency, cycleStart);
    int64_t pollAtUs = 0;
    do {
        if (elapsed >= pollAtUs) {
            pollAtUs = elapsed + REPORT_POLL_US;
            takeComingReports(state, reads, table, ports);
        }
        elapsed = elapsedUs(ports, frequency, cycleStart);
    } while (elapsed < CYCLE_PERIOD_US);
}

}  // namespace

int32_t usableCycleSteps(int32_t cycleSteps)
{
    return std::max<int32_t>(cycleSteps, 1);
}

int32_t pulseDivisor(int32_t cycleSteps)
{
    // 64-bit so that the largest int32 cannot overflow the "+ 1".
    return static_cast<int32_t>(AXIS_CENTRE / (int64_t{usableCycleSteps(cycleSteps)} + 1) + 1);
}

int32_t directionMagnitude(const JoystickState& joystick, int direction, int32_t divisor)
{
    const int32_t value = joystick.axisValue[direction / 2];
    const bool positive = direction % 2 == 0;
    if (value >= AXIS_CENTRE && positive)
        return (value - AXIS_CENTRE) / divisor;
    if (value < AXIS_CENTRE && !positive)
        return (AXIS_CENTRE - value) / divisor;
    return 0;
}

void runFullCycle(OutputState& state, const uint64_t* reportButtons, int reports, const KeyTable& table, bool final,
                  OutputPorts& ports)
{
    KeyEvent batch[AXIS_DIRECTION_COUNT];
    // With pulses off nothing may stay down: whatever a pulse holds is released
    // at once, and nothing is pressed while they stay off.
    const bool pulsing = !final && table.pulseEnabled.load(relaxed) != 0;
    const int count = pulsing ? axisPass(state, state.newest, table, batch) : releaseHeldAxisKeys(state, batch);
    if (count > 0)
        ports.sendKeys(batch, count);

    if (final)
        buttonPass(state, 0, table, ports);
    for (int i = 0; !final && i < reports; ++i)
        buttonPass(state, reportButtons[i], table, ports);

    state.phase = (state.phase + 1) % usableCycleSteps(table.cycleSteps.load(relaxed));
}

void runOutputLoop(OutputPorts& ports, const KeyTable& table, OutputRequests& requests)
{
    const int64_t frequency = ports.counterFrequency();
    OutputState state;
    for (;;) {
        const int64_t cycleStart = ports.counter();
        int result = ports.readReport(!state.reportSinceOpen);
        const bool final = requests.stop.load();
        followOpenFailures(state, result == READ_OPEN_FAILED, cycleStart, frequency, table, ports);
        // Every report that has come is taken now; their buttons act after
        // the axis batch, in the order the reports came.
        CycleReads reads;
        uint64_t reportButtons[MAX_REPORTS_PER_CYCLE];
        int joystickReports = 0;
        for (;;) {
            const Read read = takeRead(state, reads, result, ports.reportBuffer());
            if (read == Read::Nothing)
                break;
            if (read == Read::Joystick)
                reportButtons[joystickReports++] = state.newest.buttonBits;
            if (!reads.more())
                break;
            result = ports.takeReport();
        }
        if (requests.renew.exchange(false)) {
            releaseAllKeys(state, table, ports);
            // Pressed again from the newest report, even when none came now.
            if (joystickReports == 0 && state.reportSinceOpen)
                reportButtons[joystickReports++] = state.newest.buttonBits;
        }
        if (!final && joystickReports == 0 && !state.reportSinceOpen) {
            waitUntilElapsed(ports, frequency, cycleStart, RETRY_PERIOD_US);
            continue;
        }
        runFullCycle(state, reportButtons, joystickReports, table, final, ports);
        if (final) {
            waitUntilElapsed(ports, frequency, cycleStart, CYCLE_PERIOD_US);
            return;
        }
        waitOutCycle(state, reads, frequency, cycleStart, table, ports);
    }
}
