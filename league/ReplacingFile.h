#pragma once

// A file written whole under a temporary name of ours beside the name it is
// meant for, and given that name (replacing the file there) only once all of
// it is on the disk: a write that fails or is given up leaves whatever had
// the name as it was, and no temporary file. For a file the user asks to be
// written (an exported sheet), never for the league's own files.

#include "league/SystemFile.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

namespace trivane {

class ReplacingFile {
public:
    // Creates the temporary file beside `target`. It holds what `like` holds
    // (a sheet of its players), so it is made no wider than `like`
    // (SystemFile::createNewLike), and so is `target` once committed.
    ReplacingFile(std::filesystem::path target, const std::filesystem::path& like);
    // Removes the temporary file unless commit() gave it the target's name.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Whether the temporary file was made and no write has failed; error() says why not.
    bool good() const noexcept { return m_file.isOpen() && !m_error; }
    const std::error_code& error() const noexcept { return m_error; }
    const std::filesystem::path& tempPath() const noexcept { return m_temp; }

    // Appends `bytes`; false once any write has failed.
    bool write(std::span<const std::uint8_t> bytes);

    // Puts the file on the disk and gives it the target's name. False, with
    // error(), when any step failed; the target is then as it was.
    bool commit();

private:
    void discard() noexcept;

    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    SystemFile m_file;
    std::uint64_t m_size = 0;
    std::error_code m_error;
    bool m_committed = false;
};

} // namespace trivane
