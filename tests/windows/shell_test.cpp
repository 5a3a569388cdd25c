#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "main_window_fixture.h"
#include "ui/main_window/command_ids.h"
#include "ui/main_window/window_title.h"
#include "ui/shell/autostart.h"
#include "ui/shell/hand_over_receiver.h"
#include "ui/shell/tray_icon.h"

namespace {

constexpr char RUN_KEY[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char APPROVAL_KEY[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

// Keeps what each call to the notification area asked for; the first
// `failures` calls fail.
class RecordedNotifyIcon : public NotifyIconApi {
public:
    std::vector<std::pair<DWORD, std::string>> calls;  // message, tooltip in UTF-8
    std::vector<NOTIFYICONDATAW> records;
    int failures = 0;

    BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) override
    {
        char tip[4 * sizeof data->szTip] = {};
        WideCharToMultiByte(CP_UTF8, 0, data->szTip, -1, tip, sizeof tip, nullptr, nullptr);
        calls.emplace_back(message, message == NIM_DELETE ? "" : tip);
        records.push_back(*data);
        return failures-- <= 0;
    }
};

class ShellTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        useNotifyIcon(&icon);
        MainWindowTest::SetUp();
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        useNotifyIcon(nullptr);
    }

    // The value in the user's Run key, "" when there is none.
    static std::string runValue()
    {
        char data[1024] = {};
        DWORD size = sizeof data;
        RegGetValueA(HKEY_CURRENT_USER, RUN_KEY, AUTOSTART_VALUE_NAME, RRF_RT_REG_SZ, nullptr, data, &size);
        return data;
    }

    // "" deletes the value.
    static void setRunValue(const std::string& command)
    {
        if (command.empty())
            RegDeleteKeyValueA(HKEY_CURRENT_USER, RUN_KEY, AUTOSTART_VALUE_NAME);
        else
            RegSetKeyValueA(HKEY_CURRENT_USER, RUN_KEY, AUTOSTART_VALUE_NAME, REG_SZ, command.c_str(),
                            static_cast<DWORD>(command.size() + 1));
    }

    // Task Manager's mark: its first byte, or none (0).
    static void setApproval(BYTE first)
    {
        const BYTE mark[12] = {first};
        if (first == 0)
            RegDeleteKeyValueA(HKEY_CURRENT_USER, APPROVAL_KEY, AUTOSTART_VALUE_NAME);
        else
            RegSetKeyValueA(HKEY_CURRENT_USER, APPROVAL_KEY, AUTOSTART_VALUE_NAME, REG_BINARY, mark, sizeof mark);
    }

    void minimize()
    {
        ShowWindow(window, SW_SHOW);
        ShowWindow(window, SW_MINIMIZE);
    }

    size_t adds() const { return std::count_if(icon.calls.begin(), icon.calls.end(), [](auto& c) { return c.first == NIM_ADD; }); }

    RecordedNotifyIcon icon;
};

}  // namespace

TEST_F(ShellTest, MinimizedTheWindowIsAnIconInTheNotificationArea)
{
    using Calls = std::vector<std::pair<DWORD, std::string>>;
    ShowWindow(window, SW_SHOW);
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_FALSE(IsWindowVisible(window));
    const std::string unnamed = title();
    EXPECT_EQ(icon.calls, (Calls{{NIM_ADD, unnamed}}));
    const NOTIFYICONDATAW& added = icon.records[0];
    EXPECT_EQ(std::tuple(added.hWnd, added.uFlags, added.uCallbackMessage, added.hIcon != nullptr),
              std::tuple(window, static_cast<UINT>(NIF_ICON | NIF_MESSAGE | NIF_TIP), WM_APP_TRAY_ICON, true));

    // The tooltip follows the title; a restarted Explorer gets the icon again.
    documentState.filePath = path("keys.qvxkeys");
    updateTitle(window);
    SendMessageA(window, taskbarCreatedMessage(), 0, 0);
    EXPECT_EQ(icon.calls, (Calls{{NIM_ADD, unnamed}, {NIM_MODIFY, title()}, {NIM_ADD, title()}}));

    // A click brings the window back, without the icon.
    SendMessageA(window, WM_APP_TRAY_ICON, TRAY_ICON_ID, WM_LBUTTONUP);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(icon.calls.back().first, static_cast<DWORD>(NIM_DELETE));

    // No icon outlives the window.
    ShowWindow(window, SW_MINIMIZE);
    DestroyWindow(window);
    EXPECT_EQ(icon.calls.size(), 6u);
    EXPECT_EQ(icon.calls.back().first, static_cast<DWORD>(NIM_DELETE));
}

