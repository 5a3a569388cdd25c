#pragma once
#include <cstdint>
#include <functional>

#include "device/joystick_state.h"
#include "model/key_table.h"

// What one slot's label shows of the handle: lit while the slot's button is
// held. An axis direction's label carries a bar over barSteps of cycleSteps
// of its width: the share of each pulse period that the direction's key is
// down at this deflection, so the bar starts where the pulses start.
struct SlotShow {
    bool lit = false;
    int32_t barSteps = 0;
    int32_t cycleSteps = 1;
};

bool operator==(const SlotShow& a, const SlotShow& b);
bool operator!=(const SlotShow& a, const SlotShow& b);

SlotShow slotShow(const JoystickState& state, int32_t cycleSteps, SlotIndex slot);
// The bar's width in pixels in a label this wide.
int barWidth(const SlotShow& show, int labelWidth);
// A page's tab is highlighted while one of its buttons is held and another
// page is shown: the user sees where to look, and the page stays.
bool tabHighlighted(uint64_t buttonBits, int page, int shownPage);

// The font height, in pixels, at which a label's text fits on one line:
// fullHeight when it fits there, else the largest smaller one that fits,
// never below smallestHeight. widthAt measures the text at a height.
int fittingFontHeight(int fullHeight, int smallestHeight, int availableWidth,
                      const std::function<int(int height)>& widthAt);
