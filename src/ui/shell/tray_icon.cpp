#include "ui/shell/tray_icon.h"

#include <commctrl.h>

#include <string>

#include "documents/document_state.h"
#include "ui/links/link_watcher.h"
#include "ui/main_window/main_window_state.h"
#include "ui/main_window/resource_ids.h"
#include "ui/main_window/title_text.h"
#include "ui/shell/tray_menu.h"

namespace {

class SystemNotifyIcon final : public NotifyIconApi {
public:
    BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) override { return ::Shell_NotifyIconW(message, data); }
};

constexpr UINT TRAY_ICON_RETRY_MS = 1000;
// The tooltip's characters, without the terminating NUL.
constexpr size_t TOOLTIP_LENGTH = sizeof(NOTIFYICONDATAW::szTip) / sizeof(wchar_t) - 1;

NotifyIconApi* iconInUse = nullptr;
// The window is hidden and its icon belongs in the notification area.
bool inTray = false;
// Retries left of an add that failed; 0 while none is pending.
int retriesLeft = 0;

// In the code page of the window's title, which is set by its narrow form.
std::wstring wideText(const std::string& text)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

// The first and last characters of text with "…" between them, `length` in
// all; a character made of two UTF-16 units is never cut in half.
std::wstring shortenedInTheMiddle(const std::wstring& text, size_t length)
{
    if (text.size() <= length)
        return text;
    if (length == 0)
        return L"";
    size_t tail = (length - 1) / 2;
    size_t head = length - 1 - tail;
    if (head > 0 && IS_HIGH_SURROGATE(text[head - 1]))
        --head;
    if (tail > 0 && IS_LOW_SURROGATE(text[text.size() - tail]))
        --tail;
    return text.substr(0, head) + L"\u2026" + text.substr(text.size() - tail);
}

// The title as the window shows it, but where the whole does not fit, the
// file name gives way first and then the notes: the connection state at the
// end is what people look at the icon for.
std::wstring tooltipText()
{
    const TitleParts parts = titleParts(documentState.filePath, documentState.modified, connectResult, linkNotes());
    const std::wstring head = wideText(parts.head);
    const std::wstring tail = wideText(parts.tail);
    const std::wstring state = wideText(parts.state);
    const size_t fixed = head.size() + tail.size() + state.size();
    const size_t room = fixed < TOOLTIP_LENGTH ? TOOLTIP_LENGTH - fixed : 0;
    const std::wstring beforeState = head + shortenedInTheMiddle(wideText(parts.fileName), room) + tail;
    return shortenedInTheMiddle(beforeState, TOOLTIP_LENGTH - state.size()) + state;
}

NOTIFYICONDATAW iconData(HWND window, UINT flags)
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = TRAY_ICON_ID;
    data.uFlags = flags;
    data.uCallbackMessage = WM_APP_TRAY_ICON;
    lstrcpynW(data.szTip, tooltipText().c_str(), TOOLTIP_LENGTH + 1);
    return data;
}

// The icon drawn for the small-icon size at the current DPI; the
// notification area keeps a copy of its own.
bool addIcon(HWND window)
{
    NOTIFYICONDATAW data = iconData(window, NIF_ICON | NIF_MESSAGE | NIF_TIP);
    HICON loaded = nullptr;
    if (SUCCEEDED(LoadIconMetric(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ICON_MAIN), LIM_SMALL, &loaded)))
        data.hIcon = loaded;
    else
        data.hIcon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM));
    const bool added = activeNotifyIcon().Shell_NotifyIconW(NIM_ADD, &data);
    if (loaded)
        DestroyIcon(loaded);
    return added;
}

void stopRetrying(HWND window)
{
    KillTimer(window, TRAY_ICON_RETRY_TIMER_ID);
    retriesLeft = 0;
}

void showIcon(HWND window)
{
    if (addIcon(window)) {
        stopRetrying(window);
    } else if (retriesLeft == 0) {
        retriesLeft = TRAY_ICON_RETRIES;
        SetTimer(window, TRAY_ICON_RETRY_TIMER_ID, TRAY_ICON_RETRY_MS, nullptr);
    }
}

}  // namespace

NotifyIconApi& activeNotifyIcon()
{
    static SystemNotifyIcon system;
    return iconInUse ? *iconInUse : system;
}

void useNotifyIcon(NotifyIconApi* api)
{
    iconInUse = api;
}

void hideToTray(HWND window)
{
    ShowWindow(window, SW_HIDE);
    if (inTray)
        return;
    inTray = true;
    showIcon(window);
}

// A tick still queued when the retries ended does nothing.
void onTrayIconRetry(HWND window)
{
    if (retriesLeft == 0)
        return;
    if (addIcon(window))
        stopRetrying(window);
    else if (--retriesLeft == 0)
        bringToFront(window);
}

// SW_RESTORE shows a hidden window too, and is never taken for the
// process's first ShowWindow, which Windows may replace by the show
// command its starter asked for. While a dialog or message box of the
// window is open, that comes to the front: it is where the user must go on.
void bringToFront(HWND window)
{
    if (IsIconic(window) || !IsWindowVisible(window))
        ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(GetLastActivePopup(window));
    removeTrayIcon(window);
}

void onTitleChanged(HWND window)
{
    if (!inTray)
        return;
    NOTIFYICONDATAW data = iconData(window, NIF_TIP);
    activeNotifyIcon().Shell_NotifyIconW(NIM_MODIFY, &data);
}

UINT taskbarCreatedMessage()
{
    static const UINT message = RegisterWindowMessageA("TaskbarCreated");
    return message;
}

void onTaskbarCreated(HWND window)
{
    if (inTray)
        showIcon(window);
}

void removeTrayIcon(HWND window)
{
    if (!inTray)
        return;
    stopRetrying(window);
    NOTIFYICONDATAW data = iconData(window, 0);
    activeNotifyIcon().Shell_NotifyIconW(NIM_DELETE, &data);
    inTray = false;
}

void onTrayIcon(HWND window, LPARAM mouseMessage)
{
    if (mouseMessage == WM_LBUTTONUP)
        bringToFront(window);
    else if (mouseMessage == WM_RBUTTONUP)
        showTrayMenu(window);
}
