// respread end to end: the same records written as the dialogs' re-spread
// writes, the backup, the dry run, and saves that fail part of the way.

#include "curves/Curves.h"
#include "league/SaveJournal.h"
#include "league/SystemFile.h"
#include "league/Tleague.h"
#include "tests/cli/CliExpect.h"
#include "logic/CurveSelection.h"
#include "logic/CurveSession.h"
#include "logic/ListRowStore.h"
#include "testing/CurveFill.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <regex>

namespace trivane::cli::test {
namespace {

namespace fs = std::filesystem;

// Runs the respread command as a separate process on throwaway leagues and checks its JSON
// document, exit status, error line and the files left in the folder. A Respread value holds one
// set of options and turns it into the argument list; with() adds flags to that list. Successful
// saves are compared with two independent references: the same save made in-process through
// CurveSession, and the fixture's own encoding from savedFile. The failure tests bring about one
// obstacle each, mostly by way of CliOptions, and check that the player file is unchanged, except
// where only the output of a finished save is lost.
struct Respread {
    int group = 17;
    std::string players = "starters";
    std::string rating = "SP";
    bool potential = false;
    std::string min = "40";
    std::string max = "90";
    std::string curve = "straight";

    // The parity cases fill this struct by position, so the order of the fields above is part of
    // their meaning: group, players, rating, potential, min, max, curve. Swapping two of the
    // string fields would still compile and silently test something else.
    std::vector<std::string> args(const std::string& league) const
    {
        // Each option and its value are separate arguments, and min and max stay strings so that a
        // leading zero such as "05" reaches the tool as typed.
        std::vector<std::string> a{"respread", league,   "--group", std::to_string(group), "--players", players,
                                   "--rating", rating,   "--min",   min,                   "--max",     max,
                                   "--curve",  curve};
        if (potential) a.push_back("--potential");
        return a;
    }
};

// The argument list is taken by value, so the caller's list stays as it was. The test that loops
// over backup and no backup relies on this when it builds both variants from one list.
std::vector<std::string> with(std::vector<std::string> args, std::initializer_list<std::string> more)
{
    args.insert(args.end(), more);
    return args;
}

// ---- the same bytes as the dialogs' re-spread ------------------------------

// What the Options dialog, Apply and Save do on the first re-spread of a run,
// on the core the dialogs are built on.
struct DialogRun {
    std::vector<logic::CurveRowSummary> rows;
    logic::SaveOutcome outcome;
};

// Reference run for the parity test. It goes through the session directly, in the order fill,
// apply, summary, save, and never starts the command line tool, so both sides share only the core
// code.
DialogRun respreadAsTheDialogs(const std::string& leaguePath, const Respread& r)
{
    // Rating indices start at 1, like the loop over the ratings in savedFile; index 0 is not used
    // here.
    static const std::map<std::string, int> ratings{{"AC", 1}, {"AG", 2}, {"DI", 3}, {"EN", 4}, {"HA", 5},
                                                    {"IN", 6}, {"SP", 7}, {"ST", 8}};
    static const std::map<std::string, logic::CurveKind> curves{{"straight", logic::CurveKind::Straight},
                                                               {"bell", logic::CurveKind::Bell},
                                                               {"log", logic::CurveKind::Log},
                                                               {"exp", logic::CurveKind::Exp}};
    std::string upper = r.rating;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A rating may be given by name in either case or as a number. "sp" becomes "SP" and gives 7;
    // "7" is not in the table, so stoi turns it into the same 7. Text that is neither makes stoi
    // throw, which fails the test.
    const int rating = ratings.count(upper) != 0 ? ratings.at(upper) : std::stoi(r.rating);

    Tleague league(leaguePath);
    logic::CurveSelection selection;
    // The choices are found by substring search, so their order in the comma-separated text does
    // not matter: "college,free-agents,starters" sets all three flags.
    selection.UseStarters = r.players.find("starters") != std::string::npos;
    // Free agents and college players are asked for only when the league has such a list, so a
    // case may name them for a league without one.
    selection.UseFreeAgents = r.players.find("free-agents") != std::string::npos && league.HasFreeAgents();
    selection.UseCollege = r.players.find("college") != std::string::npos && league.HasCollege();
    selection.UseActual = !r.potential;
    selection.PositionGroup = static_cast<std::uint8_t>(r.group);
    selection.RatingIndex = static_cast<std::uint8_t>(rating);

    logic::ListRowStore list(true); // the Apply Curve list sorts itself
    logic::CurveSession session(list);
    trivane::testing::fillCurveList(session, league, selection);
    // The limits are passed as text, leading zeros included. A failure here is recorded but does
    // not stop the function, since EXPECT can be used in a function that returns a value and
    // ASSERT cannot.
    EXPECT_TRUE(session.apply(r.min, r.max).ok); // the two-digit fields' texts
    DialogRun run;
    // The rows as the list shows them at Save: after it, the list's rating
    // column reads the values saved.
    run.rows = session.summary(curves.at(r.curve));
    run.outcome = session.save(league, curves.at(r.curve));
    return run;
}

// The league is held as a function rather than as a finished fixture, so it is built when the test
// runs, and calling it twice gives the two sides separate copies.
struct ParityCase {
    const char* label;
    std::function<testing::LeagueFixture()> league;
    Respread respread;
};

// GoogleTest finds this overload by the parameter's type and prints the label when a case fails.
// Without it the parameter would appear as a dump of raw bytes.
void PrintTo(const ParityCase& c, std::ostream* os) { *os << c.label; }

class RespreadParity : public ::testing::TestWithParam<ParityCase> {};

TEST_P(RespreadParity, WritesThePlayerFileByteForByteAsTheDialogsDo)
{
    const ParityCase& c = GetParam();
    // Two leagues in separate places start from equal bytes, which the ASSERT below confirms.
    // Without that check, a difference after the saves could come from the fixtures and not from
    // the re-spread.
    WrittenLeague viaCli(c.league());
    WrittenLeague viaDialogs(c.league());
    const testing::Bytes original = testing::readBytes(viaCli.pyr());
    ASSERT_EQ(original, testing::readBytes(viaDialogs.pyr()));

    const json doc = runOk(c.respread.args(viaCli.path()));
    const DialogRun dialogs = respreadAsTheDialogs(viaDialogs.path(), c.respread);
    ASSERT_TRUE(dialogs.outcome.ok()) << dialogs.outcome.errorText();

    const testing::Bytes written = testing::readBytes(viaCli.pyr());
    EXPECT_EQ(written, testing::readBytes(viaDialogs.pyr()));
    EXPECT_TRUE(written != original) << "the re-spread changed no record, so the comparison shows nothing";

    // The row counts must agree before the loop compares row by row, hence ASSERT: a shorter
    // document would otherwise be indexed past its last row.
    ASSERT_EQ(doc["count"], dialogs.rows.size());
    EXPECT_EQ(doc["written"], dialogs.outcome.written());
    EXPECT_EQ(doc["saved"], 1);
    // Rows are compared by position as well as by content, so a different ranking fails even when
    // the same players are listed with the same set of values.
    for (std::size_t i = 0; i < dialogs.rows.size(); ++i) {
        const logic::CurveRowSummary& row = dialogs.rows[i];
        EXPECT_EQ(doc["rows"][i], (json{{"id", row.id},
                                        {"name", utf8(row.name)},
                                        {"pos", utf8(row.position)},
                                        {"old", row.rating},
                                        {"new", row.value}}))
            << "row " << i;
    }
}

// The cases vary the league, the position group, the spelling of the rating, the order of the
// player choices and the curve. One gives its limits in falling order, 90 then 35, and two use
// limits with a leading zero, so both paths must treat such input alike. Labels become part of the
// test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Selections, RespreadParity,
    ::testing::Values(
        ParityCase{"LinemenStartersSpeed", [] { return linemenLeague(); }, Respread{}},
        ParityCase{"LinemenEveryKindPotentialLowerCase", [] { return linemenLeague(); },
                   Respread{17, "college,free-agents,starters", "sp", true, "10", "99", "bell"}},
        ParityCase{"PotentialBelowActual", [] { return linemenLeague(); },
                   Respread{17, "starters", "7", true, "05", "20", "log"}},
        ParityCase{"Version1Linebackers", [] { return testing::makeSmallLeague(1, 3, true, true); },
                   Respread{10, "starters", "DI", false, "35", "90", "log"}},
        ParityCase{"Version0BacksFromTheLists", [] { return testing::makeSmallLeague(0, 2, true, true); },
                   Respread{19, "free-agents,college", "st", true, "90", "35", "exp"}},
        ParityCase{"DemoQuarterbacks", [] { return testing::makeDemoLeague(); },
                   Respread{0, "starters,free-agents,college", "Ha", false, "35", "90", "bell"}},
        ParityCase{"DemoKickersAndPunters", [] { return testing::makeDemoLeague(); },
                   Respread{20, "starters", "EN", true, "01", "99", "exp"}}),
    [](const ::testing::TestParamInfo<ParityCase>& param) { return std::string(param.param.label); });

// ---- rows, order and the records, from the fixture ---------------------------

// The fixture after a save of `values` into `rating` of the players `ids`,
// rendered by the fixture's own encoder: what the player file must hold.
testing::Bytes savedFile(testing::LeagueFixture fx, const std::vector<std::uint16_t>& ids,
                         const std::vector<int>& values, int rating, bool potential)
{
    // ids and values run in parallel: values[i] belongs to the player ids[i]. The fixture came in
    // by value, so these edits do not reach the caller's copy.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Fixture ids start at 100 and follow the vector's order, so id 103 is players[3]. An id
        // outside the fixture makes at() throw instead of changing some other record.
        TPlayer& p = fx.players.at(static_cast<std::size_t>(ids[i] - 100));
        (potential ? p.Potential : p.Actual)[rating] = static_cast<std::uint8_t>(values[i]);
        // The record never stores a potential below the actual rating.
        for (int r = 1; r <= kRatingCount; ++r)
            if (p.Actual[r] > p.Potential[r]) p.Potential[r] = p.Actual[r];
    }
    return fx.playerFileBytes();
}

