/*
 * Implements the ForegroundApi seam over the real Windows calls, plus helpers that go through
 * whichever implementation is active. activeForegroundApi returns the object set by
 * useForegroundApi, or a function-local SystemForegroundApi when none is set. programsWithWindows
 * enumerates top-level windows through it and skips invisible, owned, own-process and shell
 * windows. It returns the executable names sorted, with duplicates removed.
 */
#include "ui/links/foreground_api.h"

#include <algorithm>
#include <cstring>

namespace {

// Granted for a process at any integrity level, an elevated one included.
HANDLE openForQuery(DWORD processId)
{
    return OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
}

std::string utf8FromWide(const std::wstring& text)
{
    const int size = static_cast<int>(text.size());
    // The first call only measures the result; an empty string gives length 0 and an empty result.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<size_t>(std::max(length, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, converted.data(), length, nullptr, nullptr);
    return converted;
}

class SystemForegroundApi final : public ForegroundApi {
public:
    HWND foregroundWindow() override { return GetForegroundWindow(); }

    DWORD processOf(HWND window) override
    {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        return processId;
    }

    // The wide form, since the 8-bit one follows the system's code page
    // where the manifest's UTF-8 is not honoured.
    std::string programName(DWORD processId) override
    {
        const HANDLE process = openForQuery(processId);
        if (process == nullptr)
            return "";
        // The buffer leaves room for very long paths. size goes in as a character count and comes
        // back as the count written without the terminator, so resize trims the buffer to the
        // name.
        std::wstring path(MAX_PATH * 128, L'\0');
        DWORD size = static_cast<DWORD>(path.size());
        const BOOL found = QueryFullProcessImageNameW(process, 0, path.data(), &size);
        CloseHandle(process);
        if (!found)
            return "";
        path.resize(size);
        // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path
        // is kept.
        return utf8FromWide(path.substr(path.find_last_of(L"\\/") + 1));
    }

    std::optional<DWORD> integrityLevel(DWORD processId) override
    {
        const HANDLE process = openForQuery(processId);
        if (process == nullptr)
            return std::nullopt;
        HANDLE token = nullptr;
        const BOOL opened = OpenProcessToken(process, TOKEN_QUERY, &token);
        CloseHandle(process);
        if (!opened)
            return std::nullopt;
        // Sized for the label plus the largest SID, so the variable-length SID fits in the same
        // buffer that the label's pointer refers into.
        union {
            TOKEN_MANDATORY_LABEL label;
            BYTE bytes[sizeof(TOKEN_MANDATORY_LABEL) + SECURITY_MAX_SID_SIZE];
        } buffer{};
        DWORD size = 0;
        const BOOL read = GetTokenInformation(token, TokenIntegrityLevel, &buffer, sizeof buffer, &size);
        CloseHandle(token);
        if (!read)
            return std::nullopt;
        const PSID sid = buffer.label.Label.Sid;
        if (!IsValidSid(sid) || *GetSidSubAuthorityCount(sid) == 0)
            return std::nullopt;
        // The integrity RID is the SID's last subauthority; a SID with none was rejected above, so
        // count - 1 cannot wrap.
        return *GetSidSubAuthority(sid, *GetSidSubAuthorityCount(sid) - 1);
    }
};

ForegroundApi* apiInUse = nullptr;

BOOL CALLBACK addProgramOfWindow(HWND window, LPARAM context)
{
    // The vector comes from programsWithWindows through the LPARAM. Returning TRUE on every path
    // keeps the enumeration going over all windows.
    auto& programs = *reinterpret_cast<std::vector<std::string>*>(context);
    ForegroundApi& api = activeForegroundApi();
    const DWORD processId = api.processOf(window);
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != nullptr || processId == GetCurrentProcessId() ||
        isShellWindow(window))
        return TRUE;
    const std::string program = api.programName(processId);
    if (!program.empty())
        programs.push_back(program);
    return TRUE;
}

}  // namespace

ForegroundApi& activeForegroundApi()
{
    static SystemForegroundApi system;
    return apiInUse ? *apiInUse : system;
}

void useForegroundApi(ForegroundApi* api)
{
    apiInUse = api;
}

bool isShellWindow(HWND window)
{
    // Without a shell, GetShellWindow gives none, which no window is.
    const HWND root = window == GetDesktopWindow() ? window : GetAncestor(window, GA_ROOT);
    if (root == GetDesktopWindow() || (root != nullptr && root == GetShellWindow()))
        return true;
    char name[32] = {};
    GetClassNameA(root, name, sizeof name);
    for (const char* shell : {"Progman", "WorkerW", "Shell_TrayWnd", "Shell_SecondaryTrayWnd"}) {
        if (std::strcmp(name, shell) == 0)
            return true;
    }
    return false;
}

std::vector<std::string> programsWithWindows()
{
    std::vector<std::string> programs;
    EnumWindows(addProgramOfWindow, reinterpret_cast<LPARAM>(&programs));
    // Sorting first makes equal names adjacent, so unique leaves each program once.
    std::sort(programs.begin(), programs.end());
    programs.erase(std::unique(programs.begin(), programs.end()), programs.end());
    return programs;
}
