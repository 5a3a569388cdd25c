#include "documents/settings.h"
#include "input_file.h"

// A remembered name holds no NUL, fits the file, and its length goes with it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ProgramSettings settings;
    settings.settingsPath = inputFile(data, size);
    const std::string& name = settings.lastFilePath;
    if (!loadSettings(settings) || name.find('\0') != std::string::npos || name.size() > MAX_STORED_PATH_LENGTH ||
        (!name.empty() && settings.lastFileLength != static_cast<int32_t>(name.size())))
        __builtin_trap();
    return 0;
}
