#pragma once
#include <windows.h>

// The notification icon's menu: "&Show", "S&tart" and "Sto&p" (enabled as
// the two buttons are), a separator and "&Quit", each with a letter of its
// own; the chosen command runs before this returns.
void showTrayMenu(HWND window);
