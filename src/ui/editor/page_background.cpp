/*
 * Paints each editor page with the tab control's themed body and keeps, per page, a pattern brush
 * of that painting so static controls on the page can draw matching backgrounds.
 * pageBackgroundBrush builds a page's brush on first use by rendering paintPageBackground into a
 * bitmap of the page's size. It rebuilds the brush when the page's client size has changed.
 * forgetPageBackground drops a page's brush so the next request renders it again.
 */
#include "ui/editor/page_background.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vsstyle.h>

#include <algorithm>
#include <vector>

#include "ui/editor/editor_panel.h"

namespace {

// The page's background as a pattern brush, the size of the page it was
// made for.
struct PageBrush {
    HWND page;
    HBRUSH brush;
    SIZE size;
};

// Holds at most one entry per page, because a stale entry is erased before a new one is inserted.
std::vector<PageBrush> pageBrushes;

SIZE clientSize(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

HBRUSH makePageBrush(HWND page, SIZE size)
{
    const HDC screen = GetDC(page);
    const HDC memory = CreateCompatibleDC(screen);
    // A page with no area still gets a 1x1 bitmap, since a zero-sized one cannot be created.
    const HBITMAP picture = CreateCompatibleBitmap(screen, std::max<LONG>(size.cx, 1), std::max<LONG>(size.cy, 1));
    const HGDIOBJ previous = SelectObject(memory, picture);
    paintPageBackground(page, memory);
    SelectObject(memory, previous);
    const HBRUSH brush = CreatePatternBrush(picture);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(page, screen);
    return brush;
}

}  // namespace

void paintPageBackground(HWND page, HDC dc)
{
    RECT client{};
    GetClientRect(page, &client);
    const HTHEME theme = OpenThemeData(editorPanel.tab, L"TAB");
    if (theme == nullptr) {
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    RECT body{};
    GetWindowRect(editorPanel.tab, &body);
    // FALSE turns the tab control's window rectangle, in screen coordinates, into its display
    // area. Mapping that area into the page then lines the drawn body up with the tab's display
    // area, wherever the page sits.
    SendMessageA(editorPanel.tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&body));
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&body), 2);
    DrawThemeBackground(theme, dc, TABP_BODY, 0, &body, &client);
    CloseThemeData(theme);
}

HBRUSH pageBackgroundBrush(HWND page, HDC dc, HWND control)
{
    const SIZE size = clientSize(page);
    auto made = std::find_if(pageBrushes.begin(), pageBrushes.end(), [&](const PageBrush& b) { return b.page == page; });
    if (made != pageBrushes.end() && (made->size.cx != size.cx || made->size.cy != size.cy)) {
        forgetPageBackground(page);
        made = pageBrushes.end();
    }
    if (made == pageBrushes.end())
        made = pageBrushes.insert(pageBrushes.end(), {page, makePageBrush(page, size), size});
    // The pattern starts at the page's corner, wherever the control lies.
    POINT corner{0, 0};
    // For a control at (20, 30) in the page, the corner maps to (-20, -30), so the brush pattern
    // starts at the page's origin.
    MapWindowPoints(page, control, &corner, 1);
    SetBrushOrgEx(dc, corner.x, corner.y, nullptr);
    SetBkMode(dc, TRANSPARENT);
    return made->brush;
}

void forgetPageBackground(HWND page)
{
    const auto made =
        std::find_if(pageBrushes.begin(), pageBrushes.end(), [&](const PageBrush& b) { return b.page == page; });
    if (made == pageBrushes.end())
        return;
    DeleteObject(made->brush);
    pageBrushes.erase(made);
}
