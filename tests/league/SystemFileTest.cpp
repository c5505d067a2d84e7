// The promises of the operating-system seam, checked the same way on every
// platform: what it refuses to open, that it never replaces a name, how the
// save lock behaves and how positioned reads and writes meet the file's end.

#include "league/SystemFile.h"

#include "testing/LeagueFixture.h"
#include "testing/SaveTesting.h"
#include "testing/ScopedUmask.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace trivane {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// Ten bytes, and later tests rely on that count for their offsets. The 0x00 would cut the data
// short if anything treated it as a C string, and the bytes from 0x80 up would show a
// signed-character mix-up.
const Bytes kContent = {'L', 'E', 'A', 'G', 'U', 'E', 0x00, 0xFF, 0x7F, 0x80};

// Gives category, number and text, so a failure seen only on one platform can be traced from the
// log alone.
std::string describe(const std::error_code& ec)
{
    return ec.category().name() + std::string(" ") + std::to_string(ec.value()) + ": " + errorText(ec);
}

// Opening each of these must be refused with `expected` and must return at
// once (a FIFO or device that is waited on would hang the test here).
struct SpecialCase {
    const char* what;
    fs::path path;
    std::error_code expected; // empty: any refusal will do (the device may not exist)
};

// Tries both access modes, so each case is opened twice. A refusal means two things together: the
// returned object is not open and `ec` is set.
void expectRefused(const SpecialCase& c)
{
    for (const SystemFile::Access access : {SystemFile::Access::Read, SystemFile::Access::ReadWrite}) {
        std::error_code ec;
        const SystemFile file = SystemFile::open(c.path, access, ec);
        EXPECT_FALSE(file.isOpen()) << c.what;
        EXPECT_TRUE(ec) << c.what;
        if (c.expected) {
            // Both sides are mapped to their portable condition first. The system's own code for a
            // missing file may differ in number and category from
            // `std::errc::no_such_file_or_directory`, so comparing the raw codes could fail on a
            // correct refusal.
            EXPECT_EQ(ec.default_error_condition(), c.expected.default_error_condition())
                << c.what << ": " << describe(ec);
        }
    }
}

TEST(SystemFileOpen, RefusesFoldersAndSpecialFilesAndReportsMissingOnes)
{
    TempDir dir;
    std::vector<SpecialCase> cases = {
        {"a folder", dir.path(), make_error_code(FileError::IsFolder)},
        {"a missing file", dir.path() / "MISSING.PYR", std::make_error_code(std::errc::no_such_file_or_directory)},
    };
#if defined(_WIN32)
    cases.push_back({"NUL", "NUL", make_error_code(FileError::NotRegular)});
    cases.push_back({"CON", "CON", {}});
    cases.push_back({"COM1", "COM1", {}});
    // A named pipe whose server is waiting connects at once; it must still be
    // refused. One waiting instance for each of the two opens.
    const std::wstring pipeName = L"\\\\.\\pipe\\trivane-systemfile-" + std::to_wstring(::GetCurrentProcessId());
    // Both arrays must outlive the loop below: a pending overlapped connect keeps using its
    // OVERLAPPED and event until it completes or the pipe is closed.
    std::array<HANDLE, 2> servers{};
    std::array<OVERLAPPED, 2> waiting{};
    for (std::size_t i = 0; i < servers.size(); ++i) {
        servers[i] = ::CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                        PIPE_TYPE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES, 512, 512, 0, nullptr);
        ASSERT_NE(servers[i], INVALID_HANDLE_VALUE);
        waiting[i].hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        // An overlapped connect returns FALSE, and ERROR_IO_PENDING then says that the instance is
        // listening with no client yet. Any other error would mean the pipe is not in the state
        // this case needs.
        ASSERT_FALSE(::ConnectNamedPipe(servers[i], &waiting[i]));
        ASSERT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_IO_PENDING));
    }
    cases.push_back({"a named pipe", fs::path(pipeName), make_error_code(FileError::NotRegular)});
