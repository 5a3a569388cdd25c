/*
 * Pure functions that turn a joystick state into what the slot labels and page tabs show, plus the
 * loop that finds a label's fitting font height; none touches a window.
 */
#include "ui/live_view/live_view_state.h"

#include <algorithm>

#include "engine/output_loop.h"
#include "ui/editor/slot_groups.h"

namespace {

constexpr SlotGroup BUTTON_PAGES[] = {REGULAR_GROUP, MODIFIED_GROUP};

uint64_t buttonsOf(const SlotGroup& group)
{
    const int count = group.last - group.first + 1;
    // Example: first 3, last 5 gives count 3, 0b111 shifted by 3, so 0b111000. A count of 64 is
    // handled apart, since shifting by 64 is undefined.
    const uint64_t ones = count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
    return ones << group.first;
}

}  // namespace

bool operator==(const SlotShow& a, const SlotShow& b)
{
    return a.lit == b.lit && a.barSteps == b.barSteps && a.cycleSteps == b.cycleSteps;
}

bool operator!=(const SlotShow& a, const SlotShow& b)
{
    return !(a == b);
}

SlotShow slotShow(const JoystickState& state, int32_t cycleSteps, SlotIndex slot)
{
    SlotShow show;
    // A button slot's index is its bit in buttonBits; it has no bar.
    if (slot < FIRST_AXIS_SLOT) {
        show.lit = (state.buttonBits >> slot & 1) != 0;
        return show;
    }
    show.cycleSteps = usableCycleSteps(cycleSteps);
    const int32_t magnitude = directionMagnitude(state, slot - FIRST_AXIS_SLOT, pulseDivisor(show.cycleSteps));
    // The bar never exceeds the cycle. barWidth example: label 120 px, barSteps 3 of 8 gives
    // 120*3/8 = 45 px, computed in 64 bits.
    show.barSteps = std::min(magnitude, show.cycleSteps);
    return show;
}

int barWidth(const SlotShow& show, int labelWidth)
{
    return static_cast<int>(int64_t{labelWidth} * show.barSteps / show.cycleSteps);
}

bool tabHighlighted(uint64_t buttonBits, int page, int shownPage)
{
    constexpr int pages = static_cast<int>(sizeof BUTTON_PAGES / sizeof BUTTON_PAGES[0]);
    // Only the pages in BUTTON_PAGES can be highlighted; any other page index gives false.
    return page != shownPage && page >= 0 && page < pages && (buttonBits & buttonsOf(BUTTON_PAGES[page])) != 0;
}

int fittingFontHeight(int fullHeight, int smallestHeight, int availableWidth,
                      const std::function<int(int height)>& widthAt)
{
    int height = fullHeight;
    // Tries one pixel smaller at a time, calling widthAt once per height, and stops at
    // smallestHeight even when the text still does not fit there.
    while (height > smallestHeight && widthAt(height) > availableWidth)
        --height;
    return height;
}
