#pragma once

// Installs a ScriptedPrompts for the lifetime of a test scope.

#include "tests/ui/ScriptedPrompts.h"

namespace trivane::ui {

class ScopedPrompts {
public:
    ScopedPrompts() { setPrompts(&scripted); }
    ~ScopedPrompts() { setPrompts(nullptr); }
    ScopedPrompts(const ScopedPrompts&) = delete;
    ScopedPrompts& operator=(const ScopedPrompts&) = delete;
    ScriptedPrompts scripted;
};

} // namespace trivane::ui
