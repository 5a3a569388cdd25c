/*
 * Checks the editor panel by asking the window itself, through Win32 calls, what it holds: control
 * IDs, classes, styles, parents, fonts, rectangles, the page shown, key list contents and painted
 * colours. The helpers in the anonymous namespace each read one such fact back from a control
 * handle, so every test compares the live window rather than the panel's own fields alone. The
 * tests run on the EditorTest fixture and read its shared state directly, including editorPanel,
 * keyTable, window, documentState, captureState and deviceApi, and drive it through calls such as
 * refreshFromModel, showPage and sendCommand.
 */
#include "editor_fixture.h"

namespace {

// A rectangle kept as origin plus size, so expected layouts read as x, y, width and height.
struct Box {
    LONG x;
    LONG y;
    LONG width;
    LONG height;
};

// A control's rectangle in its parent's client coordinates.
Box boxOf(HWND control)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    // GetWindowRect gives screen coordinates; a null source window makes MapWindowPoints treat the
    // RECT's two corners as screen points and convert both into the parent's client coordinates at
    // once.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    // Width and height come from the mapped corners, e.g. left 150 and right 195 give a width of
    // 45.
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// Each field is checked on its own so a failure names the wrong one, labelled with `what`.
void expectBox(HWND control, Box expected, const char* what)
{
    const Box box = boxOf(control);
    EXPECT_EQ(box.x, expected.x) << what;
    EXPECT_EQ(box.y, expected.y) << what;
    EXPECT_EQ(box.width, expected.width) << what;
    EXPECT_EQ(box.height, expected.height) << what;
}

// A drop-down list's window is as high as its closed field, whatever its
// creation height; its place and width are what the layout fixes.
void expectListPlace(HWND list, LONG x, LONG y, const char* what, LONG width = 88)
{
    // The default width of 88 is the list's width at 96 DPI; at 144 DPI callers pass 132, which is
    // 88 × 1.5.
    const Box box = boxOf(list);
    EXPECT_EQ(box.x, x) << what;
    EXPECT_EQ(box.y, y) << what;
    EXPECT_EQ(box.width, width) << what;
}

// The pages cover the tab control's display area.
void expectPagesOnTheTab()
{
    RECT area{};
    GetWindowRect(editorPanel.tab, &area);
    // With FALSE, TCM_ADJUSTRECT shrinks the tab control's window rectangle to its display area;
    // this runs before mapping, while the rectangle is still in screen coordinates.
    SendMessageA(editorPanel.tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    MapWindowPoints(nullptr, GetParent(editorPanel.tab), reinterpret_cast<POINT*>(&area), 2);
    // Each page is expected 2 pixels below the display area's top, 2 pixels narrower and 3 pixels
    // shorter, so changing that inset in the layout means changing it here too.
    for (HWND page : editorPanel.pages)
        expectBox(page, {area.left, area.top + 2, area.right - area.left - 2, area.bottom - area.top - 3}, "page");
}

int idOf(HWND control)
{
    // GWLP_ID holds the child ID the control was created with, which is what GetDlgItem searches
    // for.
    return static_cast<int>(GetWindowLongPtrA(control, GWLP_ID));
}

std::string classOf(HWND control)
{
    char name[64] = {};
    // GetClassNameA truncates to the 64-character buffer, which the class names compared here fit
    // into.
    GetClassNameA(control, name, sizeof name);
    return name;
}

DWORD styleOf(HWND control)
{
    return static_cast<DWORD>(GetWindowLongPtrA(control, GWL_STYLE));
}

DWORD extendedStyleOf(HWND control)
{
    return static_cast<DWORD>(GetWindowLongPtrA(control, GWL_EXSTYLE));
}

bool visible(HWND window)
{
    // Reads the window's own WS_VISIBLE bit instead of calling IsWindowVisible, which also needs
    // every ancestor to be visible, so a page counts as shown even while the main window is
    // hidden.
    return (styleOf(window) & WS_VISIBLE) != 0;
}

bool enabled(HWND window)
{
    return IsWindowEnabled(window) != FALSE;
}

std::string listEntry(HWND list, int position)
{
    char text[64] = {};
    // Entries outside the list leave the buffer untouched, so they come back as an empty string.
    SendMessageA(list, CB_GETLBTEXT, position, reinterpret_cast<LPARAM>(text));
    return text;
}

// The colour at (x, y) of what the control paints into a memory picture.
COLORREF paintedPixel(HWND control, int x, int y)
{
    RECT box{};
    GetClientRect(control, &box);
    const HDC screen = GetDC(control);
    // The bitmap is made compatible with the screen DC, not the memory DC, which would give a
    // monochrome bitmap and lose the colours being compared.
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP picture = CreateCompatibleBitmap(screen, box.right, box.bottom);
    const HGDIOBJ previous = SelectObject(memory, picture);
    // WM_PRINTCLIENT makes the control draw its client area into the memory DC, so the pixel is
    // what the control paints even when it is covered or off screen.
    SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    const COLORREF colour = GetPixel(memory, x, y);
    // The old bitmap is selected back before DeleteObject, because GDI does not delete a bitmap
    // that is still selected into a DC.
    SelectObject(memory, previous);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(control, screen);
    return colour;
}

bool tabHighlighted(int index)
{
    TCITEMA item{};
    item.mask = TCIF_STATE;
    // dwStateMask limits the returned dwState to the highlight bit, so other state bits cannot
    // affect the result.
    item.dwStateMask = TCIS_HIGHLIGHTED;
    SendMessageA(editorPanel.tab, TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item));
    return (item.dwState & TCIS_HIGHLIGHTED) != 0;
}

// A push-like auto check box is a toggle that looks like a push button; BS_NOTIFY makes it report
// focus changes as well as clicks.
constexpr DWORD SELECT_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_NOTIFY | BS_PUSHLIKE | BS_AUTOCHECKBOX;
// Includes WS_VSCROLL, which the combo box itself is expected not to carry; it is compared against
// the list part's style instead.
constexpr DWORD KEY_LIST_STYLE = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;

using EditorPanelTest = EditorTest;

TEST_F(EditorPanelTest, ControlIdsFollowTheCreationOrder)
{
    const PanelControl top[] = {editorPanel.startButton, editorPanel.stopButton, editorPanel.continuousSelectBox,
                                editorPanel.clearAllButton};
    for (int k = 0; k < 4; ++k) {
        // The four top controls take IDs 10000 to 10003 in creation order, and the window's own ID
        // must match the stored one.
        EXPECT_EQ(top[k].id, 10000 + k);
        EXPECT_EQ(idOf(top[k].window), 10000 + k);
    }
    EXPECT_EQ(editorPanel.tabId, 10004);
    EXPECT_EQ(idOf(editorPanel.tab), 10004);
    // The group box has the fixed GROUP_BOX_ID rather than a number from the sequence.
    EXPECT_EQ(idOf(editorPanel.groupBox), GROUP_BOX_ID);
    for (HWND page : editorPanel.pages)
        EXPECT_EQ(idOf(page), 0);

    struct RowIds {
        SlotIndex slot;
        int label;
    };
    // Each row takes three consecutive IDs (label, Select, list): slot 31's label is 10005 + 31 ×
    // 3 = 10098. Slot 64's label is 10200 rather than 10197, because the pulse box, steps label
    // and steps field take 10197 to 10199 between the button rows and the axis rows.
    for (const RowIds& expected : {RowIds{0, 10005}, RowIds{31, 10098}, RowIds{32, 10101}, RowIds{63, 10194},
                                   RowIds{64, 10200}, RowIds{75, 10233}}) {
        const SlotRow& slotRow = row(expected.slot);
        EXPECT_EQ(idOf(slotRow.label), expected.label) << expected.slot;
        EXPECT_EQ(slotRow.selectId, expected.label + 1) << expected.slot;
        EXPECT_EQ(idOf(slotRow.selectButton), expected.label + 1) << expected.slot;
        EXPECT_EQ(slotRow.keyListId, expected.label + 2) << expected.slot;
        EXPECT_EQ(idOf(slotRow.keyList), expected.label + 2) << expected.slot;
        // The control found by its ID on its page is the row's own.
        EXPECT_EQ(GetDlgItem(GetParent(slotRow.keyList), slotRow.keyListId), slotRow.keyList) << expected.slot;
    }
    EXPECT_EQ(editorPanel.pulseCheckBox.id, 10197);
    EXPECT_EQ(idOf(editorPanel.pulseCheckBox.window), 10197);
    EXPECT_EQ(idOf(editorPanel.stepsLabel), 10198);
    EXPECT_EQ(editorPanel.stepsField.id, 10199);
    EXPECT_EQ(idOf(editorPanel.stepsField.window), 10199);
    // The last row's list holds 10235, so the next free ID is 10236.
    EXPECT_EQ(nextControlId, 10236);
}

TEST_F(EditorPanelTest, ControlsHaveTheirClassesTextsStylesAndParents)
{
    EXPECT_EQ(classOf(editorPanel.groupBox), "Button");
    // Masking with BS_TYPEMASK compares only the button type and ignores other style bits.
    EXPECT_EQ(styleOf(editorPanel.groupBox) & (WS_CHILD | WS_VISIBLE | BS_TYPEMASK),
              static_cast<DWORD>(WS_CHILD | WS_VISIBLE | BS_GROUPBOX));
    EXPECT_EQ(textOf(editorPanel.groupBox), "");
    EXPECT_EQ(textOf(editorPanel.startButton.window), "Start");
    EXPECT_EQ(textOf(editorPanel.stopButton.window), "Stop");
    EXPECT_EQ(textOf(editorPanel.clearAllButton.window), "Clear All");
    EXPECT_EQ(styleOf(editorPanel.stopButton.window) & (WS_TABSTOP | BS_TYPEMASK),
              static_cast<DWORD>(WS_TABSTOP | BS_PUSHBUTTON));
    EXPECT_EQ(textOf(editorPanel.continuousSelectBox.window), "Continuous Select");
    EXPECT_EQ(styleOf(editorPanel.continuousSelectBox.window) & (WS_TABSTOP | BS_TYPEMASK),
              static_cast<DWORD>(WS_TABSTOP | BS_AUTOCHECKBOX));

    EXPECT_EQ(classOf(editorPanel.tab), "SysTabControl32");
    EXPECT_EQ(styleOf(editorPanel.tab) & (WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP),
              static_cast<DWORD>(WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP));
    // An ASSERT, because the loop below reads exactly three items.
    ASSERT_EQ(SendMessageA(editorPanel.tab, TCM_GETITEMCOUNT, 0, 0), 3);
    const char* tabTexts[] = {"Regular", "Modified", "Axis Pulse"};
    for (int index = 0; index < 3; ++index) {
        char text[32] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(editorPanel.tab, TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item));
        EXPECT_STREQ(text, tabTexts[index]);
    }

