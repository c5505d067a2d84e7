#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

namespace trivane {

constexpr std::size_t kListCountOffset = 8;
constexpr std::size_t kListIdsOffset = 10;
// The count word addresses at most 65,535 ids: no list file needs more bytes.
constexpr std::size_t kListFileBound = kListIdsOffset + 2 * std::size_t{65535};

// The count word of a list file (bytes 8 and 9), or nothing when the file is
// too short to hold it.
std::optional<std::uint16_t> listFileCount(std::span<const std::uint8_t> bytes);

// The ids of a list file in list order. A file that holds fewer ids than its
// count gives the ids it holds.
std::vector<std::uint16_t> parseListFile(std::span<const std::uint8_t> bytes);

// Reads and parses a list file. A missing file is an empty list; one that is
// there but cannot be read (or is no regular file) gives nothing, with the
// reason in `ec`.
std::optional<std::vector<std::uint16_t>> readListFile(const std::filesystem::path& path, std::error_code& ec);

} // namespace trivane
