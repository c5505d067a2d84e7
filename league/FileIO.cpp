#include "league/FileIO.h"

#include <algorithm>
#include <cstdint>
#include <chrono>
#include <ctime>

#include <random>
#include <string_view>
#include <system_error>

namespace trivane {

namespace fs = std::filesystem;

std::optional<FileSnapshot> readBounded(SystemFile& file, std::size_t maxBytes, std::error_code& ec)
{
    const auto size = file.size(ec);
    if (!size) return std::nullopt;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(*size, maxBytes));
    FileSnapshot snapshot{ByteBuffer(want), *size > maxBytes};
    const auto got = file.readAt(0, snapshot.bytes.span(), ec);
    if (!got) return std::nullopt;
    snapshot.bytes.shrink(*got); // the file shrank meanwhile
    if (*got < want || want == maxBytes) return snapshot;

    // The file holds more than its size said (one the system sizes as 0, or
    // one still growing). Rare: read on into a growing buffer up to the bound.
    std::uint8_t probe = 0;
    const auto more = file.readAt(want, std::span(&probe, 1), ec);
    if (!more) return std::nullopt;
    if (*more == 0) return snapshot;
    std::size_t held = want;
    while (true) {
        const std::size_t capacity = std::min(maxBytes, std::max<std::size_t>(held * 2, std::size_t{1} << 16));
        ByteBuffer grown(capacity);
        std::copy(snapshot.bytes.data(), snapshot.bytes.data() + held, grown.data());
        const auto rest = file.readAt(held, grown.span().subspan(held), ec);
        if (!rest) return std::nullopt;
        held += *rest;
        grown.shrink(held);
        snapshot.bytes = std::move(grown);
        if (held < capacity) return snapshot;
        if (capacity == maxBytes) {
            const auto beyond = file.readAt(held, std::span(&probe, 1), ec);
            if (!beyond) return std::nullopt;
            snapshot.cut = *beyond != 0;
            return snapshot;
        }
    }
}

std::optional<FileSnapshot> readBounded(const fs::path& path, std::size_t maxBytes, std::error_code& ec)
{
    SystemFile file = SystemFile::open(path, SystemFile::Access::Read, ec);
    if (!file.isOpen()) return std::nullopt;
    return readBounded(file, maxBytes, ec);
}

std::optional<std::vector<std::uint8_t>> readFilePrefix(const fs::path& path, std::size_t maxBytes, std::error_code& ec)
{
    const auto snapshot = readBounded(path, maxBytes, ec);
    if (!snapshot) return std::nullopt;
    const auto bytes = snapshot->bytes.span();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const fs::path& path, std::error_code& ec)
{
    return readFilePrefix(path, SIZE_MAX, ec);
}

bool isMissingFile(const std::error_code& ec)
{
    return ec == std::errc::no_such_file_or_directory;
}

std::string unreadableText(const std::string& what, const fs::path& path, const std::error_code& ec)
{
    return "the " + what + " \"" + path.string() + "\" cannot be read (" + errorText(ec) + ")";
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

namespace {

// Temporary backup files: this prefix, 16 lower-case hex digits, this suffix.
// The name says whose it is; the digits keep two saves' copies apart.
constexpr std::string_view kTempPrefix = ".trivane-backup-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempDigits = 16;
constexpr int kMaxBackupNames = 100;

std::string localStamp()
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
    return stamp;
}

std::string tempName(std::string_view prefix)
{
    static std::mt19937_64 random{std::random_device{}() ^
                                  static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    static constexpr char kHex[] = "0123456789abcdef";
    std::uint64_t bits = random();
    std::string name(prefix);
    for (std::size_t i = 0; i < kTempDigits; ++i, bits >>= 4) name.push_back(kHex[bits & 0xFU]);
    name += kTempSuffix;
    return name;
}

// A temporary file of ours that no save is writing: a plain file (not a
// link) under exactly our name, whose lock nobody holds. Anything else is
// left where it is.
void removeAbandonedTemps(const fs::path& folder)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& entry = it->path();
        if (!isBackupTempName(entry.filename().string())) continue;
        std::error_code statEc;
        if (fs::symlink_status(entry, statEc).type() != fs::file_type::regular) continue;
        std::error_code openEc;
        bool abandoned = false;
        {
            SystemFile temp = SystemFile::open(entry, SystemFile::Access::Read, openEc);
            abandoned = temp.isOpen() && temp.tryLockExclusive(openEc) == SystemFile::LockResult::Locked;
        }
        // No save writes it now, and none ever opens an existing one again:
        // each creates its own name. Closed first, as some systems refuse to
        // remove an open file.
        std::error_code removeEc;
        if (abandoned) fs::remove(entry, removeEc);
    }
}

