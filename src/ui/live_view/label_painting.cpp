/*
 * Replaces the window procedure of the editor's slot labels and steps label, so each label paints
 * itself. It draws the page's background as WM_CTLCOLORSTATIC gives it, then the live view's
 * highlight or bar for its slot, then its text on one line. When the text would reach past the
 * part of the label its page shows, the font is shrunk. The shrunk font is kept per label in a map
 * keyed by the window and is made again only after the label's font changes. WM_SETFONT and
 * WM_NCDESTROY drop a label's entry and delete its shrunk font.
 */
#include "ui/live_view/label_painting.h"

#include <cstdlib>
#include <map>

#include "ui/editor/editor_panel.h"
#include "ui/live_view/live_view.h"
#include "ui/main_window/dpi_scale.h"
#include "ui/main_window/main_window_state.h"

namespace {

// The floor for the shrunk font, in points; fitFont turns it into pixels with scaleToDpi at uiDpi
// over 72 points per inch.
constexpr int SMALLEST_POINTS = 7;
constexpr int POINTS_PER_INCH = 72;
// The share of the highlight colour in a bar, the rest the window colour:
// light enough for the text over it to stay readable.
constexpr int BAR_HIGHLIGHT_PERCENT = 40;

// A label's font shrunk to fit its text, made for the font the label was
// given; none while the given font fits.
struct FittedFont {
    // The label's font when the entry was made; fittedFont compares it with WM_GETFONT's answer to
    // tell whether the entry still holds. Only shrunk is owned here and deleted by dropFittedFont,
    // since the given font belongs to whoever set it.
    HFONT given = nullptr;
    HFONT shrunk = nullptr;
    int baselineShift = 0;  // moves the smaller text down onto the given font's baseline
};

// Where every message that labelProc does not end goes on to; the last paintLive call sets it.
WNDPROC previousLabelProc = nullptr;
std::map<HWND, FittedFont> fittedFonts;

// Nothing happens for a label without an entry, so WM_SETFONT before the first paint is harmless.
void dropFittedFont(HWND label)
{
    const auto fitted = fittedFonts.find(label);
    if (fitted == fittedFonts.end())
        return;
    if (fitted->second.shrunk != nullptr)
        DeleteObject(fitted->second.shrunk);
    fittedFonts.erase(fitted);
}

// The width of the label that its page shows: a label may reach past the
// page's edge.
int visibleWidth(HWND label)
{
    RECT box{};
    RECT page{};
    GetWindowRect(label, &box);
    // Screen to parent client coordinates, the RECT read as its two corner POINTs, so both
    // rectangles share one space.
    MapWindowPoints(nullptr, GetParent(label), reinterpret_cast<POINT*>(&box), 2);
    GetClientRect(GetParent(label), &page);
    RECT shown{};
    // With no overlap the result is empty and the width 0. Example: a label from x=300 to 420 on a
    // page 400 wide gives 100.
    IntersectRect(&shown, &box, &page);
    return shown.right - shown.left;
}

int textWidth(HDC dc, HFONT font, const char* text, int length)
{
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text, length, &size);
    SelectObject(dc, previous);
    return size.cx;
}

int ascentOf(HDC dc, HFONT font)
{
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, previous);
    return metrics.tmAscent;
}

// With no font, an unreadable one, or lfHeight 0 (the default height), no shrunk font is made and
// the given font is drawn. sign keeps the meaning of lfHeight: negative asks for character height,
// positive for cell height.
FittedFont fitFont(HWND label, HDC dc, HFONT given, const char* text, int length)
{
    FittedFont fitted;
    fitted.given = given;
    LOGFONTA font{};
    if (given == nullptr || GetObjectA(given, sizeof font, &font) == 0 || font.lfHeight == 0)
        return fitted;
    const int sign = font.lfHeight < 0 ? -1 : 1;
    const int fullHeight = std::abs(font.lfHeight);
    // The full height is measured with the given font itself; each smaller height tried costs a
    // trial font that is created and deleted at once.
    const auto widthAt = [&](int height) {
        if (height == fullHeight)
            return textWidth(dc, given, text, length);
        font.lfHeight = sign * height;
        const HFONT trial = CreateFontIndirectA(&font);
        const int width = textWidth(dc, trial, text, length);
        DeleteObject(trial);
        return width;
    };
    const int height = fittingFontHeight(fullHeight, scaleToDpi(SMALLEST_POINTS, uiDpi, POINTS_PER_INCH),
                                         visibleWidth(label), widthAt);
    if (height == fullHeight)
        return fitted;
    font.lfHeight = sign * height;
    fitted.shrunk = CreateFontIndirectA(&font);
    // Example: given ascent 13, shrunk ascent 11, so the text is drawn 2 px lower and its baseline
    // meets that of labels in the given font.
    fitted.baselineShift = ascentOf(dc, given) - ascentOf(dc, fitted.shrunk);
    return fitted;
}

