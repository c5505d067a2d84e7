#include "league/RecordWriter.h"

#include <fstream>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace trivane {

RecordFile::RecordFile(const std::filesystem::path& path)
{
#if defined(_WIN32)
    m_fd = _wopen(path.c_str(), _O_RDWR | _O_BINARY);
#else
    m_fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
#endif
}

RecordFile::~RecordFile()
{
    if (m_fd < 0) return;
#if defined(_WIN32)
    _close(m_fd);
#else
    ::close(m_fd);
#endif
}

std::optional<std::size_t> RecordFile::readAt(std::uint64_t offset, std::span<std::uint8_t> bytes)
{
    if (m_fd < 0) return std::nullopt;
    std::size_t done = 0;
    while (done < bytes.size()) {
#if defined(_WIN32)
        if (_lseeki64(m_fd, static_cast<__int64>(offset + done), SEEK_SET) < 0) return std::nullopt;
        const int got = _read(m_fd, bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
#else
        const ssize_t got = ::pread(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
#endif
        if (got < 0) return std::nullopt;
        if (got == 0) break; // end of the file
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool RecordFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    if (m_fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
#if defined(_WIN32)
        if (_lseeki64(m_fd, static_cast<__int64>(offset + done), SEEK_SET) < 0) return false;
        const int put = _write(m_fd, bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
#else
        const ssize_t put =
            ::pwrite(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
#endif
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool FileRecordWriter::writeAt(const std::filesystem::path& file, std::uint64_t offset,
                               std::span<const std::uint8_t> bytes)
{
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) return false;
    out.seekp(static_cast<std::streamoff>(offset));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

bool FileRecordWriter::writeHeldAt(RecordFile& open, const std::filesystem::path& file, std::uint64_t offset,
                                   std::span<const std::uint8_t> bytes)
{
    // A write to the system call goes straight to the system: nothing to flush.
    if (open.isOpen()) return open.writeAt(offset, bytes);
    return writeAt(file, offset, bytes);
}

} // namespace trivane