// Starters of group 17 by actual speed: Bo Brown 90 first; the four at 80 by
// position name (the centres before the guard), the centres by name; Cy Young 70 last.
const std::vector<std::uint16_t> kLinemenOrder{103, 100, 110, 102, 101, 104};

// Checks one run against values computed here: ApplyCurves for 6 players between 40 and 90, the
// straight curve handed out in ranking order. The whole file is then compared, so a change to any
// record outside the six would show as well.
TEST(Respread, ListsRanksAndWritesTheChosenCurve)
{
    WrittenLeague w(linemenLeague());
    const json doc = runOk(with(Respread{}.args(w.path()), {"--no-backup"}));

    const std::vector<int> values = ApplyCurves(6, 40, 90).straight;
    ASSERT_EQ(doc["count"], 6);
    json rows = json::array();
    for (std::size_t i = 0; i < kLinemenOrder.size(); ++i) {
        const TPlayer p = w.decoded(kLinemenOrder[i]);
        rows.push_back(json{{"id", p.Id},
                            {"name", utf8(p.Name)},
                            {"pos", positionText(p.Position)},
                            {"old", p.Actual[kSpeed]},
                            {"new", values[i]}});
    }
    EXPECT_EQ(doc["rows"], rows);
    EXPECT_EQ(doc["written"], 6);
    EXPECT_EQ(doc["saved"], 1);
    EXPECT_EQ(testing::readBytes(w.pyr()), savedFile(w.fx, kLinemenOrder, values, kSpeed, false));
    // The order of the keys has to be taken from the raw text, because a parsed nlohmann::json
    // object keeps its keys sorted by name. The run is a dry run, so the file just checked is not
    // written again.
    EXPECT_EQ(keysInOrder(runCli(with(Respread{}.args(w.path()), {"--dry-run"})).out),
              (std::vector<std::string>{"count", "rows", "histogram", "written", "backup", "saved"}));
}

