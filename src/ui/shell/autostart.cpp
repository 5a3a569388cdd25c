#include "ui/shell/autostart.h"

#include "ui/main_window/command_ids.h"
#include "ui/main_window/main_window_state.h"
#include "ui/main_window/prompts.h"
#include "ui/shell/command_line.h"

namespace {

constexpr char RUN_KEY[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Task Manager's "Startup" page keeps its enabled or disabled mark of each
// Run value in a value of the same name here: binary data whose first byte
// is odd while the entry is disabled.
constexpr char APPROVAL_KEY[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

bool disabledInTaskManager()
{
    BYTE mark[16] = {};
    DWORD size = sizeof mark;
    return RegGetValueA(HKEY_CURRENT_USER, APPROVAL_KEY, AUTOSTART_VALUE_NAME, RRF_RT_REG_BINARY, nullptr, mark,
                        &size) == ERROR_SUCCESS &&
           size > 0 && (mark[0] & 1) != 0;
}

}  // namespace

std::string autostartCommand()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    return std::string("\"") + path + "\" " + MINIMIZED_SWITCH;
}

// RegGetValueA terminates what it reads and refuses a value that is no text.
bool startsWithWindows()
{
    char data[2 * MAX_PATH] = {};
    DWORD size = sizeof data;
    return RegGetValueA(HKEY_CURRENT_USER, RUN_KEY, AUTOSTART_VALUE_NAME, RRF_RT_REG_SZ, nullptr, data, &size) ==
               ERROR_SUCCESS &&
           autostartCommand() == data && !disabledInTaskManager();
}

bool setStartWithWindows(bool start)
{
    HKEY run = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, RUN_KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &run, nullptr) !=
        ERROR_SUCCESS)
        return false;
    LSTATUS result;
    if (start) {
        const std::string command = autostartCommand();
        result = RegSetValueExA(run, AUTOSTART_VALUE_NAME, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                                static_cast<DWORD>(command.size() + 1));
    } else {
        result = RegDeleteValueA(run, AUTOSTART_VALUE_NAME);
        if (result == ERROR_FILE_NOT_FOUND)
            result = ERROR_SUCCESS;
    }
    RegCloseKey(run);
    // Without a mark the entry counts as enabled: the item's choice is the
    // user's latest word, so an old mark of Task Manager's goes.
    RegDeleteKeyValueA(HKEY_CURRENT_USER, APPROVAL_KEY, AUTOSTART_VALUE_NAME);
    return result == ERROR_SUCCESS;
}

void checkStartWithWindowsItem()
{
    CheckMenuItem(mainMenu, CMD_START_WITH_WINDOWS, startsWithWindows() ? MF_CHECKED : MF_UNCHECKED);
}

void onStartWithWindowsCommand(HWND window)
{
    if (!setStartWithWindows(!startsWithWindows()))
        activePrompts().messageBox(window, "Could not change whether Corvanta Key Press Emulator starts with Windows.",
                                   "Start with Windows", MB_OK);
    checkStartWithWindowsItem();
}