// The registry alone holds "Start with Windows"; the item shows it each time
// a menu opens.
TEST_F(ShellTest, StartWithWindowsIsTheRunValueNamingThisProgram)
{
    const std::string before = runValue();
    const struct {
        std::string value;
        BYTE approval;  // Task Manager's mark: 2 enabled, 3 disabled
        bool checked;
    } cases[] = {
        {"", 0, false},
        {autostartCommand(), 0, true},
        {autostartCommand(), 2, true},
        {autostartCommand(), 3, false},
        {"\"C:\\moved\\CorvantaKeyPressEmulator.exe\" --minimized", 3, false},
    };
    for (const auto& c : cases) {
        setRunValue(c.value);
        setApproval(c.approval);
        SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(mainMenu, 1)), 1);
        EXPECT_EQ(menuChecked(CMD_START_WITH_WINDOWS), c.checked) << c.value << int(c.approval);
    }

    // Checked over another path's disabled value, it names this program and
    // clears the mark.
    sendCommand(CMD_START_WITH_WINDOWS);
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, sizeof program);
    EXPECT_EQ(runValue(), "\"" + std::string(program) + "\" --minimized");
    EXPECT_TRUE(menuChecked(CMD_START_WITH_WINDOWS));
    sendCommand(CMD_START_WITH_WINDOWS);
    EXPECT_EQ(runValue(), "");
    EXPECT_FALSE(menuChecked(CMD_START_WITH_WINDOWS));
    EXPECT_TRUE(prompts.shown.empty());
    setRunValue(before);
}

// At log-on the taskbar may not take the icon yet: it is tried again each
// second, and after two minutes without one the window shows instead.
TEST_F(ShellTest, AnIconTheTaskbarRefusesIsRetriedUntilTheWindowShows)
{
    icon.failures = 2;
    minimize();
    for (int tick = 0; tick < 3; ++tick)
        SendMessageA(window, WM_TIMER, TRAY_ICON_RETRY_TIMER_ID, 0);
    EXPECT_EQ(adds(), 3u);
    EXPECT_FALSE(IsWindowVisible(window));

    SendMessageA(window, WM_APP_TRAY_ICON, TRAY_ICON_ID, WM_LBUTTONUP);
    icon.calls.clear();
    icon.failures = 1000;
    minimize();
    for (int tick = 0; tick < TRAY_ICON_RETRIES; ++tick) {
        EXPECT_FALSE(IsWindowVisible(window)) << tick;
        SendMessageA(window, WM_TIMER, TRAY_ICON_RETRY_TIMER_ID, 0);
    }
    EXPECT_EQ(adds(), 1u + TRAY_ICON_RETRIES);
    EXPECT_TRUE(IsWindowVisible(window));
}

// The tooltip holds 127 characters; a name too long for them is shortened
// in the middle, so the connection state always shows.
TEST_F(ShellTest, TheTooltipOfALongNameEndsWithTheConnectionState)
{
    minimize();
    documentState.filePath = "C:\\keys\\" + std::string(120, 'k') + " ключи.qvxkeys";
    documentState.modified = true;
    updateTitle(window);
    const std::string tip = icon.calls.back().second;
    EXPECT_EQ(wcslen(icon.records.back().szTip), 127u);
    EXPECT_EQ(tip.rfind("Corvanta Key Press Emulator [*kkk", 0), 0u) << tip;
    EXPECT_NE(tip.find("k\u2026k"), std::string::npos) << tip;
    EXPECT_EQ(tip.substr(tip.rfind("k ")), "k ключи.qvxkeys] - Not Connected") << tip;
}

namespace {

std::vector<std::pair<HWND, UINT>> allowedMessages;

BOOL WINAPI recordFilter(HWND window, UINT message, DWORD action, PCHANGEFILTERSTRUCT)
{
    if (action == MSGFLT_ALLOW)
        allowedMessages.emplace_back(window, message);
    return TRUE;
}

}  // namespace

// Run as administrator, the window still takes a hand-over and the
// taskbar's restart from programs that are not; a message without its data
// is no hand-over.
TEST_F(ShellTest, TheHandOverAndTaskbarCreatedPassTheMessageFilter)
{
    useMessageFilter(recordFilter);
    recreateWindow();
    useMessageFilter(nullptr);
    EXPECT_EQ(allowedMessages, (std::vector<std::pair<HWND, UINT>>{{window, WM_COPYDATA},
                                                                  {window, taskbarCreatedMessage()}}));
    EXPECT_EQ(SendMessageA(window, WM_COPYDATA, 0, 0), FALSE);
}

// Log-off or shutdown with unsaved changes shows the window and asks as a
// close request asks; without them the session ends unasked.
TEST_F(ShellTest, EndingTheSessionAsksOnlyAboutUnsavedChanges)
{
    const struct {
        bool modified;
        int answer;
        LRESULT mayEnd;
    } cases[] = {{false, IDCANCEL, TRUE}, {true, IDCANCEL, FALSE}, {true, IDOK, TRUE}};
    for (const auto& c : cases) {
        minimize();
        prompts.shown.clear();
        prompts.answers = {c.answer};
        documentState.modified = c.modified;
        EXPECT_EQ(SendMessageA(window, WM_QUERYENDSESSION, 0, 0), c.mayEnd) << c.modified << c.answer;
        EXPECT_EQ(questions(), c.modified ? std::vector<std::string>{"Close without saving?"} : std::vector<std::string>{});
        EXPECT_EQ(IsWindowVisible(window), c.modified);
    }
}