// The returned reference lives in the map until the label's entry is erased; paintLabel uses it
// within the same paint.
const FittedFont& fittedFont(HWND label, HDC dc, const char* text, int length)
{
    const HFONT given = reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0));
    const auto known = fittedFonts.find(label);
    if (known != fittedFonts.end() && known->second.given == given)
        return known->second;
    dropFittedFont(label);
    return fittedFonts[label] = fitFont(label, dc, given, text, length);
}

// A linear search of the rows; the steps label matches none and gets the default SlotShow, so it
// is drawn with background and text only.
SlotShow showOf(HWND label)
{
    for (SlotIndex slot = 0; slot < SLOT_COUNT; ++slot)
        if (editorPanel.rows[slot].label == label)
            return shownSlot(slot);
    return {};
}

COLORREF barColour()
{
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // Example: highlight red 0 and window red 255 give (0*40 + 255*60)/100 = 153.
    const auto mix = [](int a, int b) { return (a * BAR_HIGHLIGHT_PERCENT + b * (100 - BAR_HIGHLIGHT_PERCENT)) / 100; };
    return RGB(mix(GetRValue(highlight), GetRValue(window)), mix(GetGValue(highlight), GetGValue(window)),
               mix(GetBValue(highlight), GetBValue(window)));
}

// The background as the static control draws it, from its page; then the
// live view's highlight or bar; then the text on one line.
void paintLabel(HWND label, HDC dc)
{
    RECT box{};
    GetClientRect(label, &box);
    // The parent's answer is the brush the static control would paint with; when it gives none,
    // the button face brush is used.
    const HBRUSH background = reinterpret_cast<HBRUSH>(
        SendMessageA(GetParent(label), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)));
    FillRect(dc, &box, background != nullptr ? background : GetSysColorBrush(COLOR_BTNFACE));

    const SlotShow show = showOf(label);
    COLORREF textColour = GetSysColor(COLOR_WINDOWTEXT);
    // A lit label is filled whole with the highlight colour over the background. A bar starts at
    // the left edge and covers barWidth pixels of the label's width.
    if (show.lit) {
        FillRect(dc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
        textColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (show.barSteps > 0) {
        RECT bar = box;
        bar.right = bar.left + barWidth(show, box.right - box.left);
        const HBRUSH brush = CreateSolidBrush(barColour());
        FillRect(dc, &bar, brush);
        DeleteObject(brush);
    }

    // GetWindowTextA cuts text longer than 127 characters.
    char text[128] = {};
    const int length = GetWindowTextA(label, text, sizeof text);
    const FittedFont& font = fittedFont(label, dc, text, length);
    const HGDIOBJ previousFont = SelectObject(dc, font.shrunk != nullptr ? font.shrunk : font.given);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColour);
    // Only SS_RIGHT is drawn right-aligned; any other alignment is drawn from the left. Without
    // DT_VCENTER the line sits at the top, so the baseline shift moves it down.
    const bool right = (GetWindowLongPtrA(label, GWL_STYLE) & SS_TYPEMASK) == SS_RIGHT;
    RECT line = box;
    line.top += font.baselineShift;
    DrawTextA(dc, text, length, &line, DT_SINGLELINE | DT_EXPANDTABS | (right ? DT_RIGHT : DT_LEFT));
    SelectObject(dc, previousFont);
}

// WM_PRINTCLIENT paints into the DC it is handed. WM_SETFONT and WM_NCDESTROY drop the fitted font
// and still go on, so the control records its font or is destroyed as usual.
LRESULT CALLBACK labelProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(label, &paint);
        paintLabel(label, dc);
        EndPaint(label, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        paintLabel(label, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1;  // painted whole in WM_PAINT
    case WM_SETFONT:
    case WM_NCDESTROY:
        dropFittedFont(label);
        break;
    default:
        break;
    }
    return CallWindowProcA(previousLabelProc, label, message, wParam, lParam);
}

void paintLive(HWND label)
{
    // Every static text has the same class procedure, so one copy serves all.
    previousLabelProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(labelProc)));
}

}  // namespace

// Runs once over the labels: a second call would store labelProc as its own previous procedure.
void paintLabelsLive()
{
    for (const SlotRow& row : editorPanel.rows)
        paintLive(row.label);
    paintLive(editorPanel.stepsLabel);
}
