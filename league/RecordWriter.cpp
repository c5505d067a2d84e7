#include "league/RecordWriter.h"

#include <fstream>

namespace trivane {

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

} // namespace trivane