#else
    cases.push_back({"a character device", "/dev/null", make_error_code(FileError::NotRegular)});
    // The FIFO carries an ordinary player file name, so only its type can be the reason for the
    // refusal.
    const fs::path fifo = dir.path() / "LEAGUE.PYR";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    cases.push_back({"a FIFO without a writer", fifo, make_error_code(FileError::NotRegular)});
#endif
    // Runs while the pipe instances are still listening. Closing them earlier would turn the pipe
    // case into a missing name and the expected error would no longer match.
    for (const SpecialCase& c : cases) expectRefused(c);
#if defined(_WIN32)
    for (std::size_t i = 0; i < servers.size(); ++i) {
        ::CloseHandle(servers[i]);
        ::CloseHandle(waiting[i].hEvent);
    }
#endif
}

TEST(SystemFileOpen, ErrorsHaveTheirOwnTexts)
{
    TempDir dir;
    std::error_code missing;
    (void)SystemFile::open(dir.path() / "MISSING.PYR", SystemFile::Access::Read, missing);
    ASSERT_TRUE(missing);
    const std::string text = errorText(missing);
    EXPECT_FALSE(text.empty());
    // Windows system messages normally end in a carriage return and a line feed. Neither may
    // survive in `errorText`, because callers such as `describe` put the text inside a line of
    // their own.
    EXPECT_NE(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);

    EXPECT_EQ(errorText(make_error_code(FileError::IsFolder)), "a folder, not a file");
    // Compares the two texts with each other rather than with fixed wording, so either may be
    // reworded as long as they stay distinct.
    EXPECT_NE(errorText(make_error_code(FileError::NotRegular)), errorText(make_error_code(FileError::TooLarge)));
}

TEST(SystemFileCreate, MakesANewFileButNeverTakesAnExistingName)
{
    TempDir dir;
    const fs::path taken = dir.path() / "LEAGUE.PYR";
    writeBytes(taken, kContent);

    std::error_code ec;
    SystemFile refused = SystemFile::createNew(taken, ec);
    EXPECT_FALSE(refused.isOpen());
    EXPECT_EQ(ec, std::errc::file_exists) << describe(ec);
    // The refusal alone is not enough: an open that truncated the file before failing would lose
    // its bytes, so they are read back.
    EXPECT_EQ(readBytes(taken), kContent);

    const fs::path fresh = dir.path() / "LEAGUE.PYR.tmp";
    SystemFile created = SystemFile::createNew(fresh, ec);
    ASSERT_TRUE(created.isOpen()) << describe(ec);
    EXPECT_EQ(created.size(ec), 0U);
    EXPECT_TRUE(created.writeAt(0, kContent, ec)) << describe(ec);
    EXPECT_TRUE(created.flush(ec)) << describe(ec);
    // Read back through a second open while `created` still exists, so the bytes must be visible
    // to others without closing the file first.
    EXPECT_EQ(readBytes(fresh), kContent);
}

// The link's name exists though its target does not. A creation that followed the link would
// succeed and make "elsewhere", so both the error and the absent target are checked.
TEST(SystemFileCreate, ADanglingLinkCountsAsTakenAndIsNotFollowed)
{
    TempDir dir;
    const fs::path target = dir.path() / "elsewhere";
    const fs::path link = dir.path() / "LEAGUE.PYR.bak";
    if (!testing::makeSymlink(target, link)) GTEST_SKIP() << "no symbolic links here";

    std::error_code ec;
    const SystemFile file = SystemFile::createNew(link, ec);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(ec, std::errc::file_exists) << describe(ec);
    EXPECT_FALSE(fs::exists(target)) << "the link was followed";
}

