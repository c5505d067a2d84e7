#include "league/ByteBuffer.h"

#include <algorithm>
#include <new>
#include <utility>

namespace trivane {

namespace {

constexpr std::align_val_t kAlign{ByteBuffer::kAlignment};

} // namespace

ByteBuffer::ByteBuffer(std::size_t size)
    : m_data(size == 0 ? nullptr : static_cast<std::uint8_t*>(::operator new(size, kAlign))), m_size(size)
{
}

ByteBuffer::~ByteBuffer()
{
    if (m_data != nullptr) ::operator delete(m_data, kAlign);
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept
{
    if (this != &other) {
        if (m_data != nullptr) ::operator delete(m_data, kAlign);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

ByteBuffer ByteBuffer::copyOf(std::span<const std::uint8_t> bytes)
{
    ByteBuffer copy(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.data());
    return copy;
}

void ByteBuffer::shrink(std::size_t size) noexcept
{
    m_size = std::min(size, m_size);
}

} // namespace trivane
