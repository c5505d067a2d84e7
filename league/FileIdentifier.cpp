#include "league/FileIdentifier.h"

#include "league/PlayerRecords.h"

#include <algorithm>

namespace trivane {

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
    const std::size_t size = m_recordSize;
    if (size < 2 || bytes.empty()) {
        // Records of one byte, or none: byte by byte (no league has them).
        for (std::size_t at = base; size != 0 && at < end; ++at)
            if (at >= size && at % size < 2) takeId(bytes[at - base]);
        return;
    }
    // The ids' bytes among these: offsets n * record size and the one after, n >= 1.
    // An id begun just before these bytes ends with the first of them.
    if (base > size && (base - 1) % size == 0) takeId(bytes[0]);
    std::size_t at = std::max(size, (base + size - 1) / size * size);
    for (; at + 1 < end; at += size) {
        if (m_idHeld + 2 > m_idBytes.size()) flushIds();
        m_idBytes[m_idHeld] = bytes[at - base];
        m_idBytes[m_idHeld + 1] = bytes[at + 1 - base];
        m_idHeld += 2;
    }
    if (at < end) takeId(bytes[at - base]);
}

void FileIdentifier::takeId(std::uint8_t byte)
{
    if (m_idHeld == m_idBytes.size()) flushIds();
    m_idBytes[m_idHeld++] = byte;
}

void FileIdentifier::flushIds()
{
    m_ids.add(std::span(m_idBytes).first(m_idHeld));
    m_idHeld = 0;
}

FileIdentity FileIdentifier::identity()
{
    flushIds();
    return {m_header, m_ids.value(), m_digest.value()};
}

} // namespace trivane
