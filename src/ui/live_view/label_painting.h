#pragma once
#include <windows.h>

// The editor's labels (the slot names and "Steps / Cycle Length:") keep
// their class, style and place; only their painting is replaced. Each is
// drawn on its page's background, on one line, its font shrunk just enough
// for the text to fit (never below 7 pt) rather than cut; a slot's label
// also shows what the live view shows of its slot: lit in the system's
// highlight colours while its button is held, an axis direction's with its
// bar behind the text.
void paintLabelsLive();