    for (HWND page : editorPanel.pages) {
        EXPECT_EQ(classOf(page), "Static");
        EXPECT_EQ(GetParent(page), window);
        EXPECT_EQ(extendedStyleOf(page) & WS_EX_CONTROLPARENT, static_cast<DWORD>(WS_EX_CONTROLPARENT));
        EXPECT_EQ(textOf(page), "");
    }
    // Each page has its own window procedure replacing the Static class's, one per page.
    EXPECT_EQ(GetWindowLongPtrA(editorPanel.pages[0], GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(regularPageProc));
    EXPECT_EQ(GetWindowLongPtrA(editorPanel.pages[1], GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(modifiedPageProc));
    EXPECT_EQ(GetWindowLongPtrA(editorPanel.pages[2], GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(axisPulsePageProc));

    // The sample covers the first and last slot of the button rows and the first and last axis
    // slots.
    for (SlotIndex slot : {0, 17, 40, 63, 64, 75}) {
        const SlotRow& slotRow = row(slot);
        const HWND page = editorPanel.pages[pageOf(slot)];
        // Button slots are named from ButtonNameTable by slot number, axis slots from
        // AxisNameTable at slot − 64.
        const std::string name = slot < 64 ? ButtonNameTable[slot] : AxisNameTable[slot - 64];
        EXPECT_EQ(GetParent(slotRow.label), page) << slot;
        EXPECT_EQ(GetParent(slotRow.selectButton), page) << slot;
        EXPECT_EQ(GetParent(slotRow.keyList), page) << slot;
        EXPECT_EQ(textOf(slotRow.label), name) << slot;
        EXPECT_EQ(styleOf(slotRow.label) & (WS_CHILD | WS_VISIBLE | SS_TYPEMASK),
                  static_cast<DWORD>(WS_CHILD | WS_VISIBLE | SS_RIGHT))
            << slot;
        EXPECT_EQ(classOf(slotRow.selectButton), "Button") << slot;
        EXPECT_EQ(textOf(slotRow.selectButton), "Select") << slot;
        // The axis rows start disabled: the table's defaults have no pulses.
        EXPECT_EQ(styleOf(slotRow.selectButton) & ~WS_DISABLED, SELECT_STYLE) << slot;
        EXPECT_EQ(GetWindowLongPtrA(slotRow.selectButton, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(selectButtonProc))
            << slot;
        EXPECT_EQ(classOf(slotRow.keyList), "ComboBox") << slot;
        // The scroll bar belongs to the drop-down part.
        EXPECT_EQ(styleOf(slotRow.keyList) & KEY_LIST_STYLE, KEY_LIST_STYLE & ~WS_VSCROLL) << slot;
        COMBOBOXINFO parts{};
        parts.cbSize = sizeof parts;
        // GetComboBoxInfo gives the handle of the drop-down's list window, whose style is checked
        // next.
        ASSERT_TRUE(GetComboBoxInfo(slotRow.keyList, &parts));
        EXPECT_EQ(styleOf(parts.hwndList) & WS_VSCROLL, static_cast<DWORD>(WS_VSCROLL)) << slot;
    }
    // Slots below 64 point at the same index in buttonKeys; axis slots point at axisKeys[slot −
    // 64].
    EXPECT_EQ(row(40).keyCell, &keyTable.buttonKeys[40]);
    EXPECT_EQ(row(64).keyCell, &keyTable.axisKeys[0]);
    EXPECT_EQ(row(75).keyCell, &keyTable.axisKeys[11]);

    EXPECT_EQ(textOf(editorPanel.pulseCheckBox.window), "Use Axis Pulses (Pulses Keys as a PWM Output)");
    EXPECT_EQ(styleOf(editorPanel.pulseCheckBox.window) & (WS_TABSTOP | BS_TYPEMASK),
              static_cast<DWORD>(WS_TABSTOP | BS_AUTOCHECKBOX));
    EXPECT_EQ(textOf(editorPanel.stepsLabel), "Steps / Cycle Length:");
    EXPECT_EQ(styleOf(editorPanel.stepsLabel) & SS_TYPEMASK, static_cast<DWORD>(SS_LEFTNOWORDWRAP));
    const HWND steps = editorPanel.stepsField.window;
    EXPECT_EQ(classOf(steps), "Edit");
    EXPECT_EQ(GetParent(steps), editorPanel.pages[2]);
    EXPECT_EQ(extendedStyleOf(steps) & WS_EX_CLIENTEDGE, static_cast<DWORD>(WS_EX_CLIENTEDGE));
    // ES_NUMBER is in the mask but not in the expected value, so the field must not restrict its
    // input to digits.
    EXPECT_EQ(styleOf(steps) & (WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER),
              static_cast<DWORD>(WS_TABSTOP | ES_AUTOHSCROLL));
    // The steps field is bounded to 1 to 120 and writes to keyTable.cycleSteps; the refresh test
    // shows values outside that range being clamped.
    EXPECT_EQ(editorPanel.stepsField.minimum, 1);
    EXPECT_EQ(editorPanel.stepsField.maximum, 120);
    EXPECT_EQ(editorPanel.stepsField.target, &keyTable.cycleSteps);
}

TEST_F(EditorPanelTest, EveryControlButThePagesHasTheWindowsFont)
{
    std::vector<HWND> controls = {editorPanel.groupBox,
                                  editorPanel.startButton.window,
                                  editorPanel.stopButton.window,
                                  editorPanel.continuousSelectBox.window,
                                  editorPanel.clearAllButton.window,
                                  editorPanel.tab,
                                  editorPanel.pulseCheckBox.window,
                                  editorPanel.stepsLabel,
                                  editorPanel.stepsField.window};
    // All three controls of every row are checked, not only a sample.
    for (const SlotRow& slotRow : editorPanel.rows)
        controls.insert(controls.end(), {slotRow.label, slotRow.selectButton, slotRow.keyList});
    ASSERT_NE(uiFont, nullptr);
    for (HWND control : controls)
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), uiFont);
    for (HWND page : editorPanel.pages)
        EXPECT_EQ(SendMessageA(page, WM_GETFONT, 0, 0), 0);
}

TEST_F(EditorPanelTest, ControlsLieWhereTheLayoutPutsThem)
{
    expectBox(editorPanel.groupBox, {140, 0, 344, 48}, "group box");
    expectBox(editorPanel.startButton.window, {150, 14, 45, 25}, "Start");
    expectBox(editorPanel.stopButton.window, {201, 14, 45, 25}, "Stop");
    expectBox(editorPanel.continuousSelectBox.window, {271, 19, 120, 15}, "Continuous Select");
    expectBox(editorPanel.clearAllButton.window, {411, 14, 61, 25}, "Clear All");
    expectBox(editorPanel.tab, {10, 57, 626, 526}, "tab");

    expectPagesOnTheTab();

    // Button rows sit on a 30-pixel grid with 16 rows per column and the second column 309 pixels
    // to the right. Slot 47 is the 16th slot on its page, so its y is 17 + 15 × 30 = 467. Select
    // lies 156 pixels right of the label and the list 56 right of Select; the label sits 5 pixels
    // lower than both.
    expectBox(row(0).label, {-8, 17, 150, 16}, "slot 0 label");
    expectBox(row(0).selectButton, {148, 12, 45, 25}, "slot 0 Select");
    expectListPlace(row(0).keyList, 204, 12, "slot 0 list");
    expectBox(row(16).label, {301, 17, 150, 16}, "slot 16 label");
    expectBox(row(16).selectButton, {457, 12, 45, 25}, "slot 16 Select");
    expectListPlace(row(16).keyList, 513, 12, "slot 16 list");
    expectBox(row(47).label, {-8, 467, 150, 16}, "slot 47 label");
    expectBox(row(47).selectButton, {148, 462, 45, 25}, "slot 47 Select");
    expectBox(row(63).label, {301, 467, 150, 16}, "slot 63 label");

    expectBox(editorPanel.pulseCheckBox.window, {20, 20, 300, 15}, "pulse box");
    expectBox(editorPanel.stepsLabel, {20, 48, 118, 16}, "steps label");
    expectBox(editorPanel.stepsField.window, {138, 45, 50, 21}, "steps field");
    // Axis rows use six rows per column, 30 pixels apart, columns 255 apart: slot 69 is at 100 + 5
    // × 30 = 250. Select lies 96 pixels right of the label.
    expectBox(row(64).label, {25, 100, 90, 16}, "slot 64 label");
    expectBox(row(64).selectButton, {121, 95, 45, 25}, "slot 64 Select");
    expectListPlace(row(64).keyList, 177, 95, "slot 64 list");
    expectBox(row(69).label, {25, 250, 90, 16}, "slot 69 label");
    expectBox(row(70).label, {280, 100, 90, 16}, "slot 70 label");
    expectBox(row(75).label, {280, 250, 90, 16}, "slot 75 label");
    expectBox(row(75).selectButton, {376, 245, 45, 25}, "slot 75 Select");
    expectListPlace(row(75).keyList, 432, 245, "slot 75 list");
}

// Moved to a display at 150%: the window takes the suggested rectangle, each
// control its place at 144 DPI and a new font; the document, the lists and
// a running capture stay. Back at 96 DPI everything lies where it lay.
TEST_F(EditorPanelTest, ADpiChangeRescalesTheWindowAndKeepsWhatItShows)
{
    // Sets up a chosen entry, a modified document and a running capture, so the checks after the
    // DPI change can show they survived it.
    chooseInList(40, 48);
    clickSelect(40);
    const HFONT fontBefore = uiFont;
    // At 1.5 times 96 DPI, halves round up: 655 × 1.5 = 982.5 becomes 983 and 639 × 1.5 = 958.5
    // becomes 959.
    RECT suggested{40, 30, 40 + 983, 30 + 959};
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_TRUE(EqualRect(&outer, &suggested));
    // Every value is 1.5 times its 96-DPI layout: 57 × 1.5 = 85.5 rounds to 86 and 626 × 1.5 =
    // 939.
    expectBox(editorPanel.tab, {15, 86, 939, 789}, "tab");
    expectPagesOnTheTab();
    expectBox(row(47).selectButton, {222, 693, 68, 38}, "slot 47 Select");
    expectListPlace(row(16).keyList, 770, 18, "slot 16 list", 132);
    // GetObjectType returns 0 for a handle that is no longer a GDI object, so the old font has
    // been deleted.
    EXPECT_EQ(GetObjectType(fontBefore), 0u);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(row(75).keyList, WM_GETFONT, 0, 0)), uiFont);
    EXPECT_EQ(selection(40), 48);
    EXPECT_TRUE(documentState.modified);
    EXPECT_TRUE(captureState.capturing);