TEST(Respread, EveryCurveAndBothRatingSetsGoWhereTheyBelong)
{
    // Two rating sets times four curves give eight runs. Each has a league of its own, because a
    // save changes the ratings that the next run would rank by.
    for (const bool potential : {false, true}) {
        for (const auto& [curve, pick] : std::vector<std::pair<std::string, std::vector<int> CurveSet::*>>{
                 {"straight", &CurveSet::straight},
                 {"bell", &CurveSet::bell},
                 {"log", &CurveSet::log},
                 {"exp", &CurveSet::exp}}) {
            WrittenLeague w(linemenLeague());
            Respread r;
            r.potential = potential;
            r.curve = curve;
            r.min = "30";
            r.max = "99";
            const json doc = runOk(with(r.args(w.path()), {"--no-backup"}));
            // Potential speed is 5 above actual, so the ranking is the same.
            const std::vector<int> values = ApplyCurves(6, 30, 99).*pick;
            // The values in the document are the curve as computed. With potential chosen, the
            // file can hold more: savedFile raises a potential of 30 to 70 for a player whose
            // actual rating is 70. That is why the shown values and the file bytes are checked
            // separately.
            std::vector<int> shown;
            for (const json& row : doc["rows"]) shown.push_back(row["new"]);
            EXPECT_EQ(shown, values) << curve << (potential ? " potential" : " actual");
            EXPECT_EQ(testing::readBytes(w.pyr()), savedFile(w.fx, kLinemenOrder, values, kSpeed, potential))
                << curve << (potential ? " potential" : " actual");
        }
    }
}

