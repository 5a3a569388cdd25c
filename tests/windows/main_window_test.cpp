#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "ui/main_window/main_window_state.h"
#include "ui/main_window/menu.h"
#include "ui/main_window/program.h"
#include "ui/main_window/ui_font.h"

namespace {

struct MenuEntry {
    std::string text;
    UINT id;
    UINT type;
    UINT state;
    HMENU submenu;
};

std::vector<MenuEntry> entriesOf(HMENU menu)
{
    std::vector<MenuEntry> entries;
    // Items are read by position, so the entries keep the menu's order.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[100] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        // Requests type, ID, state, submenu and text in one call.
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        // cch counts characters in the buffer; longer text is cut short.
        info.cch = sizeof text;
        EXPECT_TRUE(GetMenuItemInfoA(menu, i, TRUE, &info));
        entries.push_back({text, info.wID, info.fType, info.fState, info.hSubMenu});
    }
    return entries;
}

// A command item: plain string, enabled, unchecked, no submenu.
void expectCommand(const MenuEntry& entry, const char* text, UINT id)
{
    EXPECT_EQ(entry.text, text);
    EXPECT_EQ(entry.id, id) << text;
    EXPECT_EQ(entry.type, static_cast<UINT>(MFT_STRING)) << text;
    // Only the disabled and checked bits are tested; other state bits may be set.
    EXPECT_EQ(entry.state & (MFS_DISABLED | MFS_CHECKED), 0u) << text;
    EXPECT_EQ(entry.submenu, nullptr) << text;
}

void expectPopup(const MenuEntry& entry, const char* text)
{
    EXPECT_EQ(entry.text, text);
    // A popup needs only its text and a submenu.
    EXPECT_NE(entry.submenu, nullptr) << text;
}

LONG heightOf(HFONT font)
{
    LOGFONTA info{};
    // GetObjectA returns the number of bytes written; a full LOGFONTA confirms a font handle.
    EXPECT_EQ(GetObjectA(font, sizeof info, &info), static_cast<int>(sizeof info));
    return info.lfHeight;
}

}  // namespace

TEST_F(MainWindowTest, ClassIsRegisteredWithTheProgramsRecord)
{
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    EXPECT_STREQ(className, "CorvantaKeyPressEmulatorClass");

    WNDCLASSEXA info{};
    info.cbSize = sizeof info;
    // Looks up the registered class by its constant name within this module.
    ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), MAIN_WINDOW_CLASS_NAME, &info));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_DBLCLKS));
    EXPECT_EQ(info.lpfnWndProc, &mainWindowProc);
    EXPECT_EQ(info.cbClsExtra, 0);
    EXPECT_EQ(info.cbWndExtra, 0);
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(info.hbrBackground), 5u);
    // LoadCursorA returns the same handle for a shared system cursor each time, so the handles can
    // be compared.
    EXPECT_EQ(info.hCursor, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_NE(info.hIcon, nullptr);
    EXPECT_NE(info.hIconSm, nullptr);
    EXPECT_EQ(info.lpszMenuName, nullptr);
}

TEST_F(MainWindowTest, WindowHasAFixedSizeFrameWithMinimizeBoxOnly)
{
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    // Caption, system menu and minimise box must all be present.
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
    EXPECT_EQ(style & WS_THICKFRAME, 0);
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);

    RECT outer{};
    GetWindowRect(window, &outer);
    // Outer size, frame and caption included.
    EXPECT_EQ(outer.right - outer.left, 655);
    EXPECT_EQ(outer.bottom - outer.top, 639);
}

TEST_F(MainWindowTest, CreationSetsTheHandlesAndTheFirstTitle)
{
    EXPECT_EQ(mainWindow, window);
    EXPECT_EQ(GetMenu(window), mainMenu);
    EXPECT_NE(uiFont, nullptr);
    EXPECT_EQ(title(), "Corvanta Key Press Emulator - Not Connected");
}

TEST_F(MainWindowTest, CreationStartsWithoutAConnection)
{
    DestroyWindow(window);
    // Set to 1 so that creation visibly resets it to 0.
    connectResult = 1;
    // Created directly, without the fixture's recreateWindow.
    window = createMainWindow(GetModuleHandleA(nullptr), MAIN_WINDOW_CLASS_NAME);
    EXPECT_EQ(connectResult, 0);
    EXPECT_EQ(title(), "Corvanta Key Press Emulator - Not Connected");
}

