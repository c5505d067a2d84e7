#include "league/FileIO.h"

#include <algorithm>
#include <cstdint>
#include <chrono>
#include <ctime>
#include <fstream>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif
#include <system_error>

namespace trivane {

namespace fs = std::filesystem;

namespace {

std::optional<std::vector<std::uint8_t>> readUpTo(const fs::path& path, std::size_t maxBytes, std::size_t sizeHint)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::min(maxBytes, sizeHint));
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    constexpr std::size_t kGrowthChunk = std::size_t{1} << 16;
    while (bytes.size() < maxBytes) {
        // Ask for what the file should still hold plus one byte to meet its end,
        // so that a small file is not read through a zeroed megabyte.
        const std::size_t expected = sizeHint > bytes.size() ? sizeHint - bytes.size() + 1 : kGrowthChunk;
        const std::size_t want = std::min({kChunk, maxBytes - bytes.size(), expected});
        const std::size_t old = bytes.size();
        bytes.resize(old + want);
        in.read(reinterpret_cast<char*>(bytes.data() + old), static_cast<std::streamsize>(want));
        const auto got = static_cast<std::size_t>(in.gcount());
        bytes.resize(old + got);
        if (got < want) break;
    }
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::size_t sizeOrZero(const fs::path& path)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<std::size_t>(size);
}

} // namespace

std::optional<std::vector<std::uint8_t>> readFilePrefix(const fs::path& path, std::size_t maxBytes)
{
    return readUpTo(path, maxBytes, sizeOrZero(path));
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const fs::path& path)
{
    // Read to the end rather than trusting the size, which may change meanwhile.
    return readUpTo(path, SIZE_MAX, sizeOrZero(path));
}

#if !defined(_WIN32)
namespace {

std::string asciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace
#endif

fs::path resolveCaseInsensitive(const fs::path& wanted)
{
#if defined(_WIN32)
    // The system already opens names without regard to case, and a folder
    // set to tell case apart is meant to.
    return wanted;
#else
    std::error_code ec;
    if (fs::exists(wanted, ec)) return wanted;

    const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
    const std::string key = asciiLower(wanted.filename().string());
    std::vector<fs::path> matches;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (asciiLower(it->path().filename().string()) == key) matches.push_back(it->path());
    }
    if (matches.empty()) return wanted;
    std::sort(matches.begin(), matches.end());
    // Keep the caller's folder spelling; only the file name is matched.
    return wanted.has_parent_path() ? wanted.parent_path() / matches.front().filename() : matches.front().filename();
#endif
}

bool syncFileToDisk(const fs::path& path)
{
#if defined(_WIN32)
    const int fd = _wopen(path.c_str(), _O_RDWR | _O_BINARY);
    if (fd < 0) return false;
    const bool ok = _commit(fd) == 0;
    _close(fd);
#else
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
#endif
    return ok;
}

std::optional<fs::path> backupBeside(const fs::path& file)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    // Two saves in the same second (after a reopen) must not overwrite the first backup.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = file.filename().string() + "." + stamp;
        if (attempt > 0) name += "-" + std::to_string(attempt);
        fs::path target = file;
        target.replace_filename(name + ".bak");
        std::error_code ec;
        if (fs::exists(target, ec)) continue;
        // A copy cut short must not be left to pass for a backup later.
        if (!fs::copy_file(file, target, fs::copy_options::none, ec) || ec || !syncFileToDisk(target)) {
            fs::remove(target, ec);
            return std::nullopt;
        }
        return target;
    }
    return std::nullopt;
}

std::string basePathOf(const std::string& path)
{
    const auto separator = path.find_last_of("/\\");
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart) return path;
    return path.substr(0, dot);
}

} // namespace trivane
