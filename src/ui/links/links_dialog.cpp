/*
 * Runs the modal links dialog from an in-memory template that holds no controls. On WM_INITDIALOG
 * it creates every control in CONTROLS at the UI DPI, centres the dialog on its owner and copies
 * the current links into editedLinks. Commands edit that copy and redraw the list through
 * showLinks, and selecting a row fills the program and key file fields. Only OK hands editedLinks
 * to storeProgramLinks; Cancel drops the edits.
 */
#include "ui/links/links_dialog.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "documents/document_state.h"
#include "links/program_links.h"
#include "ui/links/foreground_api.h"
#include "ui/links/link_watcher.h"
#include "ui/main_window/dpi_scale.h"
#include "ui/main_window/file_commands.h"
#include "ui/main_window/main_window_state.h"
#include "ui/main_window/prompts.h"
#include "ui/main_window/title_text.h"

namespace {

constexpr DWORD LABEL_STYLE = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr DWORD FIELD_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD BUTTON_STYLE = FIELD_STYLE | BS_PUSHBUTTON;
constexpr DWORD LIST_STYLE = FIELD_STYLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
constexpr DWORD PROGRAM_STYLE = FIELD_STYLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
constexpr int CLIENT_WIDTH = 520;
constexpr int CLIENT_HEIGHT = 282;
constexpr int PROGRAM_COLUMN_WIDTH = 140;
constexpr int KEY_FILE_COLUMN_WIDTH = 340;
// Description and pattern pairs are separated by zeros; the literal's own terminator adds the
// second zero that ends the list.
constexpr char PROGRAM_FILTER[] = "Programs (*.exe)\0*.exe\0All Files (*.*)\0*.*\0";

struct ControlSpec {
    const char* className;
    const char* text;
    DWORD style;
    Placement at;  // at 96 DPI
    // Zero for the labels, which are never looked up by ID.
    int id;
    DWORD exStyle;
};

// In tab order; each label's mnemonic leads to the control after it.
const ControlSpec CONTROLS[] = {
    {"STATIC", "&Links:", LABEL_STYLE, {10, 8, 200, 16}, 0, 0},
    {WC_LISTVIEWA, "", LIST_STYLE, {10, 26, 500, 140}, LINKS_LIST, WS_EX_CLIENTEDGE},
    {"STATIC", "&Program:", LABEL_STYLE, {10, 181, 70, 16}, 0, 0},
    {"COMBOBOX", "", PROGRAM_STYLE, {85, 177, 320, 200}, LINKS_PROGRAM, 0},
    {"BUTTON", "&Browse...", BUTTON_STYLE, {415, 176, 95, 24}, LINKS_BROWSE_PROGRAM, 0},
    {"STATIC", "&Key file:", LABEL_STYLE, {10, 213, 70, 16}, 0, 0},
    {"EDIT", "", FIELD_STYLE | ES_AUTOHSCROLL, {85, 209, 320, 22}, LINKS_KEY_FILE, WS_EX_CLIENTEDGE},
    {"BUTTON", "C&hoose...", BUTTON_STYLE, {415, 208, 95, 24}, LINKS_CHOOSE_KEY_FILE, 0},
    {"BUTTON", "&Set Link", BUTTON_STYLE, {10, 246, 95, 26}, LINKS_SET, 0},
    {"BUTTON", "&Remove", BUTTON_STYLE, {110, 246, 95, 26}, LINKS_REMOVE, 0},
    {"BUTTON", "Set as &Default", BUTTON_STYLE, {210, 246, 110, 26}, LINKS_SET_DEFAULT, 0},
    {"BUTTON", "OK", FIELD_STYLE | BS_DEFPUSHBUTTON, {345, 246, 80, 26}, IDOK, 0},
    {"BUTTON", "Cancel", BUTTON_STYLE, {430, 246, 80, 26}, IDCANCEL, 0},
};

// The links as the dialog shows them, stored only by OK.
ProgramLinks editedLinks;

// The template holds no control: they are made at the window's DPI when
// the dialog starts, as the main window's are.
struct alignas(4) DialogTemplate {
    // The header's cdit stays 0 and no DS_SETFONT is set, so the template is just the header, the
    // menu word, the class word and the title.
    DLGTEMPLATE header;
    WORD menu;
    WORD windowClass;
    // One WCHAR for each character of the title, plus one for its terminating zero.
    WCHAR title[std::char_traits<char>::length(LINKS_DIALOG_TITLE) + 1];
};

DialogTemplate dialogTemplate()
{
    DialogTemplate result{};
    result.header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // Each char of the title is widened to a WCHAR; std::size(title) includes the terminating
    // zero, so it is copied too.
    std::copy(LINKS_DIALOG_TITLE, LINKS_DIALOG_TITLE + std::size(result.title), result.title);
    return result;
}

std::string fieldText(HWND dialog, int id)
{
    // Allocates one more than the length for the terminator; the resize then keeps only the
    // characters actually copied.
    std::string text(GetWindowTextLengthA(GetDlgItem(dialog, id)) + 1, '\0');
    text.resize(GetDlgItemTextA(dialog, id, text.data(), static_cast<int>(text.size())));
    return text;
}

int selectedLink(HWND dialog)
{
    // Starting from -1 searches from the first row; -1 comes back when no row is selected.
    return static_cast<int>(SendDlgItemMessageA(dialog, LINKS_LIST, LVM_GETNEXTITEM, -1, LVNI_SELECTED));
}

void addColumn(HWND list, int index, const char* heading, int width)
{
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<char*>(heading);
    column.cx = scaleToDpi(width, uiDpi);
    SendMessageA(list, LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&column));
}

