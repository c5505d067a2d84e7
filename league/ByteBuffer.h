#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace trivane {

// An owned run of bytes, 64-byte aligned and left uninitialised: a file is
// read straight into it, so its memory is touched once, by the read. Moves,
// never copies behind the caller's back (copyOf() says so where one is meant).
// On Linux a buffer of 2 MiB or more is backed by huge pages where the
// system offers them.
class ByteBuffer {
public:
    static constexpr std::size_t kAlignment = 64;

    ByteBuffer() noexcept = default;
    // `size` bytes of unspecified value.
    explicit ByteBuffer(std::size_t size);
    ~ByteBuffer();
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    static ByteBuffer copyOf(std::span<const std::uint8_t> bytes);

    std::uint8_t* data() noexcept { return m_data; }
    const std::uint8_t* data() const noexcept { return m_data; }
    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    std::span<std::uint8_t> span() noexcept { return {m_data, m_size}; }
    std::span<const std::uint8_t> span() const noexcept { return {m_data, m_size}; }

    // Forgets the bytes past `size` (no larger than size()); the memory stays
    // allocated, which is what a read that came up short needs.
    void shrink(std::size_t size) noexcept;

private:
    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_mapped = 0; // the length of its own mapping, or 0 when allocated
};

} // namespace trivane