    suggested = {40, 30, 40 + 655, 30 + 639};
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
    // The 96-DPI values return exactly, so rescaling works from the base layout rather than from
    // the scaled positions.
    expectBox(row(47).selectButton, {148, 462, 45, 25}, "slot 47 Select");
    expectListPlace(row(16).keyList, 513, 12, "slot 16 list");
}

TEST_F(EditorPanelTest, OnlyTheChosenPageIsShownAboveTheTabControl)
{
    auto expectShown = [](int shown) {
        for (int page = 0; page < PAGE_COUNT; ++page)
            EXPECT_EQ(visible(editorPanel.pages[page]), page == shown) << "page " << page << " with " << shown;
        // Nothing comes after the tab control in the z-order, so the pages draw above it.
        EXPECT_EQ(GetWindow(editorPanel.tab, GW_HWNDNEXT), nullptr) << "tab control not at the bottom";
    };
    expectShown(0);
    EXPECT_EQ(SendMessageA(editorPanel.tab, TCM_GETCURSEL, 0, 0), 0);
    showPage(2);
    expectShown(2);
    showPage(1);
    expectShown(1);
    // Unlike showPage, switchTab also leaves the keyboard focus on the main window.
    switchTab(2);
    expectShown(2);
    EXPECT_EQ(GetFocus(), window);
    switchTab(0);
    expectShown(0);
}

