#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace trivane::fuzz {

// One folder per fuzzing process under the system temp dir (TMPDIR), reused by
// every iteration so that the fuzzers leave no trail of files behind them.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path file(const std::string& name) const { return m_path / name; }

    // Removes everything inside the folder (files of the previous iteration, backups).
    void clear() const;
    // Writes `bytes` as the whole file `name`; aborts when that fails, since
    // the iteration would then test nothing.
    std::filesystem::path write(const std::string& name, std::span<const std::uint8_t> bytes) const;
    // The whole file, or aborts.
    std::vector<std::uint8_t> read(const std::filesystem::path& file) const;

private:
    std::filesystem::path m_path;
};

} // namespace trivane::fuzz
