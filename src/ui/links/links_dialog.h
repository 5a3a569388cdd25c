#pragma once
#include <windows.h>

constexpr const char* LINKS_DIALOG_TITLE = "Program Links";

// The dialog's controls.
enum LinksDialogControl {
    LINKS_LIST = 1001,  // the links: program, key file
    LINKS_PROGRAM,      // the program's file name; its list holds the programs with windows open now
    LINKS_BROWSE_PROGRAM,
    LINKS_KEY_FILE,
    LINKS_CHOOSE_KEY_FILE,
    LINKS_SET,          // sets the link of the program to the key file
    LINKS_REMOVE,       // removes the selected link
    LINKS_SET_DEFAULT,  // sets the default link to the key file
};

// Config > "Program &Links...": the modal dialog over the links, laid out
// at 96 DPI and scaled to the main window's. A link picked in the list
// fills both fields; the key file starts as the open document. OK stores
// the links and writes the file, Cancel (or Esc) drops the changes.
void showLinksDialog(HWND owner);