// The dry run and the real run each get their own copy of the league, so both rank the same
// ratings and their rows can be compared directly.
TEST(Respread, DryRunListsTheSameRowsAndChangesNoFile)
{
    WrittenLeague w(linemenLeague());
    WrittenLeague saved(linemenLeague());
    const auto before = fileNames(w.dir.path());
    const testing::Bytes original = testing::readBytes(w.pyr());

    const json dry = runOk(with(Respread{}.args(w.path()), {"--dry-run"}));
    const json real = runOk(Respread{}.args(saved.path()));
    EXPECT_EQ(dry["rows"], real["rows"]);
    EXPECT_EQ(dry["count"], real["count"]);
    EXPECT_EQ(dry["written"], 0);
    EXPECT_EQ(dry["saved"], 0);
    EXPECT_EQ(dry["backup"], nullptr);
    EXPECT_EQ(testing::readBytes(w.pyr()), original);
    EXPECT_EQ(fileNames(w.dir.path()), before);
}

// An empty selection counts as a success: saved is 1 although written is 0 and there is no backup.
// Scripts therefore have to look at count or written to learn that nothing was listed.
TEST(Respread, AnEmptySelectionWritesNothingAndSucceeds)
{
    WrittenLeague w(linemenLeague());
    const testing::Bytes original = testing::readBytes(w.pyr());
    Respread r;
    r.group = 13; // kickers: none among the rostered players of this league
    r.players = "college";
    const json doc = runOk(r.args(w.path()));
    // The histogram keeps its full shape with no players: five arrays of 100 zeros, not empty
    // arrays or missing keys.
    const json none = std::vector<int>(100, 0);
    const json histogram{{"current", none}, {"straight", none}, {"bell", none}, {"log", none}, {"exp", none}};
    EXPECT_EQ(doc, (json{{"count", 0},
                         {"rows", json::array()},
                         {"histogram", histogram},
                         {"written", 0},
                         {"backup", nullptr},
                         {"saved", 1}}));
    EXPECT_EQ(testing::readBytes(w.pyr()), original);
    EXPECT_EQ(fileNames(w.dir.path()).size(), 4U) << "no backup without a write";
}

