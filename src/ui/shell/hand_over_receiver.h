#pragma once
#include <windows.h>

// Posted by the main window to itself: open the file a second start handed
// over. The hand-over itself must return at once, so that the second start
// never waits on a question the user has yet to answer.
constexpr UINT WM_APP_OPEN_HANDED_OVER = WM_APP + 1;

// Lets a hand-over and the taskbar's "TaskbarCreated" through to the main
// window when the program runs as administrator and they come from programs
// that do not (Explorer, a double-clicked key file): Windows' message filter
// would drop them. The hand-over checks what it takes, whoever sent it.
void letShellMessagesThrough(HWND window);
// The filter's call, behind a seam for the tests; nullptr restores the real one.
using MessageFilterCall = BOOL(WINAPI*)(HWND, UINT, DWORD, PCHANGEFILTERSTRUCT);
void useMessageFilter(MessageFilterCall call);

// WM_COPYDATA, from whichever process sent it: a hand-over brings the window
// to the front and keeps its file, if it names one, for opening; a later
// hand-over's file replaces one still waiting. TRUE when it was a
// hand-over; anything else is ignored.
LRESULT onCopyData(HWND window, const COPYDATASTRUCT* data);
// WM_APP_OPEN_HANDED_OVER: opens the waiting file as a dropped file is
// opened, asking about unsaved changes first, unless a dialog, a message box
// or a menu of the window is open: opened inside it, the file would meet a
// question or a dialog it was never meant for. It then waits until the
// window is free again.
void onOpenHandedOver(HWND window);
// WM_ENABLE: the window may be free again.
void onWindowFreed(HWND window);
// WM_ENTERMENULOOP and WM_EXITMENULOOP, and around the notification icon's
// menu, which sends neither: a menu leaves the window enabled.
void onMenuLoop(HWND window, bool entered);
