/*
 * Receives files a second start hands over by WM_COPYDATA: onCopyData keeps the path in
 * waitingFile and posts WM_APP_OPEN_HANDED_OVER, and onOpenHandedOver opens it only while no menu
 * is open and the window is enabled. WM_ENABLE and the end of a menu loop post the message again,
 * so a file put off this way is opened once the window is free.
 */
#include "ui/shell/hand_over_receiver.h"

#include <string>

#include "ui/main_window/file_commands.h"
#include "ui/shell/hand_over.h"
#include "ui/shell/tray_icon.h"

namespace {

std::string waitingFile;
bool menuOpen = false;
MessageFilterCall filterInUse = nullptr;

}  // namespace

void useMessageFilter(MessageFilterCall call)
{
    filterInUse = call;
}

void letShellMessagesThrough(HWND window)
{
    const MessageFilterCall filter = filterInUse ? filterInUse : ChangeWindowMessageFilterEx;
    filter(window, WM_COPYDATA, MSGFLT_ALLOW, nullptr);
    filter(window, taskbarCreatedMessage(), MSGFLT_ALLOW, nullptr);
}

LRESULT onCopyData(HWND window, const COPYDATASTRUCT* data)
{
    std::string path;
    if (data == nullptr || !readHandOver(data->dwData, data->lpData, data->cbData, path))
        return FALSE;
    bringToFront(window);
    if (!path.empty()) {
        waitingFile = path;
        PostMessageA(window, WM_APP_OPEN_HANDED_OVER, 0, 0);
    }
    return TRUE;
}

void onOpenHandedOver(HWND window)
{
    if (waitingFile.empty() || menuOpen || !IsWindowEnabled(window))
        return;
    const std::string path = waitingFile;
    // Cleared before opening, so that a hand-over arriving during the open's questions is kept for
    // its own turn rather than lost.
    waitingFile.clear();
    openFileFromShell(window, path);
}

void onWindowFreed(HWND window)
{
    if (!waitingFile.empty())
        PostMessageA(window, WM_APP_OPEN_HANDED_OVER, 0, 0);
}

void onMenuLoop(HWND window, bool entered)
{
    menuOpen = entered;
    if (!entered)
        onWindowFreed(window);
}
