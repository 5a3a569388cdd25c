#include "ui/shell/program_arguments.h"

#include <windows.h>
#include <shellapi.h>

namespace {

// The manifest makes that code page UTF-8 (Windows 10 1903 and later), so
// every name arrives whole; an older Windows uses its ANSI code page, as
// every other text call of the program then does.
std::string narrowText(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return "";
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.pop_back();
    return narrow;
}

}  // namespace

std::vector<std::string> programArguments()
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** split = CommandLineToArgvW(GetCommandLineW(), &count);
    if (split == nullptr)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(narrowText(split[i]));
    LocalFree(split);
    return arguments;
}
