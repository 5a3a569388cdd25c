#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// The input as a file of this process's own, for the readers that open theirs by name.
inline std::string inputFile(const uint8_t* data, size_t size)
{
    static const std::string path = std::string(getenv("TMPDIR") ?: "/tmp") + "/input-" + std::to_string(getpid());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(data, 1, size, file);
    return std::fclose(file), path;
}
