/*
 * Reads an optional leading "--minimized", then at most one document path; further arguments are
 * ignored.
 */
#include "ui/shell/command_line.h"

StartOptions parseArguments(const std::vector<std::string>& arguments)
{
    StartOptions options;
    auto next = arguments.begin();
    if (next != arguments.end() && *next == MINIMIZED_SWITCH) {
        options.minimized = true;
        ++next;
    }
    if (next != arguments.end())
        options.documentPath = *next;
    return options;
}
