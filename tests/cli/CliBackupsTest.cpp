// backups and restore end to end: the backups a re-spread leaves, and
// putting one back.

#include "tests/cli/CliExpect.h"

#include <gtest/gtest.h>

#include <regex>

namespace trivane::cli::test {
namespace {

namespace fs = std::filesystem;

// A straight re-spread of the six rostered linemen's speed from `max` down to 40.
std::vector<std::string> respread(const WrittenLeague& w, const std::string& max = "90")
{
    return {"respread", w.path(), "--group", "17",  "--players", "starters", "--rating", "SP",
            "--min",    "40",     "--max",   max,   "--curve",   "straight"};
}

// Covers a save without backups, two real backups, and a file that has a backup's name but not its
// size.
TEST(Backups, ListsTheSavesBackupsNewestFirst)
{
    WrittenLeague w(linemenLeague());
    EXPECT_EQ(runOk({"backups", w.path()}), (json{{"backups", json::array()}}));

    // Six rows from 90 down to 40 step by 10: 90, 80, 70, 60, 50, 40. The second run steps by 11:
    // 95, 84, 73, 62, 51, 40. Each backup holds the player file as it was just before its run, so
    // the first one has the fixture's speeds.
    const std::string first = runOk(respread(w))["backup"];
    const std::string second = runOk(respread(w, "95"))["backup"];
    // The name follows the backup pattern, so the file is listed, and its early date puts it last.
    fs::path foreign = w.dir.path() / (w.pyr().filename().string() + ".20200101-000000.bak");
    testing::Bytes cut = testing::readBytes(w.pyr());
    // One whole 60-byte record less, so the size no longer fits the league.
    cut.resize(cut.size() - 60);
    testing::writeBytes(foreign, cut);

    const CliResult run = runCli({"backups", w.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    const json doc = run.json();
    ASSERT_EQ(doc["backups"].size(), 3U) << doc.dump();
    // The key order is checked on the printed text.
    EXPECT_EQ(keysInOrder(run.out, {"backups", "0"}),
              (std::vector<std::string>{"path", "time", "size", "differing_records", "refused"}));
    const json& newest = doc["backups"][0];
    const json& older = doc["backups"][1];
    const json& misfit = doc["backups"][2];
    // Two saves in one second get names that still sort by age.
    EXPECT_EQ(newest["path"], second);
    EXPECT_EQ(older["path"], first);
    // The second save, 95..40, moved the first five rows (the sixth keeps 40);
    // against the original all six differ.
    EXPECT_EQ(newest["differing_records"], 5);
    EXPECT_EQ(older["differing_records"], 6);
    EXPECT_EQ(newest["size"], testing::readBytes(w.pyr()).size());
    EXPECT_EQ(newest["refused"], nullptr);
    EXPECT_TRUE(std::regex_match(newest["time"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
    EXPECT_EQ(misfit["path"], foreign.string());
    // The time comes from the stamp in the name, as the file itself was written just now.
    EXPECT_EQ(misfit["time"], "2020-01-01 00:00:00");
    // A refused backup is not compared, so it has null here and a reason in the next field.
    EXPECT_EQ(misfit["differing_records"], nullptr);
    EXPECT_NE(misfit["refused"].get<std::string>().find("bytes"), std::string::npos) << misfit.dump();
}

// ---- restore -------------------------------------------------------------------

TEST(Restore, PutsTheOriginalBackByteForByte)
{
    // Three restores follow one another on the same league: one with a copy, one with nothing to
    // do, and one with --no-backup. Each relies on the state that the step before it left.
    WrittenLeague w(linemenLeague());
    const testing::Bytes original = testing::readBytes(w.pyr());
    const std::string backup = runOk(respread(w))["backup"];
    const testing::Bytes respreadFile = testing::readBytes(w.pyr());
    // Without this check, a re-spread that changed nothing would let the restore pass without
    // doing any work.
    ASSERT_NE(respreadFile, original);

    const json doc = runOk({"restore", w.path(), backup});
    EXPECT_EQ(testing::readBytes(w.pyr()), original);
    EXPECT_EQ(doc["restored"], backup);
    // The straight 90..40 changed four of the six speeds; those four go back.
    EXPECT_EQ(doc["written"], 4);
    // The restore makes a backup of its own, so it can be undone in the same way.
    ASSERT_TRUE(doc["backup"].is_string()) << doc.dump();
    EXPECT_EQ(testing::readBytes(doc["backup"].get<std::string>()), respreadFile) << "the file before the restore is kept";
    EXPECT_EQ(testing::readBytes(backup), original) << "the restored backup stays";

    // Once more: nothing differs, nothing is written, no copy is made.
    const auto files = fileNames(w.dir.path());
    EXPECT_EQ(runOk({"restore", w.path(), backup}), (json{{"restored", backup}, {"backup", nullptr}, {"written", 0}}));
    EXPECT_EQ(fileNames(w.dir.path()), files);

    // Without a copy.
    runOk(respread(w, "70"));
    // Taken after the second re-spread, which added a backup too; from here on the folder must
    // stay as it is.
    const auto before = fileNames(w.dir.path());
    const json bare = runOk({"restore", w.path(), backup, "--no-backup"});
    EXPECT_EQ(bare["backup"], nullptr);
    EXPECT_EQ(testing::readBytes(w.pyr()), original);
    EXPECT_EQ(fileNames(w.dir.path()), before);
}

// Runs restore on files that differ from a real backup in one respect or another, and checks after
// each that the player file and the folder are as before.
TEST(Restore, ABackupThatDoesNotFitTheLeagueIsRefusedAndChangesNothing)
{
    WrittenLeague w(linemenLeague());
    const std::string backup = runOk(respread(w))["backup"];
    const testing::Bytes current = testing::readBytes(w.pyr());
    const testing::Bytes copy = testing::readBytes(backup);

    // Another league's player file of the very same size: other header, other ids.
    testing::LeagueFixture other = linemenLeague();
    // The ids differ as well, yet the message is expected to name the header.
    other.playerFileHeader = testing::Bytes(60, 0x33);
    for (TPlayer& p : other.players) p.Id = static_cast<std::uint16_t>(p.Id + 1000);
    testing::Bytes shifted = copy;
    // Flipping the first byte of player 100's record is enough to make it another player's; the
    // message counts that record as 1.
    shifted[w.fx.recordOffset(100)] ^= 0xFF; // record 1 holds another player
    testing::Bytes shorter = copy;
    shorter.resize(shorter.size() - 60);
    testing::Bytes ragged = copy;
    // Taking off 7 bytes leaves a length that whole 60-byte records cannot fill, unlike the case
    // above, which is short by exactly one record.
    ragged.resize(ragged.size() - 7);
    struct Case {
        const char* what;
        testing::Bytes bytes;
        std::string fragment;
    };
    const std::vector<Case> cases{
        {"another header", other.playerFileBytes(), "header"},
        {"another player's record", shifted, "record 1"},
        {"one record fewer", shorter, "bytes"},
        {"another record length", ragged, "60-byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path foreign = w.dir.path() / "foreign.bak";
        testing::writeBytes(foreign, c.bytes);
        // Listed after foreign.bak is written, so any additional name later on would be a copy
        // made by restore.
        const auto files = fileNames(w.dir.path());
        const CliResult r = runCli({"restore", w.path(), foreign.string()});
        expectFailure(r, 1, {"foreign.bak", c.fragment, "Nothing was changed"});
        EXPECT_EQ(testing::readBytes(w.pyr()), current);
        EXPECT_EQ(fileNames(w.dir.path()), files) << "no copy made";
        fs::remove(foreign);
    }
    // Far larger than the player file (sparse): refused by its size, which is named, without reading it all.
    const fs::path huge = w.dir.path() / "huge.bak";
    testing::writeBytes(huge, copy);
    // 1 << 33 is 8589934592, the number the message must show. Growing the file this way adds
    // zeros and keeps the valid backup at its start, so the content alone would not give it away
    // at once.
    fs::resize_file(huge, std::uintmax_t{1} << 33);
    expectFailure(runCli({"restore", w.path(), huge.string()}), 1, {"huge.bak", "8589934592 bytes", "Nothing was changed"});
    fs::remove(huge);
    expectFailure(runCli({"restore", w.path(), (w.dir.path() / "none.bak").string()}), 1, {"none.bak"});
    // A folder given in place of a backup is refused too.
    expectFailure(runCli({"restore", w.path(), w.dir.path().string()}), 1, {"Cannot restore"});
    EXPECT_EQ(testing::readBytes(w.pyr()), current);
}

// Symbolic links are left out of the listing and refused by restore, even when they lead to a
// valid backup.
TEST(Restore, OnlyARegularFileIsTakenAsABackup)
{
#if defined(_WIN32)
    GTEST_SKIP() << "symbolic links need a privilege on Windows that tests do not have";
#else
    WrittenLeague w(linemenLeague());
    const fs::path backup = runOk(respread(w))["backup"].get<std::string>();
    const testing::Bytes current = testing::readBytes(w.pyr());
    // Named as backups are: one links to the backup, one to the player file itself.
    const std::string stem = w.pyr().filename().string();
    // With names that match the pattern, the links can be left out of the list only for what they
    // are.
    const fs::path toBackup = w.dir.path() / (stem + ".20200101-000000.bak");
    const fs::path toPlayerFile = w.dir.path() / (stem + ".20200101-000001.bak");
    fs::create_symlink(backup, toBackup);
    fs::create_symlink(w.pyr(), toPlayerFile);

    const json listed = runOk({"backups", w.path()});
    ASSERT_EQ(listed["backups"].size(), 1U) << listed.dump();
    EXPECT_EQ(listed["backups"][0]["path"], backup.string());

    // Both links already exist here and belong to the expected listing.
    const auto files = fileNames(w.dir.path());
    for (const fs::path& link : {toBackup, toPlayerFile}) {
        SCOPED_TRACE(link.string());
        expectFailure(runCli({"restore", w.path(), link.string()}), 1,
                      {link.filename().string(), "symbolic link", "Nothing was changed"});
        EXPECT_EQ(testing::readBytes(w.pyr()), current);
        EXPECT_EQ(fileNames(w.dir.path()), files) << "no copy made";
    }
    // Given by its own path the player file is no link, so it needs a refusal of its own.
    expectFailure(runCli({"restore", w.path(), w.pyr().string()}), 1, {"the player file itself"});
#endif
}

// A file-size limit makes the restore fail in the middle of the records it has to put back, and
// the file must then be the re-spread one to the last byte.
TEST(Restore, AWriteThatFailsPartwayRestoresNothing)
{
    if (!kHasFileSizeLimit) GTEST_SKIP() << "needs a per-process file-size limit (POSIX)";
    WrittenLeague w(linemenLeague());
    const testing::Bytes original = testing::readBytes(w.pyr());
    const std::string backup = runOk(respread(w))["backup"];
    const testing::Bytes respreadFile = testing::readBytes(w.pyr());
    // Writes reach the file only below Zed Ames' record (102): of the four
    // records to put back (101, 102, 104, 110) only Al Adams' (101) could go.
    CliOptions limited;
    // The limit is the offset where record 102 starts: bytes before it can be written, bytes from
    // there on cannot. With --no-backup the run does not fail earlier, while making a copy of the
    // whole file.
    limited.fileSizeLimit = w.fx.recordOffset(102);
    const CliResult r = runCli({"restore", w.path(), backup, "--no-backup"}, limited);
    EXPECT_EQ(r.status, 1) << r.err;
    ASSERT_EQ(r.errLines().size(), 1U) << r.err;
    EXPECT_NE(r.errLines()[0].find("Could not restore"), std::string::npos) << r.err;
    // The result document is printed even though the command fails.
    const json doc = r.json();
    const testing::Bytes now = testing::readBytes(w.pyr());
    int putBack = 0;
    for (std::size_t i = 0; i < w.fx.players.size(); ++i) {
        const auto id = static_cast<std::uint16_t>(100 + i);
        const auto at = static_cast<std::ptrdiff_t>(w.fx.recordOffset(id));
        // Cuts out one 60-byte record, the record size of a version 2 league.
        const auto record = [&](const testing::Bytes& b) { return testing::Bytes(b.begin() + at, b.begin() + at + 60); };
        const bool wasRestored = record(now) == record(original);
        EXPECT_TRUE(wasRestored || record(now) == record(respreadFile)) << "record " << id << " wholly old or new";
        // A record that the re-spread left alone, such as 103 with speed 90, equals both files and
        // says nothing about the restore, so it is not counted.
        if (wasRestored && record(original) != record(respreadFile)) ++putBack;
    }
    EXPECT_EQ(doc["written"], 0);
    EXPECT_EQ(putBack, 0) << "all or nothing: not even Al Adams' record";
    EXPECT_EQ(now, respreadFile);
}

} // namespace
} // namespace trivane::cli::test
