#pragma once
#include <optional>
#include <string>

#include "links/program_links.h"

// What holds the foreground: nothing (Windows has no foreground window for
// a moment between two windows), a window of this program, the desktop or
// the taskbar, or another program's window.
enum class ForegroundKind { NONE, OWN, SHELL, PROGRAM };

struct Foreground {
    ForegroundKind kind = ForegroundKind::NONE;
    std::string program;  // the executable's file name, for PROGRAM
};

enum class LinkAction {
    STAY,          // the open file is the one to use, or no link applies
    SWITCH,        // open keyFile
    HOLD_UNSAVED,  // keyFile is due, but the document has unsaved changes
    UNREADABLE,    // keyFile is due, but cannot be read
};

struct LinkChoice {
    LinkAction action = LinkAction::STAY;
    std::string keyFile;
};

// The key code file for the program in front: its link, or else the
// default. Only another program's window ever asks for one. A file that
// cannot be read is never due, unsaved changes or not.
LinkChoice chooseKeyFile(const ProgramLinks& links, const Foreground& foreground, const std::string& openFile,
                         bool modified);

// The title's word on a choice that was not carried out; empty for the
// others. "(not switched: unsaved changes)", "(not switched: cannot read
// <file name>)".
std::string choiceNote(const LinkChoice& choice);

// Windows drops input sent to a process at a higher integrity level than
// the sender's. Unknown levels block nothing.
bool keysBlocked(std::optional<unsigned long> ownLevel, std::optional<unsigned long> foregroundLevel);
// "(keys blocked: <program> runs as administrator)"
std::string blockedNote(const std::string& program);
