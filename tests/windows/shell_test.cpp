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

// Keeps what each call to the notification area asked for; `failures` adds fail.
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
        return message != NIM_ADD || failures-- <= 0;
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

    // From wherever the window is: back from the notification area first.
    void minimize()
    {
        SendMessageA(window, WM_APP_TRAY_ICON, TRAY_ICON_ID, WM_LBUTTONUP);
        icon.calls.clear();
        ShowWindow(window, SW_MINIMIZE);
    }
    long adds() const
    {
        return std::count(icon.calls.begin(), icon.calls.end(), std::pair<DWORD, std::string>{NIM_ADD, title()});
    }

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
        bool checked;
    } cases[] = {
        {"", false},
        {autostartCommand(), true},
        {"\"C:\\moved\\CorvantaKeyPressEmulator.exe\" --minimized", false},
    };
    for (const auto& c : cases) {
        setRunValue(c.value);
        SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(mainMenu, 1)), 1);
        EXPECT_EQ(menuChecked(CMD_START_WITH_WINDOWS), c.checked) << c.value;
    }

    // Checked over another path's value, it names this program.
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
    for (int failures : {2, TRAY_ICON_RETRIES + 1}) {
        icon.failures = failures;
        minimize();
        for (int tick = 0; tick < TRAY_ICON_RETRIES; ++tick)
            SendMessageA(window, WM_TIMER, TRAY_ICON_RETRY_TIMER_ID, 0);
        EXPECT_EQ(adds(), std::min(failures + 1, TRAY_ICON_RETRIES + 1));
        EXPECT_EQ(IsWindowVisible(window), failures > TRAY_ICON_RETRIES);
    }
}

// A name too long for the tooltip's 127 characters is shortened in the
// middle, so that the connection state always shows.
TEST_F(ShellTest, TheTooltipOfALongNameEndsWithTheConnectionState)
{
    minimize();
    documentState.filePath = "C:\\keys\\" + std::string(120, 'k') + " ключи.qvxkeys";
    updateTitle(window);
    EXPECT_EQ(icon.calls.back().second, "Corvanta Key Press Emulator [" + std::string(40, 'k') + "\u2026" +
                                            std::string(26, 'k') + " ключи.qvxkeys] - Not Connected");
}

// Run as administrator, the window still takes a hand-over and Explorer's
// restart from programs that are not; a message without data is no hand-over.
TEST_F(ShellTest, TheHandOverAndTaskbarCreatedPassTheMessageFilter)
{
    static std::vector<std::pair<HWND, UINT>> allowed;
    useMessageFilter([](HWND to, UINT message, DWORD action, PCHANGEFILTERSTRUCT) -> BOOL {
        allowed.emplace_back(to, action == MSGFLT_ALLOW ? message : 0);
        return TRUE;
    });
    recreateWindow();
    useMessageFilter(nullptr);
    EXPECT_EQ(allowed, (std::vector<std::pair<HWND, UINT>>{{window, WM_COPYDATA}, {window, taskbarCreatedMessage()}}));
    EXPECT_EQ(SendMessageA(window, WM_COPYDATA, 0, 0), FALSE);
}

// Log-off or shutdown with unsaved changes shows the window and asks as a
// close request asks; without them the session ends unasked.
TEST_F(ShellTest, EndingTheSessionAsksOnlyAboutUnsavedChanges)
{
    const std::tuple<bool, int, LRESULT> cases[] = {{false, IDCANCEL, TRUE}, {true, IDCANCEL, FALSE}, {true, IDOK, TRUE}};
    for (auto [modified, answer, mayEnd] : cases) {
        minimize();
        prompts.shown.clear();
        prompts.answers = {answer};
        documentState.modified = modified;
        EXPECT_EQ(SendMessageA(window, WM_QUERYENDSESSION, 0, 0), mayEnd);
        EXPECT_EQ(prompts.shown.size(), modified ? 1u : 0u);
        EXPECT_EQ(IsWindowVisible(window), modified);
    }
}
