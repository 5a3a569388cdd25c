#include "links/program_links.h"

// Whatever lines were good come back unchanged through the file's own text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ProgramLinks links = parseLinks(std::string_view(reinterpret_cast<const char*>(data), size));
    const ProgramLinks again = parseLinks(formatLinks(links));
    if (again.size() != links.size())
        __builtin_trap();
    for (size_t i = 0; i < links.size(); ++i)
        if (again[i].program != links[i].program || again[i].keyFile != links[i].keyFile)
            __builtin_trap();
    return 0;
}
