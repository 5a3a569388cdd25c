/*
 * Drives key capture end to end with real input. KeyCaptureTest brings the main window to the
 * foreground, clicks a slot's select button, types or holds keys and pumps the capture timer. It
 * then checks the shared keyTable and captureState, and the check and focus state of the select
 * buttons. The helpers switch Continuous Select and pulses on, and check whether a capture runs on
 * exactly one slot or on none. The final tests send the WM_APP captured-key message directly,
 * including slot numbers outside the table.
 */
#include "editor_fixture.h"
#include "ui/main_window/command_ids.h"

namespace {

// Real keyboard and mouse input reaches the main window, which is made the
// foreground window first; the capture timer runs as in the program.
class KeyCaptureTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // SendInput delivers to the foreground window, so without this every typed key would land
        // elsewhere; ASSERT in SetUp skips the test body rather than letting it fail on stray
        // input.
        ASSERT_TRUE(bringToFront()) << "the main window could not become the foreground window";
    }

    void turnContinuousSelectOn()
    {
        click(editorPanel.continuousSelectBox.window);
        // Confirms the click actually reached the box instead of trusting the toggle.
        ASSERT_TRUE(programSettings.continuousSelect);
    }

    void turnPulsesOn()
    {
        // The pulse box is clicked only after page 2 is shown; the enabled state of slot 64's
        // button then proves that pulses turned on.
        showPage(2);
        click(editorPanel.pulseCheckBox.window);
        ASSERT_TRUE(IsWindowEnabled(row(64).selectButton));
    }

    // The capture runs on slot and only its button is pressed and focused.
    void expectCapturingOn(SlotIndex slot)
    {
        EXPECT_TRUE(captureState.capturing);
        EXPECT_EQ(captureState.captureSlot, slot);
        // Each slot is checked, so a second pressed button fails too; streaming the slot number
        // names the one that differs.
        for (SlotIndex other = 0; other < SLOT_COUNT; ++other)
            EXPECT_EQ(checked(row(other).selectButton), other == slot) << other;
        EXPECT_EQ(GetFocus(), row(slot).selectButton);
    }

    void expectIdle()
    {
        EXPECT_FALSE(captureState.capturing);
        for (SlotIndex slot = 0; slot < SLOT_COUNT; ++slot)
            EXPECT_FALSE(checked(row(slot).selectButton)) << slot;
    }

    // Mouse buttons pressed or released over an empty spot of the first
    // page, where a click does not move the focus.
    void sendMouseButtons(bool up)
    {
        // Client coordinates on page 0, converted to screen coordinates for the absolute move
        // below.
        POINT spot{610, 300};
        ClientToScreen(editorPanel.pages[0], &spot);
        const LONG screenWidth = GetSystemMetrics(SM_CXSCREEN) - 1;
        const LONG screenHeight = GetSystemMetrics(SM_CYSCREEN) - 1;
        INPUT move{};
        move.type = INPUT_MOUSE;
        // Absolute mouse input is normalised to 0..65535 across the screen; on a 1920-pixel-wide
        // screen, x 959 gives 959 * 65535 / 1919 = 32750.
        move.mi.dx = spot.x * 65535 / screenWidth;
        move.mi.dy = spot.y * 65535 / screenHeight;
        move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        // The move comes first, so every button event happens over the chosen spot.
        std::vector<INPUT> inputs{move};
        const DWORD downs[] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_MIDDLEDOWN};
        const DWORD ups[] = {MOUSEEVENTF_LEFTUP, MOUSEEVENTF_RIGHTUP, MOUSEEVENTF_MIDDLEUP};
        for (DWORD flag : up ? ups : downs) {
            INPUT input{};
            input.type = INPUT_MOUSE;
            input.mi.dwFlags = flag;
            inputs.push_back(input);
        }
        // X buttons share one flag pair; mouseData names which of the two is meant.
        for (DWORD extra : {XBUTTON1, XBUTTON2}) {
            INPUT input{};
            input.type = INPUT_MOUSE;
            input.mi.dwFlags = up ? MOUSEEVENTF_XUP : MOUSEEVENTF_XDOWN;
            input.mi.mouseData = extra;
            inputs.push_back(input);
        }
        // One SendInput call inserts the whole batch without other input interleaved.
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        // Lets the capture timer run so that it would see the buttons if it counted them.
        pumpTicks();
    }
};

