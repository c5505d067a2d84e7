#include "interchange/OutputBuffer.h"

#include <algorithm>

namespace trivane::interchange {

using detail::kDigitPairs;

OutputBuffer::OutputBuffer(std::ostream& out)
    : m_out(out), m_data(new char[kDrainAt + 4096]), m_capacity(kDrainAt + 4096)
{
}

void OutputBuffer::putLongNumber(std::int64_t value)
{
    char* at = reserve(20);
    // The magnitude as unsigned, so that the lowest int64 has one too.
    std::uint64_t rest = static_cast<std::uint64_t>(value);
    if (value < 0) {
        *at++ = '-';
        rest = ~rest + 1;
    }
    // Most numbers written are bytes: one or two pairs, stored at fixed length.
    if (rest < 10) {
        *at = static_cast<char>('0' + rest);
        commit(at + 1);
        return;
    }
    if (rest < 100) {
        std::memcpy(at, kDigitPairs + rest * 2, 2);
        commit(at + 2);
        return;
    }
    // Ids and words: up to five digits, two pairs and what is left before them.
    if (rest < 100000) {
        const std::size_t length = rest >= 10000 ? 5 : rest >= 1000 ? 4 : 3;
        char* end = at + length;
        std::memcpy(end - 2, kDigitPairs + (rest % 100) * 2, 2);
        rest /= 100;
        if (length == 3) {
            *at = static_cast<char>('0' + rest);
        } else {
            std::memcpy(end - 4, kDigitPairs + (rest % 100) * 2, 2);
            if (length == 5) *at = static_cast<char>('0' + rest / 100);
        }
        commit(end);
        return;
    }
    std::size_t length = 6;
    for (std::uint64_t bound = 1000000; rest >= bound && length < 20; bound *= 10) ++length;
    char* end = at + length;
    char* first = end;
    while (rest >= 100) {
        first -= 2;
        std::memcpy(first, kDigitPairs + (rest % 100) * 2, 2);
        rest /= 100;
    }
    if (rest >= 10) {
        first -= 2;
        std::memcpy(first, kDigitPairs + rest * 2, 2);
    } else {
        *--first = static_cast<char>('0' + rest);
    }
    commit(end);
}

void OutputBuffer::drain()
{
    if (m_size == 0) return;
    m_out.write(m_data.get(), static_cast<std::streamsize>(m_size));
    m_size = 0;
}

void OutputBuffer::makeRoom(std::size_t n)
{
    drain();
    if (n <= m_capacity) return;
    // A piece larger than the block (a long text): a block of its size.
    m_capacity = std::max(n, m_capacity * 2);
    m_data.reset(new char[m_capacity]);
}

} // namespace trivane::interchange
