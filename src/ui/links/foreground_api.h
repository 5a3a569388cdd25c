#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// What the program asks Windows about the window in front and the programs
// behind windows, behind one seam so that in-process tests can put any
// program, at any integrity level, in front. The default is the real calls.
class ForegroundApi {
public:
    virtual ~ForegroundApi() = default;
    virtual HWND foregroundWindow() = 0;
    virtual DWORD processOf(HWND window) = 0;
    // The file name of the process's executable, in UTF-8; empty when the
    // process cannot be opened.
    virtual std::string programName(DWORD processId) = 0;
    // The integrity level of the process's token (a SECURITY_MANDATORY_*_RID);
    // none when it cannot be read.
    virtual std::optional<DWORD> integrityLevel(DWORD processId) = 0;
};

ForegroundApi& activeForegroundApi();
// nullptr restores the real calls. The caller keeps the object alive while
// it is in use.
void useForegroundApi(ForegroundApi* api);

// The desktop or the taskbar, or a window of theirs.
bool isShellWindow(HWND window);
// The programs of the visible top-level windows open now, this program and
// the shell left out: sorted, each once.
std::vector<std::string> programsWithWindows();
