#include "league/ListFile.h"

#include "league/FileIO.h"

namespace trivane {

namespace {

// List files are plain little-endian 16-bit words.
std::uint16_t wordAt(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

} // namespace

std::optional<std::uint16_t> listFileCount(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kListIdsOffset) return std::nullopt;
    return wordAt(bytes, kListCountOffset);
}

std::vector<std::uint16_t> parseListFile(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint16_t> ids;
    const auto count = listFileCount(bytes);
    if (!count) return ids;
    // A file cut short holds fewer ids than its count: take the ones it holds.
    const std::size_t held = (bytes.size() - kListIdsOffset) / 2;
    const std::size_t n = std::min<std::size_t>(*count, held);
    ids.reserve(n);
    for (std::size_t i = 0; i < n; ++i) ids.push_back(wordAt(bytes, kListIdsOffset + 2 * i));
    return ids;
}

std::optional<std::vector<std::uint16_t>> readListFile(const std::filesystem::path& path, std::error_code& ec)
{
    const auto bytes = readBounded(path, kListFileBound, ec);
    if (bytes) return parseListFile(bytes->bytes.span());
    if (!isMissingFile(ec)) return std::nullopt;
    ec.clear();
    return std::vector<std::uint16_t>{};
}

} // namespace trivane
