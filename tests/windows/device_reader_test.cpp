/*
 * Drives the overlapped reader of DeviceLink against FakeDeviceApi, which logs every call by name
 * in api.calls and keeps the arguments of opens, event creations, reads and waits. SetUp connects
 * the link to one fake joystick at HANDLE_PATH and then clears the logs, so a test sees only what
 * the reader calls. TearDown stops reading and checks that every device handle and event was
 * closed exactly once, with no misuse. Expected call sequences are sums of OPENING, CLOSING and
 * single calls, built with the operator+ below.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device/device_link.h"
#include "fake_device_api.h"

namespace {

const std::string HANDLE_PATH = "\\\\?\\hid#vid_04d8&pid_0f2d#handle";
// What a first read takes: open the device, create its event, start a read.
const std::vector<std::string> OPENING = {"CreateFileA device", "CreateEventA", "ReadFile"};
// What stopping takes while a read is outstanding: cancel it, wait for it to end, then close the
// device before its event.
const std::vector<std::string> CLOSING = {"CancelIoEx", "GetOverlappedResult", "CloseHandle device",
                                          "CloseHandle event"};

// The left side is taken by value, so each sum yields a new vector and the constants stay
// unchanged.
std::vector<std::string> operator+(std::vector<std::string> calls, const std::vector<std::string>& more)
{
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
}

class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        api.interfaces = {joystickHandle(HANDLE_PATH)};
        ASSERT_TRUE(connect(link));
        // Cleared after connect, so discovery's own calls never show up in an expected sequence.
        api.calls.clear();
        api.opens.clear();
    }

    // On every path, once reading stops: each device handle and its event
    // closed exactly once, never with a read outstanding.
    void TearDown() override
    {
        // Stops first, so the close counts below include the reader's own closing.
        stopReading(link);
        EXPECT_TRUE(api.misuses.empty()) << joined(api.misuses);
        for (const char* kind : {"device", "event"})
            for (int closes : api.closeCounts(kind))
                EXPECT_EQ(closes, 1) << kind;
    }

    FakeDeviceApi api;
    DeviceLink link{api};
};

TEST_F(ReaderTest, NothingIsOpenedWhileNotConnected)
{
    DeviceLink neverDiscovered{api};
    EXPECT_EQ(readReport(neverDiscovered), 0);

    api.interfaces.clear();
    ASSERT_FALSE(connect(link));
    api.calls.clear();
    // A connect that found no interface leaves the reader closed too: still no api call.
    EXPECT_EQ(readReport(link), 0);

    EXPECT_TRUE(api.calls.empty()) << joined(api.calls);
}

TEST_F(ReaderTest, AReportWithinTheWaitIsDelivered)
{
    api.report = {1, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0x80};

    EXPECT_EQ(readReport(link), 17);

    EXPECT_TRUE(std::equal(api.report.begin(), api.report.end(), link.reportBuffer.begin()));
    // Once a report is taken the next ReadFile starts at once, so a read stays outstanding between
    // cycles; the default wait is 16 ms.
    EXPECT_EQ(api.calls,
              (OPENING + std::vector<std::string>{"WaitForSingleObject event 16", "GetOverlappedResult", "ReadFile"}));
}

TEST_F(ReaderTest, OpensAndReadsWithTheDocumentedArguments)
{
    api.report = std::vector<uint8_t>(20, 1);

    readReport(link);

    ASSERT_EQ(api.opens.size(), 1u);
    const FakeOpen& open = api.opens[0];
    EXPECT_EQ(open.path, HANDLE_PATH);
    EXPECT_EQ(open.access, static_cast<DWORD>(GENERIC_READ));
    EXPECT_EQ(open.shareMode, static_cast<DWORD>(FILE_SHARE_READ | FILE_SHARE_WRITE));
    EXPECT_FALSE(open.security);
    EXPECT_EQ(open.disposition, static_cast<DWORD>(OPEN_EXISTING));
    EXPECT_EQ(open.flags, static_cast<DWORD>(FILE_FLAG_OVERLAPPED));
    EXPECT_FALSE(open.templateFile);
    ASSERT_EQ(api.eventCreations.size(), 1u);
    EXPECT_TRUE(api.eventCreations[0].manualReset);
    EXPECT_FALSE(api.eventCreations[0].initialState);
    ASSERT_EQ(api.reads.size(), 2u);
    EXPECT_EQ(api.reads[0].buffer, link.reader.readBuffer.data());
    // Each read asks for 32 bytes, more than the 20-byte report.
    EXPECT_EQ(api.reads[0].size, 32u);
    // No byte count is passed: with an OVERLAPPED the length comes from GetOverlappedResult.
    EXPECT_EQ(api.reads[0].bytesRead, nullptr);
    EXPECT_EQ(api.reads[0].overlapped, &link.reader.readOverlapped);
    EXPECT_EQ(link.reader.readOverlapped.hEvent, link.reader.readEvent);
    EXPECT_EQ(api.overlappedRecords, std::vector<OVERLAPPED*>{&link.reader.readOverlapped});
    // The result is fetched without waiting, since the event has already signalled by then.
    EXPECT_EQ(api.overlappedWaits, std::vector<BOOL>{FALSE});
}

TEST_F(ReaderTest, EveryQueuedReportIsTakenInTheOrderItCameOverOneOpening)
{
    for (uint8_t cycle = 1; cycle <= 3; ++cycle) {
        api.calls.clear();
        api.queued = {std::vector<uint8_t>(20, cycle), std::vector<uint8_t>(17, cycle + 10)};

        // The second argument is the wait in milliseconds, as the logged "event 0" shows.
        EXPECT_EQ(readReport(link, 0), 20);
        EXPECT_EQ(link.reportBuffer[0], cycle);
        EXPECT_EQ(readReport(link, 0), 17);

        EXPECT_EQ(link.reportBuffer[0], cycle + 10);
        // The second read ended at once: it is taken without a look at its event.
        const std::vector<std::string> take = {"GetOverlappedResult", "ReadFile"};
        EXPECT_EQ(api.calls, ((cycle == 1 ? OPENING : std::vector<std::string>{}) +
                              std::vector<std::string>{"WaitForSingleObject event 0"} + take + take));
    }
    EXPECT_EQ(api.opens.size(), 1u);
}

TEST_F(ReaderTest, StoppingCancelsTheOutstandingReadWaitsForItAndCloses)
{
    // With a time-out the read stays outstanding, which is what stopping must then cancel.
    api.waitResult = WAIT_TIMEOUT;
    EXPECT_EQ(readReport(link), 0);
    api.calls.clear();

    stopReading(link);

    EXPECT_EQ(api.calls, CLOSING);
    // TRUE: stopping blocks until the cancelled read has ended, so no handle is closed under it.
    EXPECT_EQ(api.overlappedWaits, std::vector<BOOL>{TRUE});
}

// While discovery runs only the cycle's timer is waited on: its wake is no report.
TEST_F(ReaderTest, ATimerWakeWhileDiscoveryRunsIsNoReport)
{
    api.waitResult = WAIT_TIMEOUT;
    ASSERT_EQ(readReport(link), 0);
    link.connected = false;
    // A manual-reset event created signalled stands for a timer that has already fired.
    const HANDLE timer = CreateEventA(nullptr, TRUE, TRUE, nullptr);

    EXPECT_FALSE(awaitReport(link, timer, 100));

    // The wake on the timer does not mark the outstanding read as ended.
    EXPECT_FALSE(link.reader.readEnded);
    CloseHandle(timer);
}

// The same handle found again is read on; at a new path the reader reopens.
TEST_F(ReaderTest, ADiscoveryThatMovesThePathMakesTheReaderReopen)
{
    api.queued = {std::vector<uint8_t>(17, 1)};
    ASSERT_EQ(readReport(link), 17);
    for (const std::string& path : {HANDLE_PATH, std::string("second")}) {
        api.interfaces = {joystickHandle(path)};
        ASSERT_TRUE(connect(link));
        api.calls.clear();
        api.queued = {std::vector<uint8_t>(17, 1)};
        EXPECT_EQ(readReport(link), 17);
        // The same path leaves the open device alone; a new path closes the old one through
        // CLOSING and opens the new one.
        EXPECT_EQ(api.calls,
                  ((path == HANDLE_PATH ? std::vector<std::string>{} : CLOSING + OPENING) +
                   std::vector<std::string>{"WaitForSingleObject event 16", "GetOverlappedResult", "ReadFile"}));
    }
    EXPECT_EQ(api.opens.back().path, "second");
}

// Unlike a time-out, a failed open tells that the handle may have gone.
TEST_F(ReaderTest, AFailedOpenOpensNothingElseAndSaysSo)
{
    api.deviceOpenFails = true;

    EXPECT_EQ(readReport(link), READ_OPEN_FAILED);

    // Nothing follows the failed CreateFileA: no event is created and nothing needs closing.
    EXPECT_EQ(api.calls, (std::vector<std::string>{"CreateFileA device"}));
}

// A handle pulled out fails its reads; the next cycle opens it again.
TEST_F(ReaderTest, AFailedReadClosesTheDeviceAndTheNextCycleReopens)
{
    api.readFileError = ERROR_DEVICE_NOT_CONNECTED;

    EXPECT_EQ(readReport(link), READ_FAILED);

    // No CancelIoEx here: the ReadFile failed, so no read is outstanding and both handles are
    // closed directly.
    EXPECT_EQ(api.calls, (std::vector<std::string>{"CreateFileA device", "CreateEventA", "ReadFile",
                                                   "CloseHandle device", "CloseHandle event"}));
    // ERROR_IO_PENDING is the usual answer of an overlapped ReadFile, so reads work again and the
    // next cycle reopens.
    api.readFileError = ERROR_IO_PENDING;
    api.queued = {std::vector<uint8_t>(20, 1)};
    EXPECT_EQ(readReport(link), 20);
}

TEST_F(ReaderTest, NoReportWithinSixteenMillisecondsGivesNothing)
{
    for (const DWORD waitResult :
         {static_cast<DWORD>(WAIT_TIMEOUT), static_cast<DWORD>(WAIT_FAILED), static_cast<DWORD>(WAIT_ABANDONED)}) {
        SCOPED_TRACE(waitResult);
        // Each pass starts with the reader closed, so every one begins with OPENING.
        stopReading(link);
        api.calls.clear();
        api.waitTimeouts.clear();
        api.waitResult = waitResult;
        api.report = std::vector<uint8_t>(20, 1);

        // Only a time-out gives 0 and keeps the read; a failed or abandoned wait gives READ_FAILED
        // and closes.
        EXPECT_EQ(readReport(link), waitResult == WAIT_TIMEOUT ? 0 : READ_FAILED);

        EXPECT_EQ(api.waitTimeouts, std::vector<DWORD>{16});
        // A read that timed out stays outstanding for the next cycle.
        EXPECT_EQ(api.calls, (OPENING + std::vector<std::string>{"WaitForSingleObject event 16"} +
                              (waitResult == WAIT_TIMEOUT ? std::vector<std::string>{} : CLOSING)));
    }
}

TEST_F(ReaderTest, AFailedCompletionGivesNothing)
{
    api.overlappedResultFails = true;

    EXPECT_EQ(readReport(link), READ_FAILED);

    // The completion failed, so no read is outstanding: the handles are closed without CancelIoEx.
    EXPECT_EQ(api.calls, (OPENING + std::vector<std::string>{"WaitForSingleObject event 16", "GetOverlappedResult",
                                                             "CloseHandle device", "CloseHandle event"}));
}

TEST_F(ReaderTest, TheBufferKeepsBytesBeyondTheLatestRead)
{
    api.report = std::vector<uint8_t>(20, 0xAA);
    ASSERT_EQ(readReport(link), 20);
    api.report = std::vector<uint8_t>(17, 0x11);
    ASSERT_EQ(readReport(link), 17);

    // Only the 17 bytes read are overwritten: index 16 holds 0x11, while 17 to 19 still hold the
    // 0xAA of the 20-byte report before.
    EXPECT_EQ(link.reportBuffer[16], 0x11);
    EXPECT_EQ(link.reportBuffer[17], 0xAA);
    EXPECT_EQ(link.reportBuffer[19], 0xAA);
}

// No read could complete without its event: the device counts as not opened.
TEST_F(ReaderTest, WithoutAnEventNothingIsRead)
{
    api.eventCreationFails = true;

    EXPECT_EQ(readReport(link), READ_OPEN_FAILED);

    // The device, opened before the event failed, is closed again, and the result is
    // READ_OPEN_FAILED rather than READ_FAILED.
    EXPECT_EQ(api.calls, (std::vector<std::string>{"CreateFileA device", "CreateEventA", "CloseHandle device"}));
}

}  // namespace