TEST_F(EditorPanelTest, EveryKeyListOffersAllCodesInListOrder)
{
    for (SlotIndex slot = 0; slot < SLOT_COUNT; ++slot)
        ASSERT_EQ(SendMessageA(row(slot).keyList, CB_GETCOUNT, 0, 0), 256) << slot;
    for (SlotIndex slot : {0, 40, 75}) {
        for (int position = 0; position < 256; ++position)
            ASSERT_EQ(listEntry(row(slot).keyList, position), KeyNameTable[KeyListOrder[position]])
                << "slot " << slot << " position " << position;
    }
    // Each code's position leads back to that code, so KeyListOrder and KeyListPosition are
    // inverses over all 256 codes.
    for (int code = 0; code < 256; ++code)
        ASSERT_EQ(KeyListOrder[KeyListPosition[code]], code);
}

TEST_F(EditorPanelTest, RefreshShowsTheKeyTableWithoutMarkingTheDocument)
{
    keyTable.setSlotKey(0, 65);    // position 1
    keyTable.setSlotKey(40, 32);   // position 48
    keyTable.setSlotKey(63, 254);  // position 255
    keyTable.setSlotKey(70, 1);    // position 123
    keyTable.setSlotKey(10, 300);  // no position: the list shows no selection
    // A selection is set beforehand so the test can see refresh clear it to CB_ERR rather than
    // leave it.
    SendMessageA(row(10).keyList, CB_SETCURSEL, 5, 0);
    keyTable.pulseEnabled = 1;
    keyTable.cycleSteps = 42;
    refreshFromModel();
    EXPECT_EQ(selection(0), 1);
    EXPECT_EQ(selection(40), 48);
    EXPECT_EQ(selection(63), 255);
    EXPECT_EQ(selection(70), 123);
    EXPECT_EQ(selection(10), CB_ERR);
    // Slot 75 was never set here and shows position 0.
    EXPECT_EQ(selection(75), 0);
    // Refresh leaves an out-of-range code in the table instead of changing it.
    EXPECT_EQ(keyTable.slotKey(10), 300);
    EXPECT_TRUE(checked(editorPanel.pulseCheckBox.window));
    EXPECT_EQ(textOf(editorPanel.stepsField.window), "42");
    EXPECT_EQ(editorPanel.stepsField.value, 42);

    keyTable.pulseEnabled = 0;
    keyTable.cycleSteps = 0;
    refreshFromModel();
    EXPECT_FALSE(checked(editorPanel.pulseCheckBox.window));
    // Refresh clamps 0 up to the minimum of 1 and writes that back to the table, not only to the
    // field.
    EXPECT_EQ(textOf(editorPanel.stepsField.window), "1");
    EXPECT_EQ(keyTable.cycleSteps, 1);

    keyTable.cycleSteps = 500;
    refreshFromModel();
    EXPECT_EQ(textOf(editorPanel.stepsField.window), "120");
    EXPECT_EQ(keyTable.cycleSteps, 120);
    // None of these refreshes, including the clamping writes, marks the document modified.
    EXPECT_FALSE(documentState.modified);
}

