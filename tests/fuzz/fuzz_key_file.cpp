#include <algorithm>

#include "documents/key_file.h"
#include "input_file.h"

// Whatever the file holds, the table takes exactly its first 157 bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KeyTable table;
    const size_t used = std::min<size_t>(size, KEY_FILE_SIZE);
    if (readKeyFile(inputFile(data, size), table) != used || !std::equal(data, data + used, keyFileImage(table).begin()))
        __builtin_trap();
    return 0;
}