TEST(MainWindowMenu, BarHoldsFileConfigHelpInOrder)
{
    // Built without a window, so it is destroyed by hand at the end.
    HMENU bar = buildMenu();
    const auto entries = entriesOf(bar);
    ASSERT_EQ(entries.size(), 3u);
    expectPopup(entries[0], "&File");
    expectPopup(entries[1], "&Config");
    expectPopup(entries[2], "&Help");

    const auto file = entriesOf(entries[0].submenu);
    ASSERT_EQ(file.size(), 6u);
    // The tab separates the item text from the shortcut text shown on the right.
    expectCommand(file[0], "&New\tCtrl-N", 100);
    expectCommand(file[1], "&Open\tCtrl-O", 101);
    expectCommand(file[2], "&Save\tCtrl-S", 102);
    expectCommand(file[3], "&Save As...", 103);
    EXPECT_EQ(file[4].type, static_cast<UINT>(MFT_SEPARATOR));
    expectCommand(file[5], "&Quit\tCtrl-Q", 104);

    const auto config = entriesOf(entries[1].submenu);
    ASSERT_EQ(config.size(), 4u);
    expectPopup(config[0], "&Run By Default");
    EXPECT_EQ(config[1].type, static_cast<UINT>(MFT_SEPARATOR));
    expectCommand(config[2], "Start with &Windows", 112);
    expectCommand(config[3], "Program &Links...", 113);
    const auto runByDefault = entriesOf(config[0].submenu);
    ASSERT_EQ(runByDefault.size(), 2u);
    expectCommand(runByDefault[0], "&Enabled", 110);
    expectCommand(runByDefault[1], "&Disabled", 111);

    const auto help = entriesOf(entries[2].submenu);
    ASSERT_EQ(help.size(), 1u);
    expectCommand(help[0], "&About Corvanta Key Press Emulator", 120);

    DestroyMenu(bar);
}

TEST(MainWindowResources, AcceleratorTableHoldsCtrlNOSQAndThePageKeys)
{
    HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(200));
    ASSERT_NE(table, nullptr);
    // Room for 10 entries, so a ninth or tenth entry would show in the count.
    ACCEL entries[10] = {};
    ASSERT_EQ(CopyAcceleratorTableA(table, entries, 10), 8);
    const struct {
        WORD key;
        WORD command;
        BYTE shift;
    } expected[] = {{'N', 201, 0},    {'O', 202, 0},     {'S', 203, 0},         {'Q', 204, 0},
                    {VK_TAB, 205, 0}, {VK_NEXT, 205, 0}, {VK_TAB, 206, FSHIFT}, {VK_PRIOR, 206, 0}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(entries[i].key, expected[i].key) << i;
        EXPECT_EQ(entries[i].cmd, expected[i].command) << i;
        // Every entry needs a virtual key and Ctrl; Shift appears only where expected, and Alt
        // never does.
        EXPECT_EQ(entries[i].fVirt & (FVIRTKEY | FCONTROL | FSHIFT | FALT), FVIRTKEY | FCONTROL | expected[i].shift)
            << i;
    }
    DestroyAcceleratorTable(table);
}

TEST(MainWindowResources, IconHasA128PixelImageWith32Bits)
{
    // Asking for 128 by 128 selects that image from the icon resource.
    HICON icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(300), IMAGE_ICON, 128, 128, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    ASSERT_NE(info.hbmColor, nullptr);
    GetObjectA(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, 128);
    EXPECT_EQ(colour.bmHeight, 128);
    EXPECT_EQ(colour.bmBitsPixel, 32);
    // GetIconInfo creates the two bitmaps, and the caller must delete them.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
}

TEST_F(MainWindowTest, CtrlQIsTranslatedIntoQuit)
{
    HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(200));
    BYTE saved[256];
    GetKeyboardState(saved);
    // Ctrl is marked down so that TranslateAcceleratorA sees it held.
    BYTE keys[256] = {};
    keys[VK_CONTROL] = 0x80;
    keys[VK_LCONTROL] = 0x80;
    SetKeyboardState(keys);
    // The low word of lParam is the repeat count, 1.
    MSG keyDown{window, WM_KEYDOWN, 'Q', 0x00100001, 0, {0, 0}};
    // TranslateAcceleratorA sends WM_COMMAND synchronously, so the window is already gone when it
    // returns.
    const int translated = TranslateAcceleratorA(window, table, &keyDown);
    // Restores the real keyboard state before any assertion can end the test.
    SetKeyboardState(saved);
    DestroyAcceleratorTable(table);

    EXPECT_NE(translated, 0);
    EXPECT_FALSE(IsWindow(window));
}

