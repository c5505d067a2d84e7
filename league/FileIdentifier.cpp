#include "league/FileIdentifier.h"

#include "league/PlayerRecords.h"

#include <algorithm>

namespace trivane {

namespace {
constexpr std::size_t kIdBlock = 4096;
}

std::size_t identityExtent(std::uint64_t fileSize, std::size_t recordSize) noexcept
{
    return static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, playerFileBound(recordSize)));
}

void FileIdentifier::add(std::span<const std::uint8_t> bytes)
{
    const std::size_t base = m_at;
    const std::size_t end = base + bytes.size();
    m_at = end;
    m_digest.add(bytes);
    if (base < m_recordSize) {
        const std::size_t n = std::min(end, m_recordSize) - base;
        m_header.insert(m_header.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    }
    if (m_recordSize == 0) return;
    // The ids' bytes among these: offsets n * record size and the one after, n >= 1.
    for (std::size_t record = std::max<std::size_t>(1, base / m_recordSize); record * m_recordSize < end; ++record) {
        for (std::size_t at = record * m_recordSize; at < record * m_recordSize + 2 && at < end; ++at)
            if (at >= base) m_idBytes.push_back(bytes[at - base]);
        if (m_idBytes.size() >= kIdBlock) flushIds();
    }
}

void FileIdentifier::flushIds()
{
    m_ids.add(m_idBytes);
    m_idBytes.clear();
}

FileIdentity FileIdentifier::identity()
{
    flushIds();
    return {m_header, m_ids.value(), m_digest.value()};
}

} // namespace trivane
