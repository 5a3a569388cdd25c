#pragma once
#include <windows.h>

#include <string>

#include "links/program_links.h"

// The main window looks at the foreground window on this timer, and opens
// the key code file linked to the program in front.
constexpr UINT_PTR LINK_WATCH_TIMER_ID = 402;
constexpr UINT LINK_WATCH_PERIOD_MS = 250;

// The last step of the window's creation: reads the links file beside the
// settings file and starts the timer.
void startLinkWatch(HWND window);
// WM_TIMER: one look at the foreground. A program with a link (or, without
// one, the default) whose file is not the open one gets it, opened as File >
// Open opens it but without a word; keys held at that moment are released
// first. Nothing happens for this program's own windows, the desktop, the
// taskbar or no foreground window, nor while one of this program's dialogs
// or boxes is open (its window is then disabled). Unsaved changes hold the
// switch back until they are saved or dropped, and a file that cannot be
// read is not opened; the title says so, and says when the program in
// front runs at a higher integrity level, which keeps the keys from it.
void onLinkWatchTick(HWND window);

// The links as last read: at the start, and again whenever the file's time
// or size changed or the dialog stored them.
const ProgramLinks& programLinks();
std::string linksFilePath();
// Stores the dialog's links: in use at once, and written to the file; false
// when the file could not be written.
bool storeProgramLinks(const ProgramLinks& links);

// What the title says about the links, before the connection state; empty
// when there is nothing to say.
std::string linkNotes();