TEST_F(KeyCaptureTest, ContinuousSelectMovesOnWithinEachGroupAndWraps)
{
    // Continuous select advances within groups of 32: slot 31 wraps to 0, 63 wraps to 32, and with
    // pulses, 75 wraps to 64.
    turnContinuousSelectOn();
    clickSelect(31);
    typeKey('A');
    EXPECT_EQ(keyTable.buttonKeys[31], 'A');
    EXPECT_EQ(selection(31), 1);
    expectCapturingOn(0);
    EXPECT_TRUE(documentState.modified);

    clickSelect(63);
    typeKey('B');
    EXPECT_EQ(keyTable.buttonKeys[63], 'B');
    expectCapturingOn(32);

    turnPulsesOn();
    clickSelect(75);
    typeKey('C');
    // Slots from 64 up store into axisKeys, at the slot minus 64, so slot 75 lands at index 11.
    EXPECT_EQ(keyTable.axisKeys[11], 'C');
    expectCapturingOn(64);
    typeKey('D');
    EXPECT_EQ(keyTable.axisKeys[0], 'D');
    expectCapturingOn(65);
    // The capture only moved through slots 0 and 32 and assigned them nothing.
    EXPECT_EQ(keyTable.buttonKeys[0], 0);
    EXPECT_EQ(keyTable.buttonKeys[32], 0);
}

TEST_F(KeyCaptureTest, WithoutContinuousSelectOneKeyAssignsTheSlotAndEndsTheCapture)
{
    // Slot 8 already holds E, so the next checks show that one key may sit on two slots.
    keyTable.setSlotKey(8, 'E');
    clickSelect(9);
    typeKey('E');
    EXPECT_EQ(keyTable.buttonKeys[9], 'E');
    EXPECT_EQ(keyTable.buttonKeys[8], 'E');
    expectIdle();
    // The timer stops with the capture, so the later F can change nothing.
    EXPECT_FALSE(captureTimerTicks());
    typeKey('F');
    EXPECT_EQ(keyTable.buttonKeys[9], 'E');
}

TEST_F(KeyCaptureTest, MouseButtonsAreNeverCaptured)
{
    clickSelect(0);
    sendMouseButtons(false);
    // The high bit of GetKeyState proves that the button went down, so the unchanged slot is not
    // just lost input.
    EXPECT_TRUE(GetKeyState(VK_LBUTTON) & 0x8000) << "the mouse input did not arrive";
    EXPECT_EQ(keyTable.buttonKeys[0], 0);
    expectCapturingOn(0);
    // Releases every button before typing, so none stays held for later tests.
    sendMouseButtons(true);
    typeKey('K');
    EXPECT_EQ(keyTable.buttonKeys[0], 'K');
}

TEST_F(KeyCaptureTest, TabSpaceAndEnterAreCapturedAndTheFocusStays)
{
    const struct {
        WORD key;
        uint16_t code;
    } keys[] = {{VK_TAB, 9}, {VK_SPACE, 32}, {VK_RETURN, 13}};
    for (const auto& pressed : keys) {
        // Each key ends the capture, so every case starts a fresh one on slot 2.
        clickSelect(2);
        typeKey(pressed.key);
        EXPECT_EQ(keyTable.buttonKeys[2], pressed.code);
        EXPECT_EQ(GetFocus(), row(2).selectButton) << pressed.code;
        // Space released on the button would have pressed it again.
        expectIdle();
    }
}

