#pragma once

// TRIVANE_ADDRESS_SANITIZER is defined in a build with AddressSanitizer,
// which GCC and Clang tell of in different ways.
#if defined(__SANITIZE_ADDRESS__)
#define TRIVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRIVANE_ADDRESS_SANITIZER 1
#endif
#endif
