/*
 * Checks parseArguments on a table of argument lists, each with the document path and minimized
 * flag it should give: a "--minimized" counts only in first place, the first path after it wins,
 * and no arguments or an empty one give an empty path.
 */
#include <gtest/gtest.h>

#include "ui/shell/command_line.h"

TEST(ParseArguments, OnlyTheFirstPathCountsAfterAnOptionalMinimizedSwitch)
{
    using Arguments = std::vector<std::string>;
    const struct {
        Arguments arguments;
        const char* path;
        bool minimized;
    } cases[] = {
        {{}, "", false},
        {{"C:\\keys\\racing.qvxkeys"}, "C:\\keys\\racing.qvxkeys", false},
        {{"C:\\My Keys\\racing 2.qvxkeys", "D:\\other.qvxkeys"}, "C:\\My Keys\\racing 2.qvxkeys", false},
        {{""}, "", false},
        {{"--minimized"}, "", true},
        {{"--minimized", "C:\\My Keys\\racing 2.qvxkeys", "x"}, "C:\\My Keys\\racing 2.qvxkeys", true},
        {{"C:\\keys.qvxkeys", "--minimized"}, "C:\\keys.qvxkeys", false},
    };
    for (const auto& c : cases) {
        const StartOptions options = parseArguments(c.arguments);
        // Streaming the expected path names the failing case; cases expecting "" share that label.
        EXPECT_EQ(options.documentPath, c.path) << c.path;
        EXPECT_EQ(options.minimized, c.minimized) << c.path;
    }
}
