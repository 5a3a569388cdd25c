#pragma once
#include <atomic>
#include <cstdint>

#include "device/joystick_state.h"
#include "engine/output_ports.h"
#include "model/key_table.h"

constexpr int64_t CYCLE_PERIOD_US = 8333;  // 120 cycles a second
constexpr int64_t RETRY_PERIOD_US = 1000;  // shortest iteration without a report
constexpr int32_t AXIS_CENTRE = 511;
// How long opening the device may fail in a row before the loop lets go of
// every key it holds: a handle that died without a removal notice would
// otherwise leave them down for good.
constexpr int64_t OPEN_FAILURE_RELEASE_US = 250000;
constexpr int AXIS_DIRECTION_COUNT = 2 * AXIS_COUNT;
// The most reports one cycle takes. A handle queues 32 reports for each open
// handle by default; twice that bounds the cycle should reports never stop
// coming, so that a flood cannot hold off its axis pass or its end.
constexpr int MAX_REPORTS_PER_CYCLE = 64;
// How often the spin at the end of a wait looks whether a report has come.
constexpr int64_t REPORT_POLL_US = 200;

// What one run of the output loop carries from cycle to cycle. The loop
// remembers the code it actually pressed for every button and axis direction,
// so that a release always undoes its own press even when the table was
// changed (by the editor, Open, New or Clear All) while the key was down.
struct OutputState {
    uint64_t previousButtons = 0;
    uint16_t pressedButtonKeys[BUTTON_SLOT_COUNT] = {};  // 0: no key down for it
    uint16_t heldAxisKeys[AXIS_DIRECTION_COUNT] = {};    // 0: the direction's key is up
    int32_t phase = 0;                                   // position in the pulse period
    bool openFailing = false;                            // the latest reads could not open the device
    int64_t openFailingSince = 0;                        // counter at the first of those reads
    // Once a joystick report has come since the device was opened, every
    // cycle runs, on the newest report's axes, whether or not another came:
    // with the device held open, no new report means that nothing changed.
    // A failed read or open forgets it.
    bool reportSinceOpen = false;
    JoystickState newest{};
};

// The pulse period in cycles as the loop uses it: a table value below 1 (a key
// code file may carry one) counts as 1, so no division ever sees it.
int32_t usableCycleSteps(int32_t cycleSteps);
int32_t pulseDivisor(int32_t cycleSteps);
// How many cycles of each pulse period an axis direction (0..11: X+, X-,
// Y+, ...) is down at the joystick's deflection; below 1 is the dead zone.
int32_t directionMagnitude(const JoystickState& joystick, int direction, int32_t divisor);

// The axis pass on the newest report, the button pass of each report the
// cycle took (their button bits, in the order they came) and the phase step
// of one full cycle, with their SendInput calls. A final cycle releases
// every key that is down.
void runFullCycle(OutputState& state, const uint64_t* reportButtons, int reports, const KeyTable& table, bool final,
                  OutputPorts& ports);

// What the UI thread asks of a running loop.
struct OutputRequests {
    std::atomic<bool> stop{false};
    // A whole other table was put in place: the next cycle lets go of every
    // key that is down and presses anew, with the new table, whatever the
    // handle holds, rather than leave the old keys down until their buttons
    // are released. The loop clears it.
    std::atomic<bool> renew{false};
};

// Repeats the output cycle until `stop` is seen after a read; the cycle that
// sees it is the final one. A report that comes while a cycle waits for its
// end runs its button pass at once; the cycle keeps its clock.
void runOutputLoop(OutputPorts& ports, const KeyTable& table, OutputRequests& requests);
