#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

// VmHWM (the peak resident set) in KiB from a /proc/PID/status file; -1 when
// unreadable.
inline long statusPeakResidentKiB(const char *statusPath)
{
    std::FILE *status = std::fopen(statusPath, "r");
    if (!status)
        return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kib = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kib;
}
