/*
 * Builds the main window's menu bar from three popup menus whose items carry the command ids of
 * command_ids.h, which come back to the window as WM_COMMAND; each popup becomes part of the bar,
 * so destroying the bar destroys them too.
 */
#include "ui/main_window/menu.h"

#include "ui/main_window/command_ids.h"

namespace {

HMENU buildFileMenu()
{
    HMENU file = CreatePopupMenu();
    // The text after the tab is only drawn as the shortcut at the right; the menu itself binds no
    // keys.
    AppendMenuA(file, MF_STRING, CMD_NEW, "&New\tCtrl-N");
    AppendMenuA(file, MF_STRING, CMD_OPEN, "&Open\tCtrl-O");
    AppendMenuA(file, MF_STRING, CMD_SAVE, "&Save\tCtrl-S");
    AppendMenuA(file, MF_STRING, CMD_SAVE_AS, "&Save As...");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, CMD_QUIT, "&Quit\tCtrl-Q");
    return file;
}

HMENU buildConfigMenu()
{
    // The two items of this submenu are checked as a pair by checkRunByDefaultItems, so one of
    // them shows the setting.
    HMENU runByDefault = CreatePopupMenu();
    AppendMenuA(runByDefault, MF_STRING, CMD_RUN_ENABLED, "&Enabled");
    AppendMenuA(runByDefault, MF_STRING, CMD_RUN_DISABLED, "&Disabled");
    HMENU config = CreatePopupMenu();
    AppendMenuA(config, MF_POPUP, reinterpret_cast<UINT_PTR>(runByDefault), "&Run By Default");
    AppendMenuA(config, MF_SEPARATOR, 0, nullptr);
    // Its check mark comes from the registry, renewed whenever a menu opens.
    AppendMenuA(config, MF_STRING, CMD_START_WITH_WINDOWS, "Start with &Windows");
    AppendMenuA(config, MF_STRING, CMD_PROGRAM_LINKS, "Program &Links...");
    return config;
}

HMENU buildHelpMenu()
{
    HMENU help = CreatePopupMenu();
    AppendMenuA(help, MF_STRING, CMD_ABOUT, "&About Corvanta Key Press Emulator");
    return help;
}

}  // namespace

HMENU buildMenu()
{
    HMENU bar = CreateMenu();
    // With MF_POPUP the id argument carries the popup's handle.
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(buildFileMenu()), "&File");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(buildConfigMenu()), "&Config");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(buildHelpMenu()), "&Help");
    return bar;
}
