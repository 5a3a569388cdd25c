#pragma once
#include <windows.h>

// A page's background is the tab control's body: the theme's tab body, lined
// up with the tab's display area, or the face colour without a theme. The
// page paints it, and its static texts and check boxes draw their
// backgrounds from it, so that the page and its rows read as one surface.

void paintPageBackground(HWND page, HDC dc);
// WM_CTLCOLORSTATIC: a brush of the page's background, lined up with the
// control, and a transparent text background.
HBRUSH pageBackgroundBrush(HWND page, HDC dc, HWND control);
// The brush is made again after the theme or the page's size changed.
void forgetPageBackground(HWND page);
