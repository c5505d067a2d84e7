#include "league/ByteBuffer.h"

#include "league/Sanitizers.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace trivane {

namespace {

constexpr std::align_val_t kAlign{ByteBuffer::kAlignment};

// A large buffer is a mapping of its own, aligned to and rounded up to whole
// huge pages and marked for them: a read into it then faults a couple of
// 2 MiB pages instead of a thousand 4 KiB ones, which is most of what the
// first open of a big league costs a new process. The kernel may give small
// pages all the same; the buffer works either way. Not under AddressSanitizer,
// which must see every buffer to catch a read past its end.
#if defined(__linux__) && !defined(TRIVANE_ADDRESS_SANITIZER)
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::uint8_t* mapHugeAnew(std::size_t mapped)
{
    // Mapped one huge page over, then trimmed to an aligned run.
    void* raw = ::mmap(nullptr, mapped + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    auto* const start = static_cast<std::uint8_t*>(raw);
    const std::size_t lead = (kHugePage - reinterpret_cast<std::uintptr_t>(start) % kHugePage) % kHugePage;
    if (lead > 0) ::munmap(start, lead);
    ::munmap(start + lead + mapped, kHugePage - lead);
    ::madvise(start + lead, mapped, MADV_HUGEPAGE);
    return start + lead;
}

// The last large mapping let go, kept for the next buffer of its length: a
// league opened again (a reload, the same league chosen anew) then reads into
// memory that is already there, as it would into a freed heap block. One is
// kept at most, so what stays mapped is at most one player file's worth.
struct SpareMapping {
    std::mutex lock;
    std::uint8_t* data = nullptr;
    std::size_t mapped = 0;
};

SpareMapping& spare()
{
    // Never destroyed: a buffer held by a static object may go after this
    // one would, at exit.
    static SpareMapping* const kept = new SpareMapping;
    return *kept;
}

std::uint8_t* mapHuge(std::size_t mapped)
{
    {
        SpareMapping& kept = spare();
        const std::lock_guard<std::mutex> hold(kept.lock);
        if (kept.data != nullptr && kept.mapped == mapped) {
            kept.mapped = 0;
            return std::exchange(kept.data, nullptr);
        }
    }
    return mapHugeAnew(mapped);
}

void unmapHuge(std::uint8_t* data, std::size_t mapped) noexcept
{
    SpareMapping& kept = spare();
    {
        const std::lock_guard<std::mutex> hold(kept.lock);
        std::swap(data, kept.data);
        std::swap(mapped, kept.mapped);
    }
    // The one kept before, if any, goes.
    if (data != nullptr) ::munmap(data, mapped);
}

std::size_t hugeMappingFor(std::size_t size)
{
    return size >= kHugePage ? (size + kHugePage - 1) / kHugePage * kHugePage : 0;
}
#else
std::uint8_t* mapHuge(std::size_t /*mapped*/)
{
    throw std::bad_alloc();
}

void unmapHuge(std::uint8_t* /*data*/, std::size_t /*mapped*/) noexcept {}

std::size_t hugeMappingFor(std::size_t /*size*/)
{
    return 0;
}
#endif

void release(std::uint8_t* data, std::size_t mapped) noexcept
{
    if (data == nullptr) return;
    if (mapped > 0)
        unmapHuge(data, mapped);
    else
        ::operator delete(data, kAlign);
}

} // namespace

// No buffer comes this close to the end of the address space; refused before
// any rounding up (to the alignment, to whole huge pages) can wrap around,
// which some aligned allocators do not check and would hand out a few bytes.
constexpr std::size_t kLargestSize = std::numeric_limits<std::size_t>::max() / 2;

ByteBuffer::ByteBuffer(std::size_t size)
    : m_size(size <= kLargestSize ? size : throw std::bad_alloc()), m_mapped(hugeMappingFor(size))
{
    if (m_mapped > 0)
        m_data = mapHuge(m_mapped);
    else if (size > 0)
        m_data = static_cast<std::uint8_t*>(::operator new(size, kAlign));
}

ByteBuffer::~ByteBuffer()
{
    release(m_data, m_mapped);
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, 0))
{
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept
{
    if (this != &other) {
        release(m_data, m_mapped);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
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