void showLinks(HWND dialog, int selected)
{
    const HWND list = GetDlgItem(dialog, LINKS_LIST);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    for (size_t index = 0; index < editedLinks.size(); ++index) {
        const ProgramLink& link = editedLinks[index];
        // The default link is listed as "* (default)" rather than under its stored program name.
        const std::string program = link.program == DEFAULT_PROGRAM ? "* (default)" : link.program;
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(index);
        item.pszText = const_cast<char*>(program.c_str());
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        // Reuses the same item struct with sub-item 1 to set the key file column of the row just
        // inserted.
        item.iSubItem = 1;
        item.pszText = const_cast<char*>(link.keyFile.c_str());
        SendMessageA(list, LVM_SETITEMTEXTA, index, reinterpret_cast<LPARAM>(&item));
    }
    LVITEMA state{};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    // Selects and focuses the given row and scrolls it into view, so the row just set, or the one
    // next to a removed row, stays in sight.
    SendMessageA(list, LVM_SETITEMSTATE, selected, reinterpret_cast<LPARAM>(&state));
    SendMessageA(list, LVM_ENSUREVISIBLE, selected, FALSE);
}

// A file picked in the system's open dialog; empty when none was.
std::string pickFile(HWND dialog, const char* filter, const char* defaultExtension)
{
    char path[MAX_PATH_LENGTH + 1] = {};
    OPENFILENAMEA record{};
    record.lStructSize = sizeof record;
    record.hwndOwner = dialog;
    record.lpstrFilter = filter;
    record.lpstrFile = path;
    // sizeof path counts characters here, because path is a char array.
    record.nMaxFile = sizeof path;
    record.lpstrDefExt = defaultExtension;
    // OFN_NOCHANGEDIR leaves the process's current directory where it was after browsing.
    record.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    return activePrompts().getOpenFileName(record) ? path : "";
}

void pickIntoField(HWND dialog, int id, const std::string& text)
{
    // Cancelling the open dialog yields an empty string, which leaves the field unchanged.
    if (!text.empty())
        SetDlgItemTextA(dialog, id, text.c_str());
}

void setLinkOf(HWND dialog, const std::string& program)
{
    const std::optional<ProgramLink> link = makeLink(program, fieldText(dialog, LINKS_KEY_FILE));
    if (!link) {
        activePrompts().messageBox(dialog, "Name a program (its .exe file) and the full path of a key code file.",
                                   LINKS_DIALOG_TITLE, MB_OK);
        return;
    }
    setLink(editedLinks, *link);
    // Subtracting data() from findLink's result turns the found link into the row index to select.
    showLinks(dialog, static_cast<int>(findLink(editedLinks, link->program) - editedLinks.data()));
}

void removeSelectedLink(HWND dialog)
{
    const int selected = selectedLink(dialog);
    if (selected < 0)
        return;
    editedLinks.erase(editedLinks.begin() + selected);
    // Removing row 2 of three leaves two links and selects min(2, 1) = 1, the new last row.
    // Removing a middle row selects the row that moved into its place.
    showLinks(dialog, std::min(selected, static_cast<int>(editedLinks.size()) - 1));
}

void storeAndClose(HWND dialog)
{
    // The dialog closes even when the write fails, because storeProgramLinks has already put the
    // links in use.
    if (!storeProgramLinks(editedLinks)) {
        const std::string text = "Could not save " + linksFilePath() + ".";
        activePrompts().messageBox(dialog, text.c_str(), LINKS_DIALOG_TITLE, MB_OK);
    }
    EndDialog(dialog, IDOK);
}

