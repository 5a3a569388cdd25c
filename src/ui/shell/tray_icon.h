#pragma once
#include <windows.h>
#include <shellapi.h>

// The notification area behind one seam, so that in-process tests can see
// what the icon does. The default is the real call.
class NotifyIconApi {
public:
    virtual ~NotifyIconApi() = default;
    virtual BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) = 0;
};

NotifyIconApi& activeNotifyIcon();
// nullptr restores the real call. The caller keeps the object alive while it
// is in use.
void useNotifyIcon(NotifyIconApi* api);

// The icon's callback message; lParam is the mouse message on the icon.
constexpr UINT WM_APP_TRAY_ICON = WM_APP + 2;
constexpr UINT TRAY_ICON_ID = 1;
// Ticks once a second while an icon that could not be added is retried.
constexpr UINT_PTR TRAY_ICON_RETRY_TIMER_ID = 401;
// Two minutes of retries, then the window shows instead.
constexpr int TRAY_ICON_RETRIES = 120;

// While minimized the window is hidden, without a taskbar button, and the
// program's icon sits in the notification area instead, its tooltip the
// window's title. Called when the window is minimized, and for a start with
// "--minimized", whose window is never shown first. At log-on the taskbar
// may not be ready to take the icon yet: a failed add is retried on timer
// TRAY_ICON_RETRY_TIMER_ID, and the window shows when none succeeds, so the
// program is never running out of reach.
void hideToTray(HWND window);
// WM_TIMER of TRAY_ICON_RETRY_TIMER_ID.
void onTrayIconRetry(HWND window);
// Shows and restores the window, makes it (or its open dialog) the
// foreground window and takes its icon out of the notification area.
void bringToFront(HWND window);
// WM_SETTEXT: the tooltip follows the title.
void onTitleChanged(HWND window);
// The registered "TaskbarCreated" message: Explorer started again and knows
// no icon, so a hidden window's icon is added again.
UINT taskbarCreatedMessage();
void onTaskbarCreated(HWND window);
// WM_DESTROY: no icon outlives the program.
void removeTrayIcon(HWND window);
// WM_APP_TRAY_ICON: a click brings the window back, a right click opens the
// icon's menu.
void onTrayIcon(HWND window, LPARAM mouseMessage);