TEST_F(KeyCaptureTest, LeftShiftAndLeftControlGiveTheirGenericCodes)
{
    clickSelect(4);
    typeKey(VK_LSHIFT);
    // Left-hand modifiers are stored as the generic VK_SHIFT and VK_CONTROL codes.
    EXPECT_EQ(keyTable.buttonKeys[4], VK_SHIFT);
    clickSelect(4);
    typeKey(VK_LCONTROL);
    EXPECT_EQ(keyTable.buttonKeys[4], VK_CONTROL);
}

TEST_F(KeyCaptureTest, AKeyHeldWhenTheCaptureStartsCountsOnlyOncePressedAgain)
{
    turnContinuousSelectOn();
    // A is down before the capture starts and stays down across the ticks below.
    pressKeys({'A'});
    clickSelect(0);
    pumpTicks();
    EXPECT_EQ(keyTable.buttonKeys[0], 0);
    typeKey('B');
    EXPECT_EQ(keyTable.buttonKeys[0], 'B');
    expectCapturingOn(1);
    releaseKeys({'A'});
    // Releasing the stale A assigns nothing; only pressing it again counts.
    EXPECT_EQ(keyTable.buttonKeys[1], 0);
    typeKey('A');
    EXPECT_EQ(keyTable.buttonKeys[1], 'A');
}

TEST_F(KeyCaptureTest, OfTwoKeysInOneTickTheLowerCodeWinsAndTheOtherMustBePressedAgain)
{
    turnContinuousSelectOn();
    clickSelect(10);
    // Both keys go down within one tick; C has the lower code, so slot 10 gets C.
    pressKeys({'Z', 'C'});
    EXPECT_EQ(keyTable.buttonKeys[10], 'C');
    pumpTicks();
    // Z is still held after the move to slot 11, and a held key is not new.
    EXPECT_EQ(keyTable.buttonKeys[11], 0);
    releaseKeys({'Z', 'C'});
    EXPECT_EQ(keyTable.buttonKeys[11], 0);
    typeKey('Z');
    EXPECT_EQ(keyTable.buttonKeys[11], 'Z');
}

TEST_F(KeyCaptureTest, DeactivatingTheWindowEndsTheCaptureAndHidesTheKeyboard)
{
    clickSelect(6);
    // A visible popup window that takes the foreground from the main window.
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 700, 700, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);
    // Gives the activation messages time to reach the main window.
    pumpFor(50);
    EXPECT_FALSE(captureState.windowActive);
    expectIdle();
    EXPECT_FALSE(captureTimerTicks());
    // Q goes nowhere once the window is inactive and the capture has ended.
    typeKey('Q');
    EXPECT_EQ(keyTable.buttonKeys[6], 0);
    DestroyWindow(other);
}

// Keyboard alone: Ctrl(+Shift)+Tab turns the pages from any control, ending
// a capture as a click on the tab does; after Save the main window holds the
// focus, and Tab or Shift+Tab enters the shown page at its first or last control.
TEST_F(KeyCaptureTest, PagesAndTheirControlsAreReachedByKeyboard)
{
    const struct {
        bool shift;
        int page;
    } turns[] = {{false, 1}, {false, 2}, {false, 0}, {true, 2}, {true, 1}, {false, 2}, {true, 1}};
    clickSelect(40);
    for (const auto& turn : turns) {
        if (turn.shift)
            typeKeys({VK_CONTROL, VK_SHIFT, VK_TAB});
        else
            typeKeys({VK_CONTROL, VK_TAB});
        EXPECT_EQ(SendMessageA(editorPanel.tab, TCM_GETCURSEL, 0, 0), turn.page);
        EXPECT_TRUE(IsWindowVisible(editorPanel.pages[turn.page])) << turn.page;
        EXPECT_EQ(GetFocus(), window) << turn.page;
        expectIdle();
        // Moves the focus to a control, so the next turn starts from a control and not from the
        // main window.
        SetFocus(editorPanel.clearAllButton.window);
    }
    // None of the typed page keys was captured into slot 40.
    EXPECT_EQ(keyTable.buttonKeys[40], 0);

    const struct {
        bool shift;
        HWND entered;
    } entries[] = {{false, row(32).selectButton}, {true, row(63).keyList}};
    // Gives Save a file path to write to.
    documentState.filePath = path("saved.qvxkeys");
    for (const auto& entry : entries) {
        clickSelect(40);
        sendCommand(ACC_SAVE);
        expectIdle();
        EXPECT_EQ(GetFocus(), window);
        if (entry.shift)
            typeKeys({VK_SHIFT, VK_TAB});
        else
            typeKeys({VK_TAB});
        EXPECT_EQ(GetFocus(), entry.entered) << entry.shift;
    }
}

