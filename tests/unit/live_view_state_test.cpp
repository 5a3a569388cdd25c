#include <gtest/gtest.h>

#include "ui/live_view/live_view_state.h"

namespace {

JoystickState resting()
{
    return JoystickState{{511, 511, 511, 511, 511, 511}, 0};
}

TEST(LiveViewState, EachHeldButtonLightsOnlyItsOwnRow)
{
    for (int button = 0; button < BUTTON_SLOT_COUNT; ++button) {
        JoystickState state = resting();
        state.buttonBits = uint64_t{1} << button;
        for (SlotIndex slot = 0; slot < SLOT_COUNT; ++slot)
            ASSERT_EQ(slotShow(state, 6, slot).lit, slot == button) << "button " << button << ", slot " << slot;
    }
}

// The bar is the share of the pulse period the direction's key is down.
TEST(LiveViewState, AnAxisDirectionsBarIsItsPulseShare)
{
    const struct {
        int axis;
        int32_t value;
        int32_t steps;
        SlotIndex slot;
        int32_t barSteps;
        int width;  // of a 90-pixel label
    } cases[] = {
        {0, 511, 6, 64, 0, 0},      // centre
        {0, 584, 6, 64, 0, 0},      // just short of the first step
        {0, 585, 6, 64, 1, 15},     // one step
        {0, 1023, 6, 64, 6, 90},    // full
        {0, 1023, 6, 65, 0, 0},     // the direction not pushed
        {1, 437, 6, 67, 1, 15},     // Y pushed the negative way
        {1, 0, 6, 67, 6, 90},       // full, the negative way
        {5, 1023, 120, 74, 102, 76},  // more steps than the deflection reaches
        {2, 1023, 0, 68, 1, 90},    // a table's 0 steps count as 1
    };
    for (const auto& c : cases) {
        JoystickState state = resting();
        state.axisValue[c.axis] = c.value;
        const SlotShow show = slotShow(state, c.steps, c.slot);
        EXPECT_FALSE(show.lit);
        EXPECT_EQ(show.barSteps, c.barSteps) << "axis " << c.axis << " at " << c.value << ", slot " << c.slot;
        EXPECT_EQ(barWidth(show, 90), c.width) << "axis " << c.axis << " at " << c.value << ", slot " << c.slot;
    }
}

TEST(LiveViewState, ATabIsHighlightedWhileAButtonOfItsPageIsHeldElsewhere)
{
    const struct {
        int button;  // 1..64
        int shownPage;
        bool highlighted[3];
    } cases[] = {
        {1, 0, {false, false, false}},
        {1, 2, {true, false, false}},
        {32, 1, {true, false, false}},
        {33, 0, {false, true, false}},
        {64, 2, {false, true, false}},
    };
    for (const auto& c : cases) {
        for (int page = 0; page < 3; ++page)
            EXPECT_EQ(tabHighlighted(uint64_t{1} << (c.button - 1), page, c.shownPage), c.highlighted[page])
                << "button " << c.button << ", page " << page << " of " << c.shownPage;
    }
}

TEST(LiveViewState, AFontShrinksJustEnoughToFitButNeverBelowTheSmallest)
{
    const auto tenPerPixel = [](int height) { return 10 * height; };
    EXPECT_EQ(fittingFontHeight(12, 9, 130, tenPerPixel), 12);
    EXPECT_EQ(fittingFontHeight(12, 9, 119, tenPerPixel), 11);
    EXPECT_EQ(fittingFontHeight(12, 9, 100, tenPerPixel), 10);
    EXPECT_EQ(fittingFontHeight(12, 9, 50, tenPerPixel), 9);
}

}  // namespace
