#include "league/ReplacingFile.h"

#include "league/FileIO.h"

#include <string_view>
#include <utility>

namespace trivane {

namespace fs = std::filesystem;

namespace {

// Beside the target, hidden, and never taken for a backup's temporary file.
constexpr std::string_view kPrefix = ".trivane-write-";

} // namespace

ReplacingFile::ReplacingFile(fs::path target, const fs::path& like) : m_target(std::move(target))
{
    const fs::path folder = m_target.has_parent_path() ? m_target.parent_path() : fs::path(".");
    auto created = createTempFile(folder, kPrefix, like, m_error);
    if (!created) return;
    m_temp = std::move(created->path);
    m_file = std::move(created->file);
}

ReplacingFile::~ReplacingFile()
{
    if (!m_committed) discard();
}

void ReplacingFile::discard() noexcept
{
    if (m_temp.empty()) return;
    m_file = SystemFile(); // closed first: some systems refuse to remove an open file
    std::error_code ec;
    fs::remove(m_temp, ec); // ours, made by this object
    m_temp.clear();
}

bool ReplacingFile::write(std::span<const std::uint8_t> bytes)
{
    if (!good()) return false;
    if (!m_file.writeAt(m_size, bytes, m_error)) return false;
    m_size += bytes.size();
    return true;
}

bool ReplacingFile::commit()
{
    if (!good()) return false;
    if (!m_file.flush(m_error)) return false;
    m_file = SystemFile();
    if (!renameReplacing(m_temp, m_target, m_error)) return false;
    m_committed = true;
    // The name stays even should the folder's flush fail; only a crash might lose it.
    const fs::path folder = m_target.has_parent_path() ? m_target.parent_path() : fs::path(".");
    std::error_code syncEc;
    (void)syncFolder(folder, syncEc);
    return true;
}

} // namespace trivane
