#pragma once
#include <string>
#include <vector>

// What the program's arguments (those after its own name) ask for:
// "--minimized" first starts the program with its window hidden and its
// icon in the notification area; the next argument, or the first when there
// is no "--minimized", is a key code file to open at start. Later arguments
// do not count.
struct StartOptions {
    bool minimized = false;
    std::string documentPath;  // empty when there is none
};

// The switch that the entry in the user's Run key carries.
constexpr const char* MINIMIZED_SWITCH = "--minimized";

StartOptions parseArguments(const std::vector<std::string>& arguments);