// Scripts see what the chart shows: 100 counts of the listed players per value.
TEST(Respread, HistogramCountsTheListedRatingsAndEveryCurve)
{
    // Builds the expected histogram: slot v holds how many players have the value v. The four
    // ratings of 80 give counts[80] = 4, and 120 is cut to 99, the last of the 100 slots.
    const auto counted = [](const std::vector<int>& values) {
        std::vector<int> counts(100, 0);
        for (const int v : values) ++counts[static_cast<std::size_t>(std::min(v, 99))];
        return json(counts);
    };
    testing::LeagueFixture fx = linemenLeague();
    fx.players[103 - 100].Actual[kSpeed] = 120; // above the two-digit range: counted as 99
    // Both modes must give the same histogram. For the real run this also means that "current"
    // counts the ratings from before the save and not the values just written.
    for (const bool dryRun : {true, false}) {
        WrittenLeague w(fx);
        Respread r;
        r.players = "starters,free-agents,college";
        const CliResult run = runCli(dryRun ? with(r.args(w.path()), {"--dry-run"}) : r.args(w.path()));
        ASSERT_EQ(run.status, 0) << run.err;
        const json doc = run.json();
        ASSERT_EQ(doc["count"], 8);
        const json& h = doc["histogram"];
        EXPECT_EQ(keysInOrder(run.out, {"histogram"}),
                  (std::vector<std::string>{"current", "straight", "bell", "log", "exp"}));
        // The first six numbers are the starters and the last two the players that the other two
        // choices add. Their order has no effect on the counts.
        EXPECT_EQ(h["current"], counted({120, 80, 80, 80, 80, 70, 85, 60})) << "dry run " << dryRun;
        const CurveSet curves = ApplyCurves(8, 40, 90);
        EXPECT_EQ(h["straight"], counted(curves.straight)) << "dry run " << dryRun;
        EXPECT_EQ(h["bell"], counted(curves.bell)) << "dry run " << dryRun;
        EXPECT_EQ(h["log"], counted(curves.log)) << "dry run " << dryRun;
        EXPECT_EQ(h["exp"], counted(curves.exp)) << "dry run " << dryRun;
    }
}

// ---- backups -------------------------------------------------------------------

TEST(Respread, BacksUpThePlayerFileBeforeTheFirstWrite)
{
    // Two runs on one league check that each backup holds the file as it was just before its own
    // run: the first the original bytes, the second the bytes the first run wrote.
    WrittenLeague w(linemenLeague());
    const testing::Bytes original = testing::readBytes(w.pyr());

    const json first = runOk(Respread{}.args(w.path()));
    ASSERT_TRUE(first["backup"].is_string()) << first.dump();
    const fs::path backup = first["backup"].get<std::string>();
    EXPECT_EQ(backup.parent_path(), w.dir.path());
    EXPECT_TRUE(std::regex_match(backup.filename().string(), std::regex(R"(LEAGUE\.PYR\.\d{8}-\d{6}\.bak)")))
        << backup;
    EXPECT_EQ(testing::readBytes(backup), original) << "the backup holds the file as it was";
    const testing::Bytes afterFirst = testing::readBytes(w.pyr());
    EXPECT_NE(afterFirst, original);

    // A second run is a new opening of the league: it backs up what the
    // first one wrote, beside the first backup and without replacing it.
    Respread again;
    again.curve = "exp";
    const json second = runOk(again.args(w.path()));
    ASSERT_TRUE(second["backup"].is_string());
    const fs::path secondBackup = second["backup"].get<std::string>();
    // The second run follows at once, so its backup must get a different name however little time
    // lies between the two.
    EXPECT_NE(secondBackup, backup);
    EXPECT_EQ(testing::readBytes(secondBackup), afterFirst);
    EXPECT_EQ(testing::readBytes(backup), original);
    // It lists the values the first run saved.
    std::map<int, int> savedFirst;
    // Values are looked up by player id, not by row, so the check does not depend on the order of
    // the second list. A player the first run did not list would make at() throw.
    for (const json& row : first["rows"]) savedFirst[row["id"]] = row["new"];
    for (const json& row : second["rows"]) EXPECT_EQ(row["old"], savedFirst.at(row["id"])) << row.dump();
}

