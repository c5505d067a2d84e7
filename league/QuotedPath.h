#pragma once

#include <filesystem>
#include <string>

namespace trivane {

// A path as every message names it: in double quotes, as the system spells it.
inline std::string quoted(const std::filesystem::path& path)
{
    return "\"" + path.string() + "\"";
}

} // namespace trivane