TEST_F(EditorPanelTest, PulseBoxEnablesExactlyTheStepsFieldAndTheAxisRowsControls)
{
    auto expectAxisControls = [](bool on) {
        EXPECT_EQ(enabled(editorPanel.stepsField.window), on);
        for (SlotIndex slot = 64; slot < SLOT_COUNT; ++slot) {
            EXPECT_EQ(enabled(row(slot).selectButton), on) << slot;
            EXPECT_EQ(enabled(row(slot).keyList), on) << slot;
            EXPECT_TRUE(enabled(row(slot).label)) << slot;
        }
        EXPECT_TRUE(enabled(editorPanel.stepsLabel));
        EXPECT_TRUE(enabled(editorPanel.pulseCheckBox.window));
        for (SlotIndex slot = 0; slot < 64; ++slot) {
            EXPECT_TRUE(enabled(row(slot).selectButton)) << slot;
            EXPECT_TRUE(enabled(row(slot).keyList)) << slot;
        }
    };
    // At start-up the table is at its defaults: no pulses.
    expectAxisControls(false);

    SendMessageA(editorPanel.pulseCheckBox.window, BM_SETCHECK, BST_CHECKED, 0);
    // applyPulseEnabling reads the check box's state, so the box is set first.
    applyPulseEnabling();
    expectAxisControls(true);

    // The box decides, not the table.
    keyTable.pulseEnabled = 1;
    SendMessageA(editorPanel.pulseCheckBox.window, BM_SETCHECK, BST_UNCHECKED, 0);
    applyPulseEnabling();
    expectAxisControls(false);
    // Enabling and disabling controls does not mark the document modified.
    EXPECT_FALSE(documentState.modified);
}