TEST(Respread, NoBackupWritesWithoutACopy)
{
    WrittenLeague w(linemenLeague());
    const json doc = runOk(with(Respread{}.args(w.path()), {"--no-backup"}));
    EXPECT_EQ(doc["backup"], nullptr);
    EXPECT_EQ(doc["written"], 6);
    // Comparing the whole folder listing also rules out a leftover journal or temporary file, not
    // just a backup.
    EXPECT_EQ(fileNames(w.dir.path()),
              (std::vector<std::string>{"LEAGUE.LGE", "LEAGUE.PYC", "LEAGUE.PYF", "LEAGUE.PYR"}));
}

TEST(Respread, LeagueAndListFilesAreNeverWritten)
{
    WrittenLeague w(linemenLeague());
    // Both content and modification time are recorded, because a file rewritten with the same
    // bytes would pass a check on content alone.
    const std::vector<fs::path> others{w.lge, w.dir.path() / "LEAGUE.PYF", w.dir.path() / "LEAGUE.PYC"};
    std::vector<testing::Bytes> bytes;
    std::vector<fs::file_time_type> times;
    for (const fs::path& path : others) {
        bytes.push_back(testing::readBytes(path));
        times.push_back(fs::last_write_time(path));
    }
    Respread r;
    // All three player choices are used, so records of free agents and college players change too.
    // Those changes must go to the player file and leave the list files alone.
    r.players = "starters,free-agents,college";
    EXPECT_EQ(runOk(r.args(w.path()))["written"], 8);
    for (std::size_t i = 0; i < others.size(); ++i) {
        EXPECT_EQ(testing::readBytes(others[i]), bytes[i]) << others[i];
        EXPECT_EQ(fs::last_write_time(others[i]), times[i]) << others[i];
    }
}

// ---- saves that fail ---------------------------------------------------------------

// A failed save still prints its document (how many were written), then
// says on one stderr line what failed, and exits 1.
json expectFailedSave(const CliResult& r, const std::vector<std::string>& fragments)
{
    // These checks are EXPECT and not ASSERT because the function returns the document, which
    // ASSERT does not allow. Hence the guard before lines[0] is read.
    EXPECT_EQ(r.status, 1) << r.err;
    const std::vector<std::string> lines = r.errLines();
    EXPECT_EQ(lines.size(), 1U) << r.err;
    if (!lines.empty()) {
        // rfind with a start position of 0 can match only at the beginning, so a result of 0 means
        // that the line starts with the prefix.
        EXPECT_EQ(lines[0].rfind("trivane-cli: ", 0), 0U) << lines[0];
        for (const std::string& f : fragments)
            EXPECT_NE(lines[0].find(f), std::string::npos) << f << " in " << lines[0];
    }
    const json doc = r.json();
    EXPECT_EQ(doc["saved"], 0) << "stdout must not read as a save that worked";
    return doc;
}

