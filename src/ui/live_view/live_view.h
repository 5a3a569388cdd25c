#pragma once
#include <windows.h>

#include "ui/live_view/live_view_state.h"

// The window's live view of the handle. While the window is shown (not
// minimized, not hidden in the notification area) the view looks at the
// device link's live input about 60 times a second and repaints the labels
// of the slots whose show changed, and highlights the tab of a page that is
// not shown while one of its buttons is held. The handle's reports come from
// the worker's reads while output runs, else from the view's own reader,
// which runs only while the window is shown and the handle connected. The
// view never sends a key.

constexpr UINT LIVE_VIEW_PERIOD_MS = 16;

// After the panel is built: the labels are drawn by the view from now on.
void attachLiveView();
// WM_WINDOWPOSCHANGED: the view runs exactly while the window is shown.
void followWindowState(HWND window);
// Before output starts: the view's reader lets go of the device.
void pauseLiveReading();
// WM_DESTROY: the view stops, its reader first.
void endLiveView();
// What the label of a slot shows now.
SlotShow shownSlot(SlotIndex slot);
