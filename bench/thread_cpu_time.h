#pragma once
#include <windows.h>

#include <cstdint>

// The calling thread's CPU time, kernel and user, in 100 ns units.
inline int64_t threadCpuTime100ns()
{
    FILETIME creation, exit, kernel, user;
    GetThreadTimes(GetCurrentThread(), &creation, &exit, &kernel, &user);
    const auto value = [](const FILETIME& time) {
        return static_cast<int64_t>(ULARGE_INTEGER{{time.dwLowDateTime, time.dwHighDateTime}}.QuadPart);
    };
    return value(kernel) + value(user);
}
