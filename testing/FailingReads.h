#pragma once

// Real files whose reads fail, for tests of what a reader makes of a failed
// read, in this process and without root. A league's file made a symbolic
// link to one of them opens as a regular file and then cannot be read:
//   - /proc/self/mem: sized 0, and its first byte (address 0, never mapped)
//     reads as an I/O error;
//   - a sysfs attribute: sized 4,096 bytes, of which a read gives only a
//     few before the end: a read that stops short of the size the file has.
// Linux only; elsewhere there are none, and a test skips.

#include "league/SystemFile.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#if defined(__linux__)
#include <sys/stat.h>
#endif

namespace trivane::testing {

struct FailingRead {
    const char* what;
    std::filesystem::path target; // what a link to it reads
    std::error_code error;        // what its read fails with
    std::string says;             // part of the message that names the reason
};

inline std::vector<FailingRead> failingReads()
{
    std::vector<FailingRead> found;
#if defined(__linux__)
    if (std::filesystem::exists("/proc/self/mem"))
        found.push_back({"an I/O error", "/proc/self/mem", std::make_error_code(std::errc::io_error),
                         "Input/output error"});
    // Any attribute sysfs sizes as a page and fills with a line will do.
    for (const char* attribute : {"/sys/devices/system/cpu/online", "/sys/devices/system/cpu/possible",
                                  "/sys/kernel/mm/transparent_hugepage/enabled"}) {
        struct stat st {};
        if (::stat(attribute, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 64) continue;
        found.push_back({"a short read", attribute, make_error_code(FileError::ShortRead), "before the end"});
        break;
    }
#endif
    return found;
}

} // namespace trivane::testing
