#pragma once
#include <atomic>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "engine/output_ports.h"

// Output ports for driving the loop deterministically: reports come from a
// script, every SendInput call is recorded with the cycle it came in, and
// the counter is a virtual clock that moves one microsecond per reading. A
// sleep moves it to SLEEP_SPIN_US before the time asked, as a real one that
// wakes early would, or to the moment a report comes when that is sooner.
struct ScriptedReport {
    int length;          // 0: nothing delivered; below 0: the read's failure
    ReportBuffer bytes;  // copied into the buffer when length > 0
};

// A report that comes this many microseconds after the read of a script
// entry; 0: it was queued behind that entry already.
struct FollowingReport {
    int64_t afterUs;
    ScriptedReport report;
};

struct RecordedCall {
    int read;                      // number of reads made before this call
    std::vector<KeyEvent> events;  // the records of one SendInput call
};

class ScriptedPorts : public OutputPorts {
public:
    static constexpr int64_t FREQUENCY = 10000000;  // 10 MHz, like Windows
    static constexpr int64_t TICKS_PER_READING = 10;
    static constexpr int64_t SLEEP_SPIN_US = 100;

    // One entry for the read at the top of each iteration.
    std::vector<ScriptedReport> script;
    // By the 1-based number of the read whose entry they follow.
    std::map<int, std::vector<FollowingReport>> following;
    std::vector<RecordedCall> calls;
    std::vector<int64_t> readTimes;  // counter value at each read
    std::vector<bool> readWaits;     // whether each read would wait for a report
    std::vector<int64_t> sleeps;     // the microseconds of each sleep
    int sleepsBegun = 0;
    int sleepsEnded = 0;
    int readsEnded = 0;
    bool connected = true;
    // Repeat the script endlessly instead of reading nothing after its end.
    bool cycleScript = false;
    // Set when the script's last report has been read, so that this read's
    // iteration is the loop's final cycle.
    std::atomic<bool>* stopAfterScript = nullptr;
    // Runs before each read with the read's index (table changes, toggles).
    std::function<void(int)> beforeRead;

    bool deviceConnected() override { return connected; }

    int readReport(bool wait) override
    {
        const int index = static_cast<int>(readTimes.size());
        readTimes.push_back(clock);
        readWaits.push_back(wait);
        if (beforeRead)
            beforeRead(index);
        int failure = 0;
        const int size = static_cast<int>(script.size());
        if (size > 0 && (index < size || cycleScript)) {
            const ScriptedReport& report = script[index % size];
            if (report.length < 0)
                failure = report.length;
            else if (report.length > 0)
                arriving.emplace(clock, report);
        }
        if (const auto next = following.find(index + 1); next != following.end())
            for (const FollowingReport& report : next->second)
                arriving.emplace(clock + report.afterUs * TICKS_PER_US, report.report);
        if (stopAfterScript && index + 1 >= static_cast<int>(script.size()))
            stopAfterScript->store(true);
        return failure < 0 ? failure : takeReport();
    }

    int takeReport() override
    {
        if (arriving.empty() || arriving.begin()->first > clock)
            return 0;
        const ScriptedReport report = arriving.begin()->second;
        arriving.erase(arriving.begin());
        buffer = report.bytes;
        return report.length;
    }

    const ReportBuffer& reportBuffer() override { return buffer; }

    void sendKeys(const KeyEvent* events, int count) override
    {
        calls.push_back(
            RecordedCall{static_cast<int>(readTimes.size()), std::vector<KeyEvent>(events, events + count)});
    }

    int64_t counter() override { return clock += TICKS_PER_READING; }
    int64_t counterFrequency() override { return FREQUENCY; }

    void beginSleeps() override { ++sleepsBegun; }
    void sleepBefore(int64_t microseconds) override
    {
        sleeps.push_back(microseconds);
        clock = wakeAt(microseconds);
    }
    bool sleepUntilReport(int64_t microseconds) override
    {
        sleeps.push_back(microseconds);
        const int64_t end = wakeAt(microseconds);
        const bool reportFirst = !arriving.empty() && arriving.begin()->first <= end;
        clock = reportFirst ? std::max(clock, arriving.begin()->first) : end;
        return reportFirst;
    }
    void endSleeps() override { ++sleepsEnded; }
    void endReads() override { ++readsEnded; }

private:
    static constexpr int64_t TICKS_PER_US = FREQUENCY / 1000000;

    int64_t wakeAt(int64_t microseconds) const
    {
        return clock + std::max<int64_t>(microseconds - SLEEP_SPIN_US, 0) * TICKS_PER_US;
    }

    std::multimap<int64_t, ScriptedReport> arriving;  // by the counter value they come at
    ReportBuffer buffer{};
    int64_t clock = 0;
};
