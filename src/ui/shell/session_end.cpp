#include "ui/shell/session_end.h"

#include "documents/document_state.h"
#include "ui/main_window/file_commands.h"
#include "ui/shell/tray_icon.h"

LRESULT onQueryEndSession(HWND window)
{
    // Also a reason left by an ending that was called off, which Windows
    // need not end with WM_ENDSESSION.
    if (!documentState.modified) {
        ShutdownBlockReasonDestroy(window);
        return TRUE;
    }
    ShutdownBlockReasonCreate(window, L"Unsaved key file changes");
    // A dialog of the window is open: a question on top of it would enable
    // the window under the dialog when it closes. The user finishes there.
    if (!IsWindowEnabled(window))
        return FALSE;
    bringToFront(window);
    if (!mayDropChanges(window, "Close without saving?"))
        return FALSE;
    ShutdownBlockReasonDestroy(window);
    return TRUE;
}

// Destroyed rather than left to be ended: the Restart Manager of an
// installer ends a session for this program alone and expects it to close.
void onEndSession(HWND window, bool ending)
{
    ShutdownBlockReasonDestroy(window);
    if (ending)
        DestroyWindow(window);
}