// Without the active window no key counts as down, so one held across the
// switch is new when the window comes back.
TEST_F(KeyCaptureTest, NoKeyCountsAsDownWhileTheWindowIsInactive)
{
    clickSelect(6);
    // Set directly, so the window stays the foreground window for SendInput while it counts as
    // inactive.
    captureState.windowActive = false;
    pressKeys({'Q'});
    EXPECT_EQ(keyTable.buttonKeys[6], 0);
    captureState.windowActive = true;
    // Q, still held, counts as newly pressed once the window is active again.
    pumpTicks();
    EXPECT_EQ(keyTable.buttonKeys[6], 'Q');
    releaseKeys({'Q'});
}

TEST_F(KeyCaptureTest, TheCapturedKeyMessageAssignsRefreshesAndSynchronises)
{
    documentState.filePath = "C:\\keys\\flight.qvxkeys";
    // Starts from zero, so the check below shows the message setting it to 1.
    keyTable.cycleSteps = 0;
    SendMessageA(window, WM_APP, 9, 0x10041);  // only the low 16 bits count
    EXPECT_EQ(keyTable.buttonKeys[9], 0x41);
    EXPECT_EQ(selection(9), 1);
    EXPECT_EQ(keyTable.cycleSteps, 1);
    EXPECT_TRUE(documentState.modified);
    // An asterisk before the file name in the title marks the modified document.
    EXPECT_NE(title().find("[*flight.qvxkeys]"), std::string::npos) << title();

    // Zero only synchronises the buttons with the capture state.
    documentState.modified = false;
    // The capture state is set by hand; the zero message must make the buttons follow it.
    captureState.capturing = true;
    captureState.captureSlot = 12;
    SendMessageA(window, WM_APP, 0, 0);
    // Key zero assigns nothing, so slot 0 stays empty and the document stays unmodified.
    EXPECT_EQ(keyTable.buttonKeys[0], 0);
    EXPECT_FALSE(documentState.modified);
    expectCapturingOn(12);
    captureState.capturing = false;
    SendMessageA(window, WM_APP, 0, 0);
    expectIdle();
}

// A slot number beyond the table, which no sender of ours produces, would
// write past the axis keys into the pulse settings.
TEST_F(KeyCaptureTest, ACapturedKeyMessageForNoSlotChangesNothing)
{
    keyTable.pulseEnabled = 0;
    keyTable.cycleSteps = 6;
    // SLOT_COUNT is the first slot past the table; the cast of -1 gives the largest WPARAM.
    for (WPARAM slot : {WPARAM{SLOT_COUNT}, WPARAM{80}, static_cast<WPARAM>(-1)})
        SendMessageA(window, WM_APP, slot, 0x4141);
    EXPECT_EQ(keyTable.pulseEnabled, 0);
    EXPECT_EQ(keyTable.cycleSteps, 6);
    for (SlotIndex slot = 0; slot < SLOT_COUNT; ++slot)
        EXPECT_EQ(keyTable.slotKey(slot), 0) << slot;
    EXPECT_FALSE(documentState.modified);
}

}  // namespace
