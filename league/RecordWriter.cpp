#include "league/RecordWriter.h"

namespace trivane {

bool FileRecordWriter::writeAt(const std::filesystem::path& file, std::uint64_t offset,
                               std::span<const std::uint8_t> bytes)
{
    std::error_code ec;
    SystemFile open = SystemFile::open(file, SystemFile::Access::ReadWrite, ec);
    return open.isOpen() && open.writeAt(offset, bytes, ec);
}

bool FileRecordWriter::writeHeldAt(SystemFile& open, const std::filesystem::path& file, std::uint64_t offset,
                                   std::span<const std::uint8_t> bytes)
{
    // A write to the system call goes straight to the system: nothing to flush.
    std::error_code ec;
    if (open.isOpen()) return open.writeAt(offset, bytes, ec);
    return writeAt(file, offset, bytes);
}

} // namespace trivane
