// trivane-bench-read FILE...: reads each file once, as Open's baseline
// process: the least a program that opens a league must do.

#include "bench/AlignedRead.h"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::size_t size = 0;
        if (!trivane::bench::readAligned(argv[i], size)) return 1;
    }
    return 0;
}
