#pragma once

// A hint to start loading `address` into the cache ahead of a loop's use of
// it; a no-op where the compiler has no such hint. For the sort and fill
// loops of view/ only.

namespace trivane::view {

inline void prefetch(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    static_cast<void>(address);
#endif
}

} // namespace trivane::view