void onLinkPicked(HWND dialog, const NMLISTVIEW& change)
{
    // LVN_ITEMCHANGED also reports focus changes and deselection; only a row that newly becomes
    // selected fills the fields.
    const bool nowSelected = (change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED);
    if (!nowSelected || change.iItem < 0 || change.iItem >= static_cast<int>(editedLinks.size()))
        return;
    SetDlgItemTextA(dialog, LINKS_PROGRAM, editedLinks[change.iItem].program.c_str());
    SetDlgItemTextA(dialog, LINKS_KEY_FILE, editedLinks[change.iItem].keyFile.c_str());
}

void onCommand(HWND dialog, int id)
{
    switch (id) {
    case LINKS_BROWSE_PROGRAM:
        // The program field takes only the file name of the picked executable, not its folder.
        pickIntoField(dialog, LINKS_PROGRAM, fileNameOf(pickFile(dialog, PROGRAM_FILTER, "exe")));
        break;
    case LINKS_CHOOSE_KEY_FILE:
        pickIntoField(dialog, LINKS_KEY_FILE, pickFile(dialog, KeyFileFilter, "qvxkeys"));
        break;
    case LINKS_SET:
        setLinkOf(dialog, fieldText(dialog, LINKS_PROGRAM));
        break;
    case LINKS_SET_DEFAULT:
        setLinkOf(dialog, DEFAULT_PROGRAM);
        break;
    case LINKS_REMOVE:
        removeSelectedLink(dialog);
        break;
    case IDOK:
        storeAndClose(dialog);
        break;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        break;
    default:
        break;
    }
}

void createControls(HWND dialog)
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
    for (const ControlSpec& spec : CONTROLS) {
        // Placements are given at 96 DPI and scaled to uiDpi, since the template supplies no
        // controls.
        const Placement at = scaleToDpi(spec.at, uiDpi);
        const HWND control =
            CreateWindowExA(spec.exStyle, spec.className, spec.text, spec.style, at.x, at.y, at.width, at.height,
                            dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), instance, nullptr);
        // FALSE skips the redraw, as the dialog is not shown yet.
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(uiFont), FALSE);
    }
    const HWND list = GetDlgItem(dialog, LINKS_LIST);
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    addColumn(list, 0, "Program", PROGRAM_COLUMN_WIDTH);
    addColumn(list, 1, "Key file", KEY_FILE_COLUMN_WIDTH);
}

// Centred over the main window, at its DPI.
void placeDialog(HWND dialog)
{
    RECT frame{0, 0, scaleToDpi(CLIENT_WIDTH, uiDpi), scaleToDpi(CLIENT_HEIGHT, uiDpi)};
    // Grows the client size to the full window size for the dialog's own style and extended style.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
    RECT owner{};
    GetWindowRect(GetWindow(dialog, GW_OWNER), &owner);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // For an owner spanning x from 100 to 900 and a 560-wide dialog, x = (100 + 900 - 560) / 2 =
    // 220.
    SetWindowPos(dialog, nullptr, (owner.left + owner.right - width) / 2, (owner.top + owner.bottom - height) / 2,
                 width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void startDialog(HWND dialog)
{
    createControls(dialog);
    placeDialog(dialog);
    editedLinks = programLinks();
    showLinks(dialog, 0);
    for (const std::string& program : programsWithWindows())
        SendDlgItemMessageA(dialog, LINKS_PROGRAM, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(program.c_str()));
    // The combo box offers the programs that have open windows, but its text starts empty.
    SetDlgItemTextA(dialog, LINKS_PROGRAM, "");
    // The key file field starts with the path of the open document.
    SetDlgItemTextA(dialog, LINKS_KEY_FILE, documentState.filePath.c_str());
    SetFocus(GetDlgItem(dialog, LINKS_PROGRAM));
}

INT_PTR CALLBACK linksDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        startDialog(dialog);
        // Returning FALSE keeps the dialog manager from moving the focus that startDialog set.
        return FALSE;  // the focus is set
    case WM_COMMAND:
        onCommand(dialog, LOWORD(wParam));
        return TRUE;
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (header.idFrom == LINKS_LIST && header.code == LVN_ITEMCHANGED)
            onLinkPicked(dialog, *reinterpret_cast<const NMLISTVIEW*>(lParam));
        return FALSE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

void showLinksDialog(HWND owner)
{
    const DialogTemplate layout = dialogTemplate();
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE));
    // The template lives on the stack, which is enough because DialogBoxIndirectParamA returns
    // only after EndDialog.
    DialogBoxIndirectParamA(instance, &layout.header, owner, linksDialogProc, 0);
}
