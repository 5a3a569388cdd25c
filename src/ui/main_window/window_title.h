#pragma once
#include <windows.h>

// Sets the title from the document's name and mark, the links' notes and
// connectResult.
void updateTitle(HWND window);