TEST(MainWindowFont, HeightIsLimitedToTwelvePixelsEitherWay)
{
    LOGFONTA font = systemMessageFont(96);
    const struct {
        LONG given;
        LONG expected;
    } cases[] = {{15, 12}, {12, 12}, {-20, -12}, {-12, -12}, {-11, -11}, {0, 0}};
    for (const auto& c : cases) {
        font.lfHeight = c.given;
        HFONT created = createUiFont(font, 96);
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(heightOf(created), c.expected) << c.given;
        DeleteObject(created);
    }
}

TEST(MainWindowFont, SystemMessageFontHasAFace)
{
    EXPECT_NE(systemMessageFont(96).lfFaceName[0], '\0');
}

TEST_F(MainWindowTest, FontLivesAsLongAsTheWindow)
{
    HFONT font = uiFont;
    const LONG height = heightOf(font);
    EXPECT_GE(height, -12);
    EXPECT_LE(height, 12);
    DestroyWindow(window);
    // Zero means the handle no longer names an object, so the window deleted its font.
    EXPECT_EQ(GetObjectType(font), 0u);
}

namespace {

LRESULT CALLBACK refuseCreation(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A result of -1 from WM_CREATE makes CreateWindowEx fail.
    return message == WM_CREATE ? -1 : DefWindowProcA(window, message, wParam, lParam);
}

// The real procedure, plus a close request queued behind the creation so
// that the message loop has something to end on.
LRESULT CALLBACK closeAfterCreation(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = mainWindowProc(window, message, wParam, lParam);
    // Posted rather than sent, so the close runs only once the loop pulls it.
    if (message == WM_CREATE)
        PostMessageA(window, WM_CLOSE, 0, 0);
    return result;
}

// A quit message queued in advance ends a message loop that should never
// have started, so a wrong path fails the test instead of hanging it.
constexpr int STRAY_LOOP_EXIT = 7;

}  // namespace

TEST(MainWindowProgram, FailsAtOnceWhenTheClassCannotBeRegistered)
{
    const char* name = "MainWindowTestTakenClass";
    WNDCLASSEXA taken{};
    taken.cbSize = sizeof taken;
    taken.lpfnWndProc = DefWindowProcA;
    taken.hInstance = GetModuleHandleA(nullptr);
    taken.lpszClassName = name;
    // The name is taken first, so runProgram's own registration of it fails.
    ASSERT_NE(RegisterClassExA(&taken), 0);

    PostQuitMessage(STRAY_LOOP_EXIT);
    EXPECT_EQ(runProgram(GetModuleHandleA(nullptr), SW_HIDE, refuseCreation, name), EXIT_NO_WINDOW_CLASS);
    // No window of the class exists after the failure.
    EXPECT_EQ(FindWindowA(name, nullptr), nullptr);

    // Removes the quit message left unread when the loop never ran.
    drainMessageQueue();
    UnregisterClassA(name, GetModuleHandleA(nullptr));
}

TEST(MainWindowProgram, FailsWithoutEnteringTheLoopWhenTheWindowCannotBeCreated)
{
    const char* name = "MainWindowTestRefusingClass";
    // A loop that ran by mistake would return this 0, which the next check rejects.
    PostQuitMessage(0);
    const int exitCode = runProgram(GetModuleHandleA(nullptr), SW_HIDE, refuseCreation, name);
    EXPECT_NE(exitCode, 0);
    EXPECT_EQ(exitCode, EXIT_NO_MAIN_WINDOW);

    drainMessageQueue();
    UnregisterClassA(name, GetModuleHandleA(nullptr));
}

TEST(MainWindowProgram, RunsUntilTheWindowIsClosedAndReturnsZero)
{
    const char* name = "MainWindowTestClosingClass";
    usePrompts(nullptr);
    // Starts from an empty document state.
    documentState = DocumentState{};
    // The posted close ends the loop, and runProgram returns 0.
    EXPECT_EQ(runProgram(GetModuleHandleA(nullptr), SW_HIDE, closeAfterCreation, name), 0);
    EXPECT_FALSE(IsWindow(mainWindow));

    drainMessageQueue();
    UnregisterClassA(name, GetModuleHandleA(nullptr));
}