// The shown window reads the handle itself while output is stopped: a held
// button's label is painted in the highlight colour, and the tab of its page
// is highlighted while another page is shown. Output then takes the handle
// over from the view.
TEST_F(EditorPanelTest, AHeldButtonLightsItsLabelAndTheTabOfItsPage)
{
    deviceApi.duringWait = [] { Sleep(5); };  // a read waits for the handle
    plugHandleIn();
    recreateWindow();
    // The handle is plugged in before the window is recreated, then the window is shown, so the
    // view starts reading with the device present.
    ShowWindow(window, SW_SHOW);
    const struct {
        int button;  // 0: none held
        bool firstLabelLit;
        bool modifiedTabHighlighted;
    } cases[] = {{1, true, false}, {33, false, true}, {0, false, false}};
    for (const auto& held : cases) {
        // A 17-byte report with the report ID first; button n is bit (n − 1) % 8 of byte 9 + (n −
        // 1) / 8, so button 33 sets bit 0 of byte 13.
        std::vector<uint8_t> report(17, 0);
        report[0] = JOYSTICK_REPORT_ID;
        if (held.button > 0)
            report[9 + (held.button - 1) / 8] = static_cast<uint8_t>(1 << (held.button - 1) % 8);
        deviceApi.setReport(report);
        const auto shows = [&] {
            // Pixel (2, 8) lies inside the label, where a lit label paints the system highlight
            // colour.
            const bool lit = paintedPixel(row(0).label, 2, 8) == GetSysColor(COLOR_HIGHLIGHT);
            return lit == held.firstLabelLit && tabHighlighted(1) == held.modifiedTabHighlighted;
        };
        const DWORD start = GetTickCount();
        // Polls for up to five seconds, pumping messages one live-view period at a time so the
        // view can read and repaint between checks.
        while (!shows() && GetTickCount() - start < 5000)
            pumpFor(LIVE_VIEW_PERIOD_MS);
        EXPECT_TRUE(shows()) << "button " << held.button;
        // The tab of the page being shown is never highlighted.
        EXPECT_FALSE(tabHighlighted(0)) << "button " << held.button;
    }
    // FIRST_CONTROL_ID is the Start button's ID, and the next one is Stop's.
    sendCommand(FIRST_CONTROL_ID);  // Start
    EXPECT_TRUE(worker.running());
    sendCommand(FIRST_CONTROL_ID + 1);  // Stop
    DestroyWindow(window);
    // Once the window is gone, the fake must have seen no call on a closed, unknown or wrong-kind
    // handle.
    EXPECT_TRUE(deviceApi.misuses.empty()) << joined(deviceApi.misuses);
}

}  // namespace
