/*
 * Keeps a thread timer while the main window is shown. Each tick decides who reads the handle,
 * takes the link's live state, and repaints only the slot labels and tab highlights that differ
 * from what liveView last recorded. shownSlot lets the label painter read that record. Hiding the
 * window kills the timer and the reader.
 */
#include "ui/live_view/live_view.h"

#include <commctrl.h>

#include "ui/editor/editor_panel.h"
#include "ui/live_view/label_painting.h"
#include "ui/live_view/live_reader.h"
#include "ui/main_window/output_control.h"

namespace {

struct LiveView {
    // The id SetTimer returns for a window-less timer; 0 means the view is not running. The
    // callback comes through the thread's message loop.
    UINT_PTR timer = 0;  // a thread timer: it runs while the window is shown
    SlotShow shown[SLOT_COUNT];
    bool tabHighlighted[PAGE_COUNT] = {};
};

LiveView liveView;

// Reads the handle itself only while nobody else does and the handle is
// there. A handle that is gone shows nothing held.
DeviceLink& followOutput()
{
    DeviceLink& link = outputDeviceLink();
    // Disconnected or not, the view's reader stops whenever the worker runs; a lost handle also
    // clears the live input, so nothing shows held.
    if (link.connected && !emulationWorker().running()) {
        startLiveReader(link);
    } else {
        stopLiveReader();
        if (!link.connected)
            clearLiveInput(link.live);
    }
    return link;
}

void showSlots(const JoystickState& state)
{
    const int32_t steps = keyTable.cycleSteps.load(std::memory_order_relaxed);
    for (SlotIndex slot = 0; slot < SLOT_COUNT; ++slot) {
        const SlotShow show = slotShow(state, steps, slot);
        // Unchanged slots are skipped. FALSE asks for no erase, since the label paints its whole
        // box itself.
        if (show == liveView.shown[slot])
            continue;
        liveView.shown[slot] = show;
        InvalidateRect(editorPanel.rows[slot].label, nullptr, FALSE);
    }
}

void showTabs(const JoystickState& state)
{
    const int shownPage = static_cast<int>(SendMessageA(editorPanel.tab, TCM_GETCURSEL, 0, 0));
    for (int page = 0; page < PAGE_COUNT; ++page) {
        // TCM_HIGHLIGHTITEM is sent only when a tab's state changes.
        const bool highlighted = tabHighlighted(state.buttonBits, page, shownPage);
        if (highlighted == liveView.tabHighlighted[page])
            continue;
        liveView.tabHighlighted[page] = highlighted;
        SendMessageA(editorPanel.tab, TCM_HIGHLIGHTITEM, page, MAKELPARAM(highlighted, 0));
    }
}

void refreshLiveView()
{
    const JoystickState state = liveState(followOutput().live);
    showSlots(state);
    showTabs(state);
}

void CALLBACK onLiveViewTimer(HWND, UINT, UINT_PTR, DWORD)
{
    refreshLiveView();
}

void stopLiveView()
{
    if (liveView.timer != 0)
        KillTimer(nullptr, liveView.timer);
    liveView.timer = 0;
    stopLiveReader();
}

}  // namespace

SlotShow shownSlot(SlotIndex slot)
{
    return liveView.shown[slot];
}

void attachLiveView()
{
    // Forgets what was shown, so the next tick repaints whatever differs from the defaults.
    liveView = LiveView{};
    paintLabelsLive();
}

void followWindowState(HWND window)
{
    const bool shown = IsWindowVisible(window) && !IsIconic(window);
    // Nothing is done when the timer already matches the window's state, so repeated position
    // changes cost nothing.
    if (shown == (liveView.timer != 0))
        return;
    if (!shown) {
        stopLiveView();
        return;
    }
    liveView.timer = SetTimer(nullptr, 0, LIVE_VIEW_PERIOD_MS, onLiveViewTimer);
    // Without a timer nothing would stop the view's reader when hidden.
    if (liveView.timer != 0)
        refreshLiveView();
}

void pauseLiveReading()
{
    stopLiveReader();
}

void endLiveView()
{
    stopLiveView();
}
