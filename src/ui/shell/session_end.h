#pragma once
#include <windows.h>

// WM_QUERYENDSESSION: Windows asks whether the user's session may end (log
// off, shut down, restart). Without unsaved changes it may, at once. With
// them the window shows and asks "Close without saving?" as a close request
// asks, while Windows' list of programs holding up the end names the reason;
// TRUE when the session may end.
LRESULT onQueryEndSession(HWND window);
// WM_ENDSESSION: when the session ends, the window is destroyed as after a
// close request: output stops, every held key is released, and nothing is
// saved.
void onEndSession(HWND window, bool ending);