#if !defined(_WIN32)
// A copy of a file's bytes has the file's permission bits, whatever the
// umask: one that would leave more could not widen it, one that would leave
// fewer would narrow it. A model that cannot be looked at gives the owner's
// read and write alone.
TEST(SystemFileCreate, ACopyHasItsModelsPermissionBitsWhateverTheUmask)
{
    TempDir dir;
    const fs::path model = dir.path() / "LEAGUE.PYR";
    writeBytes(model, kContent);
    // 0400 is the hard case: the copy must end up without write permission and yet be writable
    // through the object that created it.
    for (const mode_t bits : {mode_t{0600}, mode_t{0640}, mode_t{0644}, mode_t{0660}, mode_t{0400}}) {
        // Mask 0 takes nothing away, 022 takes writing from group and others, 077 takes everything
        // from them. With 0660 and 022, a mode passed only at creation would end as 0640, while
        // 0660 is expected.
        for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
            // The numbers appear in decimal in the trace: 0640 is shown as 416.
            SCOPED_TRACE("bits " + std::to_string(bits) + ", umask " + std::to_string(mask));
            fs::permissions(model, static_cast<fs::perms>(bits));
            const testing::ScopedUmask umask(mask);
            const fs::path copy = dir.path() / "copy";
            std::error_code ec;
            {
                SystemFile created = SystemFile::createNewLike(copy, model, ec);
                ASSERT_TRUE(created.isOpen()) << describe(ec);
                // POSIX checks permissions when a file is opened, not at each write, so an object
                // opened for writing keeps that right under mode 0400.
                EXPECT_TRUE(created.writeAt(0, kContent, ec)) << "a copy of a read-only file is written still";
            }
            EXPECT_EQ(testing::permissionBits(copy), static_cast<int>(bits));
            // The name has to be free again, or the next combination would be refused as already
            // taken.
            fs::remove(copy);
        }
    }
    fs::permissions(model, fs::perms::owner_read | fs::perms::owner_write);
    // With a mask of 0 nothing is filtered by the system, so the 0600 below has to be chosen by
    // `createNewLike` itself.
    const testing::ScopedUmask umask(0);
    std::error_code ec;
    EXPECT_TRUE(SystemFile::createNewLike(dir.path() / "copy", dir.path() / "MISSING", ec).isOpen()) << describe(ec);
    EXPECT_EQ(testing::permissionBits(dir.path() / "copy"), 0600);
}