TEST(RespreadFailure, AReadOnlyPlayerFileOpensButChangesNothing)
{
    WrittenLeague w(linemenLeague());
    // The folder stays writable, so a backup could be made: the refusal must
    // come before it.
    fs::permissions(w.dir.path(), fs::perms::all);
    fs::permissions(w.pyr(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
#if defined(_WIN32)
    // Wine keeps the read-only attribute as permission bits, which root ignores.
    if (std::ofstream(w.pyr(), std::ios::binary | std::ios::app))
        GTEST_SKIP() << "a read-only file can be written here (Wine run as root)";
#endif
    const testing::Bytes original = testing::readBytes(w.pyr());
    const auto before = fileNames(w.dir.path());
    // Root ignores permission bits, so under root the tool is started as an unprivileged user.
    // Opening the folder to everyone above is what lets that user reach the league and would let
    // it create a backup there.
    CliOptions asUser;
    asUser.dropRoot = true;

    // Browsing works as before.
    EXPECT_EQ(runOk({"read", w.path(), "103"}, asUser)["player"]["id"], 103);
    // The six players are still listed and counted, since reading works; only the save is refused.
    const json doc = expectFailedSave(runCli(Respread{}.args(w.path()), asUser), {"LEAGUE.PYR", "none of the 6"});
    EXPECT_EQ(doc["count"], 6);
    EXPECT_EQ(doc["written"], 0);
    EXPECT_EQ(doc["backup"], nullptr);
    EXPECT_EQ(testing::readBytes(w.pyr()), original);
    EXPECT_EQ(fileNames(w.dir.path()), before) << "no backup, no stray file";
}

// The save lock holds across processes: while this one holds it, the tool
// writes nothing; once it is let go, the same save goes through.
TEST(RespreadFailure, ALeagueAnotherProgramIsSavingIsNotWritten)
{
    WrittenLeague w(linemenLeague());
    const testing::Bytes original = testing::readBytes(w.pyr());
    const auto before = fileNames(w.dir.path());
    std::error_code ec;
    SystemFile holder = SystemFile::open(w.pyr(), SystemFile::Access::ReadWrite, ec);
    // The test means something only if this process really holds the lock, so anything but Locked
    // ends it here.
    ASSERT_EQ(holder.tryLockExclusive(ec), SystemFile::LockResult::Locked) << ec.message();

    const json doc = expectFailedSave(runCli(Respread{}.args(w.path())), {"another program is saving", "LEAGUE.PYR"});
    EXPECT_EQ(doc["written"], 0);
    EXPECT_EQ(doc["backup"], nullptr);
    EXPECT_EQ(testing::readBytes(w.pyr()), original);
    EXPECT_EQ(fileNames(w.dir.path()), before) << "no backup for a save that did not start";

    // Only the lock is released; the file stays open in this process. The run that follows shows
    // that the lock, and not the open file, held the tool back.
    holder.unlock();
    EXPECT_EQ(runOk(Respread{}.args(w.path()))["written"], 6);
}

TEST(RespreadFailure, AWriteThatFailsPartwayKeepsNothing)
{
    if (!kHasFileSizeLimit) GTEST_SKIP() << "needs a per-process file-size limit (POSIX)";
    WrittenLeague w(linemenLeague());
    const testing::Bytes original = testing::readBytes(w.pyr());
    // Writes from the record of Ann Baker (110, third in the list) on fail;
    // Bo Brown (103) and Abe Cole (100) lie before it in the file.
    CliOptions limited;
    // Writes at or past this offset fail. In list order 103 and 100 are written first and 110 is
    // the first to hit the limit, so there are two finished records to put back.
    limited.fileSizeLimit = w.fx.recordOffset(110);
    // Backups are switched off because copying the whole file would hit the same limit and end the
    // run before any record was written. The document still arrives whole, as the runner sends
    // stdout through a pipe when a size limit is set.
    const json doc = expectFailedSave(runCli(with(Respread{}.args(w.path()), {"--no-backup"}), limited),
                                      {"none of the 6 listed players", "put back as it was", "LEAGUE.PYR"});
    EXPECT_EQ(doc["count"], 6);
    EXPECT_EQ(doc["written"], 0);
    EXPECT_EQ(testing::readBytes(w.pyr()), original) << "the records before the failed write put back too";
    EXPECT_FALSE(fs::exists(SaveJournal::pathFor(w.pyr()))) << "put back: no journal is left";
}

TEST(RespreadFailure, NoWriteWhenTheBackupCannotBeMade)
{
    if (!kHasFileSizeLimit) GTEST_SKIP() << "needs a per-process file-size limit (POSIX)";
    WrittenLeague w(linemenLeague());
    const testing::Bytes original = testing::readBytes(w.pyr());
    CliOptions limited;
    // Half the file's size lets the copy begin but not end, so the tool has to remove the partial
    // backup as well as leave the player file alone.
    limited.fileSizeLimit = original.size() / 2; // the copy cannot be finished
    const auto before = fileNames(w.dir.path());
    const json doc = expectFailedSave(runCli(Respread{}.args(w.path()), limited), {"backup", "LEAGUE.PYR"});
    EXPECT_EQ(doc["written"], 0);
    EXPECT_EQ(doc["backup"], nullptr);
    EXPECT_EQ(testing::readBytes(w.pyr()), original);
    EXPECT_EQ(fileNames(w.dir.path()), before) << "no half-made backup left to pass for a whole one";
}

// A save that was done is reported as done even when its document cannot be
// written, so a script does not run it again over the saved records.
TEST(RespreadFailure, ASaveWhoseOutputCannotBeWrittenSaysItWasDoneAndExitsThree)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    CliOptions full;
    // /dev/full can be opened but refuses every write for lack of space. The save therefore
    // completes and only printing the document fails, which leaves the stderr line as the one
    // place to learn the outcome.
    full.stdoutPath = "/dev/full";
    const std::vector<int> values = ApplyCurves(6, 40, 90).straight;
    for (const bool backup : {true, false}) {
        SCOPED_TRACE(backup ? "with a backup" : "--no-backup");
        WrittenLeague w(linemenLeague());
        const testing::Bytes original = testing::readBytes(w.pyr());
        const std::vector<std::string> args = Respread{}.args(w.path());
        const CliResult run = runCli(backup ? args : with(args, {"--no-backup"}), full);
        EXPECT_EQ(run.status, 3) << run.err;
        const std::vector<std::string> lines = run.errLines();
        ASSERT_EQ(lines.size(), 1U) << run.err;
        // The expected text ends at the opening bracket, because what follows depends on the run:
        // the backup's path or the words "no backup". Both are checked further down.
        EXPECT_EQ(lines[0].rfind("trivane-cli: The save was done: 6 of 6 listed players were saved (", 0), 0U)
            << lines[0];
        EXPECT_NE(lines[0].find("the output could not be written"), std::string::npos) << lines[0];
        EXPECT_EQ(testing::readBytes(w.pyr()), savedFile(w.fx, kLinemenOrder, values, kSpeed, false));

        const std::vector<std::string> names = fileNames(w.dir.path());
        std::smatch named;
        // The raw string needs its own delimiter because the pattern contains a bracket followed
        // by a quote, which would end a plain one. The match refers into lines[0], so that string
        // has to outlive it.
        std::regex_search(lines[0], named, std::regex(R"re(\(backup "([^"]+)"\))re"));
        if (backup) {
            // A match has two entries, the whole text and the path between the quotes; without a
            // match it is empty.
            ASSERT_EQ(named.size(), 2U) << lines[0];
            const fs::path path = named[1].str();
            EXPECT_EQ(path.parent_path(), w.dir.path());
            EXPECT_EQ(testing::readBytes(path), original) << "the named backup holds the file as it was";
            // Five names are the four league files and the backup.
            EXPECT_EQ(names.size(), 5U);
        } else {
            EXPECT_TRUE(named.empty()) << lines[0];
            EXPECT_NE(lines[0].find("(no backup)"), std::string::npos) << lines[0];
            EXPECT_EQ(names.size(), 4U);
        }
    }
    // Exit status 3 is something scripts depend on, so both the command's own help and the general
    // help must mention it.
    const CliResult help = runCli({"respread", "--help"});
    EXPECT_NE(help.out.find("Exit status 3"), std::string::npos) << help.out;
    EXPECT_NE(runCli({"--help"}).out.find("3 respread saved every record"), std::string::npos);
}

// The code tables come from the first 256 records. With fewer players most
// byte values have no stored form of their own, so a re-encoded record would
// not read back as meant: the save is refused before anything is written.
TEST(RespreadFailure, APlayerFileWithAnIncompleteEncodingIsNotWritten)
{
    testing::LeagueFixture fx = linemenLeague();
    // Forty records are far below the 256 that the code tables are built from, which is what
    // leaves the encoding incomplete.
    fx.players.resize(40);
    WrittenLeague w(fx);
    const testing::Bytes original = testing::readBytes(w.pyr());
    const auto before = fileNames(w.dir.path());
    Respread r;
    r.group = 0;
    const json doc = expectFailedSave(runCli(r.args(w.path())), {"encoding is incomplete", "LEAGUE.PYR"});
    // Some players must be listed for the refusal to mean anything: with an empty selection the
    // command would report success without needing the encoding.
    EXPECT_GT(doc["count"], 0);
    EXPECT_EQ(doc["written"], 0);
    EXPECT_EQ(testing::readBytes(w.pyr()), original);
    EXPECT_EQ(fileNames(w.dir.path()), before) << "no backup for a save that cannot happen";
}

} // namespace
} // namespace trivane::cli::test
