#pragma once

#include <cstdio>
#include <cstdlib>

namespace trivane::fuzz {

// A broken promise of the code under test is a finding like a crash: report it
// and abort, so that libFuzzer keeps the input that shows it.
[[noreturn]] inline void checkFailed(const char* condition, const char* what, const char* file, int line)
{
    std::fprintf(stderr, "\n==FUZZ CHECK FAILED== %s:%d: %s\n  (%s)\n", file, line, what, condition);
    std::abort();
}

} // namespace trivane::fuzz

#define TRIVANE_FUZZ_CHECK(condition, what)                                                                  \
    ((condition) ? static_cast<void>(0) : ::trivane::fuzz::checkFailed(#condition, what, __FILE__, __LINE__))
