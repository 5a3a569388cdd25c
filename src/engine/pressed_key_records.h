#pragma once
#include <cstdint>

#include "engine/key_record_plan.h"

// The record each key and mouse button last went down with, by virtual-key
// code. A character key's scan code comes from the foreground window's
// layout at the moment of sending; should the layout or the foreground
// window change while the key is held (Win+Space, Alt+Tab), a release planned
// afresh could name another key, and a game that reads scan codes would keep
// the first one down.
struct PressedKeyRecords {
    KeyRecordPlan byCode[256];
};

// A press is planned and remembered; a release is its code's remembered
// press, as a release. A code never pressed, or above 255, is planned afresh.
KeyRecordPlan planRememberedKeyRecord(PressedKeyRecords& pressed, KeyEvent event, LayoutScanCode layoutScanCode);