// Only root may give a file away. Root's copy gets the model's owner and
// group; a user's copy whose group cannot be the model's gives its own group
// only what the model gives everybody.
TEST(SystemFileCreate, ACopyGetsTheModelsGroupOrGivesItsOwnGroupNoMoreThanOthers)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the model another owner and group";
    constexpr uid_t kNobody = 65534;
    constexpr gid_t kForeignGroup = 54321; // no group nobody belongs to
    TempDir dir;
    // The child process below runs as nobody and must be able to create its copy in this folder.
    fs::permissions(dir.path(), fs::perms::all);
    const fs::path model = dir.path() / "LEAGUE.PYR";
    writeBytes(model, kContent);
    ASSERT_EQ(::chown(model.c_str(), kNobody, kForeignGroup), 0);
    const testing::ScopedUmask umask(0);
    for (const mode_t bits : {mode_t{0640}, mode_t{0644}}) {
        SCOPED_TRACE(bits);
        fs::permissions(model, static_cast<fs::perms>(bits));
        std::error_code ec;
        const fs::path rootCopy = dir.path() / "root-copy";
        ASSERT_TRUE(SystemFile::createNewLike(rootCopy, model, ec).isOpen()) << describe(ec);
        struct stat st {};
        ASSERT_EQ(::stat(rootCopy.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kNobody);
        EXPECT_EQ(st.st_gid, kForeignGroup);
        // `st_mode` also holds the file type, so it is masked down to the nine permission bits
        // before comparing.
        EXPECT_EQ(st.st_mode & 0777, bits);
        fs::remove(rootCopy);

        // As nobody, whose own group is not the model's: 0640 gives the
        // group nothing (others get nothing), 0644 gives it reading.
        const fs::path userCopy = dir.path() / "user-copy";
        const mode_t expected = bits == 0640 ? 0600 : 0644;
        // The block runs in a child process, so giving up root there leaves this process as it
        // was. The group is changed first, because after `setuid` the child would no longer be
        // allowed to change it. `_Exit` skips destructors and exit handlers, and each failing step
        // has its own code: 3 for the identity, 4 for the creation, 5 for the stat, 1 for a wrong
        // result.
        EXPECT_EXIT(
            {
                if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) std::_Exit(3);
                std::error_code childEc;
                if (!SystemFile::createNewLike(userCopy, model, childEc).isOpen()) std::_Exit(4);
                struct stat made {};
                if (::stat(userCopy.c_str(), &made) != 0) std::_Exit(5);
                std::_Exit(made.st_gid != kForeignGroup && (made.st_mode & 0777) == expected ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
        fs::remove(userCopy);
    }
}
#endif

TEST(SystemFileRename, MovesToAFreeNameAndNeverReplaces)
{
    TempDir dir;
    const fs::path from = dir.path() / "LEAGUE.PYR.tmp";
    const fs::path to = dir.path() / "LEAGUE.PYR.bak";
    const Bytes other = {'o', 't', 'h', 'e', 'r'};
    writeBytes(from, kContent);
    writeBytes(to, other);

    std::error_code ec;
    EXPECT_FALSE(renameNoReplace(from, to, ec));
    EXPECT_EQ(ec, std::errc::file_exists) << describe(ec);
    // Both files are compared, since a refused rename must leave the source in place as well as
    // the file that holds the name.
    EXPECT_EQ(readBytes(from), kContent);
    EXPECT_EQ(readBytes(to), other);

    fs::remove(to);
    EXPECT_TRUE(renameNoReplace(from, to, ec)) << describe(ec);
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(readBytes(to), kContent);
    EXPECT_TRUE(syncFolder(dir.path(), ec)) << describe(ec);
}

TEST(SystemFileRename, ADanglingLinkAtTheNewNameIsNotReplaced)
{
    TempDir dir;
    const fs::path from = dir.path() / "LEAGUE.PYR.tmp";
    const fs::path to = dir.path() / "LEAGUE.PYR.bak";
    writeBytes(from, kContent);
    if (!testing::makeSymlink(dir.path() / "elsewhere", to)) GTEST_SKIP() << "no symbolic links here";

    std::error_code ec;
    EXPECT_FALSE(renameNoReplace(from, to, ec));
    EXPECT_EQ(ec, std::errc::file_exists) << describe(ec);
    // `is_symlink` looks at the link itself. `exists` would follow it and report false whether or
    // not the link was still there.
    EXPECT_TRUE(fs::is_symlink(to));
    EXPECT_EQ(readBytes(from), kContent);
}

// Each test starts with a fresh file and opens it several times over. Locks are held per open, so
// two objects in one process compete just as two programs would.
class SystemFileLock : public ::testing::Test {
protected:
    void SetUp() override { writeBytes(path, kContent); }

    // Makes a new, independent open on every call. The check is an EXPECT because ASSERT cannot be
    // used in a function that returns a value, so after a failure the caller gets a closed file.
    SystemFile openFile(SystemFile::Access access = SystemFile::Access::ReadWrite)
    {
        std::error_code ec;
        SystemFile file = SystemFile::open(path, access, ec);
        EXPECT_TRUE(file.isOpen()) << describe(ec);
        return file;
    }

    // Tries the lock and checks the error contract along the way: `ec` is set for Failed and clear
    // for Locked and Busy. Being kept out by another holder is an ordinary answer, not an error.
    static SystemFile::LockResult lock(SystemFile& file)
    {
        std::error_code ec;
        const SystemFile::LockResult result = file.tryLockExclusive(ec);
        EXPECT_EQ(result == SystemFile::LockResult::Failed, static_cast<bool>(ec)) << describe(ec);
        return result;
    }

    // Must stay above `path`, whose initializer uses it; members are initialized in the order they
    // are declared.
    TempDir dir;
    fs::path path = dir.path() / "LEAGUE.PYR";
};

TEST_F(SystemFileLock, IsBusyForASecondOpenUntilUnlocked)
{
    SystemFile first = openFile();
    // Opened for reading only, which shows that the exclusive lock does not require write access.
    SystemFile second = openFile(SystemFile::Access::Read);
    ASSERT_EQ(lock(first), SystemFile::LockResult::Locked);
    EXPECT_EQ(lock(first), SystemFile::LockResult::Locked) << "the holder asking again is not kept out";
    EXPECT_EQ(lock(second), SystemFile::LockResult::Busy);
    // `first` was granted the lock twice, yet one `unlock` frees it: the requests are not counted.
    first.unlock();
    EXPECT_EQ(lock(second), SystemFile::LockResult::Locked);
    EXPECT_EQ(lock(first), SystemFile::LockResult::Busy);
}

TEST_F(SystemFileLock, IsFreeAgainOnceTheHolderIsClosedOrMovedFrom)
{
    {
        SystemFile holder = openFile();
        ASSERT_EQ(lock(holder), SystemFile::LockResult::Locked);
        // From here on `moved` holds the lock, and the emptied `holder` must not release it. The
        // inner scope then ends without any call to `unlock`, so destruction has to free the lock
        // for `later`.
        SystemFile moved = std::move(holder);
        SystemFile other = openFile();
        EXPECT_EQ(lock(other), SystemFile::LockResult::Busy) << "the lock moves with the file";
    }
    SystemFile later = openFile();
    EXPECT_EQ(lock(later), SystemFile::LockResult::Locked);
}

TEST_F(SystemFileLock, NeverStopsAnotherOpenFromReadingOrWriting)
{
    SystemFile holder = openFile();
    ASSERT_EQ(lock(holder), SystemFile::LockResult::Locked);

    // What the game does while a save holds the lock: plain reads and writes.
    SystemFile other = openFile();
    std::error_code ec;
    std::array<std::uint8_t, 10> seen{};
    EXPECT_EQ(other.readAt(0, seen, ec), kContent.size()) << describe(ec);
    EXPECT_EQ(Bytes(seen.begin(), seen.end()), kContent);
    const Bytes patch = {'X', 'Y'};
    EXPECT_TRUE(other.writeAt(8, patch, ec)) << describe(ec);
    // Offset 10 is the end of the file, so these two bytes extend it to 12, while the write at 8
    // replaced bytes in place. A lock that covered the file's bytes, or the range just past them,
    // could block one of the two.
    EXPECT_TRUE(other.writeAt(kContent.size(), patch, ec)) << describe(ec) << ": growing the file";

    Bytes expected = kContent;
    expected[8] = 'X';
    expected[9] = 'Y';
    expected.insert(expected.end(), patch.begin(), patch.end());
    EXPECT_EQ(readBytes(path), expected);
}

TEST(SystemFileBytes, ReadsAndWritesAtOffsetsUpToAndPastTheEnd)
{
    TempDir dir;
    const fs::path path = dir.path() / "LEAGUE.PYR";
    writeBytes(path, kContent);
    std::error_code ec;
    SystemFile file = SystemFile::open(path, SystemFile::Access::ReadWrite, ec);
    ASSERT_TRUE(file.isOpen()) << describe(ec);

    struct ReadCase {
        std::uint64_t offset;
        std::size_t want;
        std::size_t got;
    };
    // A read is cut at the end of the ten bytes: from offset 6 a request for 10 gets 10 - 6 = 4.
    // At the end or beyond it gets 0. The offset 2^40 would become 0 if it were cut to 32 bits,
    // and the read would then wrongly return one byte.
    const ReadCase reads[] = {{0, 10, 10}, {3, 4, 4}, {6, 10, 4}, {10, 5, 0}, {1000, 5, 0}, {std::uint64_t{1} << 40, 1, 0}};
    for (const ReadCase& r : reads) {
        // The filler 0xEE does not occur in `kContent`, so a byte counted as read but never stored
        // fails the comparison below.
        std::vector<std::uint8_t> buffer(r.want, 0xEE);
        const auto got = file.readAt(r.offset, buffer, ec);
        // Asks whether there is a result at all, not whether it is above zero: reading 0 bytes at
        // the end is a success.
        ASSERT_TRUE(got) << r.offset << ": " << describe(ec);
        EXPECT_EQ(*got, r.got) << "at " << r.offset;
        for (std::size_t i = 0; i < *got; ++i) EXPECT_EQ(buffer[i], kContent[r.offset + i]) << r.offset << '+' << i;
    }

    // A write past the end grows the file; the gap reads as zeros.
    const Bytes tail = {0xAB, 0xCD};
    // The file ends at 10, so bytes 10 to 13 become the gap and the two new bytes bring the size
    // to 14 + 2 = 16.
    ASSERT_TRUE(file.writeAt(14, tail, ec)) << describe(ec);
    EXPECT_EQ(file.size(ec), 16U);
    Bytes expected = kContent;
    expected.insert(expected.end(), {0, 0, 0, 0, 0xAB, 0xCD});
    EXPECT_EQ(readBytes(path), expected);

    const Bytes middle = {'m', 'i', 'd'};
    // Overwrites bytes 2 to 4 only. The full comparison below also shows that a write in the
    // middle neither truncates the file nor shifts what follows.
    ASSERT_TRUE(file.writeAt(2, middle, ec)) << describe(ec);
    ASSERT_TRUE(file.flush(ec)) << describe(ec);
    std::copy(middle.begin(), middle.end(), expected.begin() + 2);
    EXPECT_EQ(readBytes(path), expected);
    std::vector<std::uint8_t> whole(64);
    // The buffer holds 64 bytes but the file only 16, so the count must be 16 and the comparison
    // after it covers just those.
    EXPECT_EQ(file.readAt(0, whole, ec), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), whole.begin()));

    // A file open for reading refuses writes and has nothing to flush.
    SystemFile reader = SystemFile::open(path, SystemFile::Access::Read, ec);
    ASSERT_TRUE(reader.isOpen()) << describe(ec);
    EXPECT_FALSE(reader.writeAt(0, middle, ec));
    EXPECT_TRUE(ec);
    EXPECT_TRUE(reader.flush(ec)) << describe(ec);
    // The refused write was aimed at offset 0, so any byte that slipped through would show here.
    EXPECT_EQ(readBytes(path), expected);
}

