#include "ui/shell/hand_over.h"

// A taken hand-over is a path and its terminating NUL, nothing more.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path;
    if (readHandOver(HAND_OVER_TAG, size ? data : nullptr, size, path) &&
        (path.size() + 1 != size || path.find('\0') != std::string::npos))
        __builtin_trap();
    return 0;
}
