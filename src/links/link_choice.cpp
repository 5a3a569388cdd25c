/*
 * Decides whether the foreground program's linked key code file should be opened, and builds the
 * title notes for a choice not carried out and for input blocked by integrity level.
 */
#include "links/link_choice.h"

#include <cstdio>

#include "ui/main_window/title_text.h"

namespace {

bool canRead(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

}  // namespace

LinkChoice chooseKeyFile(const ProgramLinks& links, const Foreground& foreground, const std::string& openFile,
                         bool modified)
{
    if (foreground.kind != ForegroundKind::PROGRAM)
        return {};
    const ProgramLink* link = linkFor(links, foreground.program);
    // With no link, or with the linked file already open (compared as sameName compares), the
    // choice is STAY.
    if (!link || sameName(link->keyFile, openFile))
        return {};
    // Readability is tested before unsaved changes, so an unreadable file gives UNREADABLE even
    // while edits are pending.
    if (!canRead(link->keyFile))
        return {LinkAction::UNREADABLE, link->keyFile};
    return {modified ? LinkAction::HOLD_UNSAVED : LinkAction::SWITCH, link->keyFile};
}

std::string choiceNote(const LinkChoice& choice)
{
    switch (choice.action) {
    case LinkAction::HOLD_UNSAVED:
        return "(not switched: unsaved changes)";
    case LinkAction::UNREADABLE:
        return "(not switched: cannot read " + fileNameOf(choice.keyFile) + ")";
    default:
        return "";
    }
}

bool keysBlocked(std::optional<unsigned long> ownLevel, std::optional<unsigned long> foregroundLevel)
{
    // Both levels must be known and the foreground's strictly higher; equal levels block nothing.
    return ownLevel && foregroundLevel && *foregroundLevel > *ownLevel;
}

std::string blockedNote(const std::string& program)
{
    return "(keys blocked: " + program + " runs as administrator)";
}