TEST(SystemFileBytes, AClosedFileRefusesEverything)
{
    // A default-constructed object stands for no file. Each operation must report failure rather
    // than pass an invalid handle on to the system.
    SystemFile none;
    std::error_code ec;
    std::array<std::uint8_t, 4> buffer{};
    EXPECT_FALSE(none.isOpen());
    EXPECT_FALSE(none.size(ec));
    EXPECT_FALSE(none.readAt(0, buffer, ec));
    EXPECT_FALSE(none.writeAt(0, buffer, ec));
    EXPECT_FALSE(none.flush(ec));
    // Failed, not Busy: a caller may wait and retry on Busy, which would never end well without a
    // file.
    EXPECT_EQ(none.tryLockExclusive(ec), SystemFile::LockResult::Failed);
    EXPECT_TRUE(ec);
}

TEST(SystemFileNames, ALatin1LetterInTheFolderAndFileNameWorks)
{
    TempDir dir;
    const fs::path folder = dir.path() / fs::path(u8"Liga Espa\u00f1a");
    fs::create_directory(folder);
    const fs::path file = folder / fs::path(u8"A\u00d1O.PYR");
    const fs::path renamed = folder / fs::path(u8"A\u00d1O.PYR.b\u00e4k");

    std::error_code ec;
    {
        SystemFile created = SystemFile::createNew(file, ec);
        ASSERT_TRUE(created.isOpen()) << describe(ec);
        ASSERT_TRUE(created.writeAt(0, kContent, ec)) << describe(ec);
    }
    std::vector<fs::path> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    // Guards the access to `names[0]` and shows that creating the file left no second entry, such
    // as one under a differently encoded name.
    ASSERT_EQ(names.size(), 1U);
    EXPECT_EQ(names[0], fs::path(u8"A\u00d1O.PYR")) << "the name is stored as written";

    SystemFile opened = SystemFile::open(file, SystemFile::Access::ReadWrite, ec);
    ASSERT_TRUE(opened.isOpen()) << describe(ec);
    std::array<std::uint8_t, 10> seen{};
    EXPECT_EQ(opened.readAt(0, seen, ec), kContent.size());
    EXPECT_EQ(opened.tryLockExclusive(ec), SystemFile::LockResult::Locked);
    // Replaces the open file with an empty one before the rename, since Windows can refuse to
    // rename a file that is still held open.
    opened = SystemFile();

    EXPECT_TRUE(renameNoReplace(file, renamed, ec)) << describe(ec);
    EXPECT_EQ(readBytes(renamed), kContent);
}

} // namespace
} // namespace trivane
