/*
 * Keeps each key's planned press by code, so its release repeats that record even when the layout
 * has changed since.
 */
#include "engine/pressed_key_records.h"

#include <iterator>

KeyRecordPlan planRememberedKeyRecord(PressedKeyRecords& pressed, KeyEvent event, LayoutScanCode layoutScanCode)
{
    if (event.code >= std::size(pressed.byCode))
        return planKeyRecord(event, layoutScanCode);
    KeyRecordPlan& remembered = pressed.byCode[event.code];
    if (!event.up)
        return remembered = planKeyRecord(event, layoutScanCode);
    // No press is remembered under this code, so the release is planned afresh.
    if (remembered.virtualKey != event.code)
        return planKeyRecord(event, layoutScanCode);
    KeyRecordPlan release = remembered;
    release.up = true;
    return release;
}