bool copyInto(SystemFile& source, SystemFile& target, std::error_code& ec)
{
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    ByteBuffer chunk(kChunk);
    for (std::uint64_t offset = 0;;) {
        const auto got = source.readAt(offset, chunk.span(), ec);
        if (!got) return false;
        if (*got == 0) return true;
        if (!target.writeAt(offset, chunk.span().first(*got), ec)) return false;
        offset += *got;
    }
}

} // namespace

std::optional<TempFile> createTempFile(const fs::path& folder, std::string_view prefix, const fs::path& like,
                                       std::error_code& ec)
{
    for (int attempt = 0; attempt < kMaxBackupNames; ++attempt) {
        TempFile temp{folder / tempName(prefix), SystemFile()};
        temp.file = SystemFile::createNewLike(temp.path, like, ec);
        if (temp.file.isOpen()) return temp;
        if (ec != std::errc::file_exists) return std::nullopt;
    }
    return std::nullopt;
}

bool isBackupTempName(const std::string& name)
{
    if (name.size() != kTempPrefix.size() + kTempDigits + kTempSuffix.size()) return false;
    if (name.compare(0, kTempPrefix.size(), kTempPrefix) != 0) return false;
    if (name.compare(name.size() - kTempSuffix.size(), kTempSuffix.size(), kTempSuffix) != 0) return false;
    const auto digits = std::string_view(name).substr(kTempPrefix.size(), kTempDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

namespace {

// The backup's steps around `fill`, which writes the copy into the new
// temporary file: bool(SystemFile& temp, std::error_code& ec).
template <typename Fill>
std::optional<fs::path> backupWith(const fs::path& file, std::error_code& ec, bool syncName, const Fill& fill)
{
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    removeAbandonedTemps(folder);

    auto created = createTempFile(folder, kTempPrefix, file, ec);
    if (!created) return std::nullopt;
    const fs::path tempPath = std::move(created->path);
    SystemFile temp = std::move(created->file);
    // Held while it is written, so that no other save takes it for abandoned.
    std::error_code lockEc;
    (void)temp.tryLockExclusive(lockEc);

    const auto discard = [&](std::error_code why) -> std::optional<fs::path> {
        temp = SystemFile();
        std::error_code removeEc;
        fs::remove(tempPath, removeEc); // ours, created by this save
        ec = why;
        return std::nullopt;
    };
    if (!fill(temp, ec) || !temp.flush(ec)) return discard(ec);

    const std::string stamp = localStamp();
    // Two saves in the same second (after a reopen) must not replace the first backup.
    for (int attempt = 0; attempt < kMaxBackupNames; ++attempt) {
        // Built as a path: on Windows string() is UTF-8 but a path made from
        // a string reads the code page, which would garble a Latin-1 letter.
        fs::path name = file.filename();
        name += "." + stamp;
        if (attempt > 0) name += "-" + std::to_string(attempt);
        name += ".bak";
        const fs::path target = folder / name;
        if (renameNoReplace(tempPath, target, ec)) {
            // Without this the new name might not survive a crash; the copy itself is whole.
            if (syncName && !syncFolder(folder, ec)) return std::nullopt;
            return target;
        }
        if (ec != std::errc::file_exists) return discard(ec);
    }
    return discard(std::make_error_code(std::errc::file_exists));
}

} // namespace

std::optional<fs::path> backupBeside(SystemFile& source, const fs::path& file, std::error_code& ec, bool syncName)
{
    return backupWith(file, ec, syncName,
                      [&](SystemFile& temp, std::error_code& fillEc) { return copyInto(source, temp, fillEc); });
}

std::optional<fs::path> backupBeside(std::span<const std::uint8_t> bytes, const fs::path& file, std::error_code& ec,
                                     bool syncName)
{
    return backupWith(file, ec, syncName,
                      [&](SystemFile& temp, std::error_code& fillEc) { return temp.writeAt(0, bytes, fillEc); });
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
