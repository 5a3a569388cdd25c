#include "documents/settings.h"
#include "input_file.h"

// A remembered name never holds a NUL, never exceeds what the file can store,
// and its length goes with it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ProgramSettings settings;
    settings.settingsPath = inputFile(data, size);
    if (!loadSettings(settings))
        __builtin_trap();
    const std::string& name = settings.lastFilePath;
    if (name.find('\0') != std::string::npos || name.size() > MAX_STORED_PATH_LENGTH ||
        (!name.empty() && settings.lastFileLength != static_cast<int32_t>(name.size())))
        __builtin_trap();
    return 0;
}
