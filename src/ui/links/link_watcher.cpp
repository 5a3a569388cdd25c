#include "ui/links/link_watcher.h"

#include <tuple>

#include "documents/document_state.h"
#include "documents/settings.h"
#include "links/link_choice.h"
#include "ui/links/foreground_api.h"
#include "ui/main_window/file_commands.h"
#include "ui/main_window/output_control.h"
#include "ui/main_window/window_title.h"

namespace {

// Enough to see that the file was changed: its time and size, or its absence.
struct FileStamp {
    bool present = false;
    unsigned long long written = 0;
    unsigned long long size = 0;

    bool operator==(const FileStamp& other) const
    {
        return std::tie(present, written, size) == std::tie(other.present, other.written, other.size);
    }
};

struct WatchState {
    ProgramLinks links;
    FileStamp stamp;
    LinkChoice unmet;  // a choice that could not be carried out, for the title
    std::string blocked;
};

WatchState watch;

FileStamp stampOf(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return {};
    const auto join = [](DWORD high, DWORD low) { return static_cast<unsigned long long>(high) << 32 | low; };
    return {true, join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime),
            join(data.nFileSizeHigh, data.nFileSizeLow)};
}

// A file that has gone leaves the links as they were; one that cannot be
// read now (held by an editor) too, and is tried again at the next look.
void readLinksIfChanged()
{
    const std::string path = linksFilePath();
    const FileStamp stamp = stampOf(path);
    if (stamp == watch.stamp)
        return;
    std::optional<ProgramLinks> links = stamp.present ? readLinksFile(path) : std::nullopt;
    if (stamp.present && !links)
        return;
    watch.stamp = stamp;
    if (links)
        watch.links = std::move(*links);
}

Foreground lookAt(ForegroundApi& api, HWND window, DWORD processId)
{
    if (processId == GetCurrentProcessId())
        return {ForegroundKind::OWN, ""};
    if (isShellWindow(window))
        return {ForegroundKind::SHELL, ""};
    std::string program = api.programName(processId);
    if (program.empty())
        return {};
    return {ForegroundKind::PROGRAM, std::move(program)};
}

// Output goes on through the switch, the device open, so no press is lost:
// its next cycle lets go of every key the old table pressed, and a button
// still held presses its new key.
bool switchToKeyFile(HWND window, const std::string& path)
{
    if (!loadDocumentFile(window, path))
        return false;
    emulationWorker().renewKeys();
    return true;
}

LinkChoice carryOut(HWND window, LinkChoice choice)
{
    if (choice.action != LinkAction::SWITCH)
        return choice;
    if (!switchToKeyFile(window, choice.keyFile))
        choice.action = LinkAction::UNREADABLE;
    else
        choice = {};
    return choice;
}

void showNotes(HWND window, const LinkChoice& unmet, const std::string& blocked)
{
    const std::string before = linkNotes();
    watch.unmet = unmet;
    watch.blocked = blocked;
    if (linkNotes() != before)
        updateTitle(window);
}

}  // namespace

std::string linksFilePath()
{
    return pathBeside(programSettings.settingsPath, LINKS_FILE_NAME);
}

const ProgramLinks& programLinks()
{
    return watch.links;
}

void startLinkWatch(HWND window)
{
    watch = WatchState{};
    readLinksIfChanged();
    SetTimer(window, LINK_WATCH_TIMER_ID, LINK_WATCH_PERIOD_MS, nullptr);
}

bool storeProgramLinks(const ProgramLinks& links)
{
    watch.links = links;
    const bool written = writeLinksFile(linksFilePath(), links);
    watch.stamp = stampOf(linksFilePath());
    return written;
}

void onLinkWatchTick(HWND window)
{
    readLinksIfChanged();
    ForegroundApi& api = activeForegroundApi();
    const HWND front = api.foregroundWindow();
    if (front == nullptr)
        return;
    const DWORD processId = api.processOf(front);
    const Foreground foreground = lookAt(api, front, processId);
    const bool blocked = foreground.kind == ForegroundKind::PROGRAM &&
                         keysBlocked(api.integrityLevel(GetCurrentProcessId()), api.integrityLevel(processId));
    LinkChoice unmet = watch.unmet;
    if (foreground.kind == ForegroundKind::PROGRAM && IsWindowEnabled(window)) {
        const LinkChoice choice =
            chooseKeyFile(watch.links, foreground, documentState.filePath, documentState.modified);
        unmet = carryOut(window, choice);
    } else if (unmet.action == LinkAction::HOLD_UNSAVED && !documentState.modified) {
        // Saved or dropped: the switch waits for the program to come back.
        unmet = {};
    }
    showNotes(window, unmet, blocked ? blockedNote(foreground.program) : "");
}

std::string linkNotes()
{
    const std::string note = choiceNote(watch.unmet);
    if (note.empty() || watch.blocked.empty())
        return note + watch.blocked;
    return note + " " + watch.blocked;
}
