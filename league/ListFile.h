#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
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

// Reads and parses a list file; a missing or unreadable file gives no ids.
std::vector<std::uint16_t> readListFile(const std::filesystem::path& path);

} // namespace trivane
