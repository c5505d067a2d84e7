// The rows a re-spread runs on without a list must be the Apply Curve
// list's: the same players, order, curves and bytes written, for every
// group, kind of player and rating, and for names that sort as numbers.

#include "logic/RespreadRows.h"

#include "logic/CurveHistogram.h"
#include "logic/CurveSession.h"
#include "logic/ListRowStore.h"

#include "league/Tleague.h"
#include "testing/CurveFill.h"
#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace trivane::logic {
namespace {

struct Opened {
    testing::TempDir dir;
    std::unique_ptr<Tleague> league;

    explicit Opened(const testing::LeagueFixture& fx) { league = std::make_unique<Tleague>(fx.writeTo(dir.path()).string()); }
};

// The demo league with names chosen to tie and to nearly tie: the same name
// twice, names that differ only in accents or case, an empty first name
// (the name then starts with a blank), and a few players of each position
// sharing a rating, so the name decides between them.
testing::LeagueFixture trickyLeague(const std::vector<std::pair<std::string, std::string>>& extraNames = {})
{
    testing::LeagueFixture fx = testing::makeDemoLeague(2600, 11);
    const std::vector<std::pair<std::string, std::string>> names = {
        {"Jose", "Alvarez"}, {"Jos\xE9", "Alvarez"}, {"jose", "alvarez"}, {"JOSE", "ALVAREZ"}, {"Jose", "Alvarez"},
        {"", "Alvarez"},     {"Jose", ""},           {"\xC6sa", "Berg"},  {"Aesa", "Berg"},    {"\xDF", "Ode"},
        {"ss", "Ode"},       {"Zed", "Zed"},
    };
    std::vector<std::pair<std::string, std::string>> all = names;
    all.insert(all.end(), extraNames.begin(), extraNames.end());
    // Spread over the roster, free agents and college alike: every tenth player.
    for (std::size_t k = 0; k < fx.players.size(); ++k) {
        TPlayer& p = fx.players[k];
        const auto& [first, last] = all[k % all.size()];
        if (k % 10 != 0) continue;
        p.FirstName = first;
        p.LastName = last;
        p.Name = first + " " + last;
        for (int r = 1; r <= kRatingCount; ++r) p.Actual[r] = static_cast<std::uint8_t>(50 + k % 3);
    }
    return fx;
}

CurveSelection selectionOf(int group, bool actual, int rating)
{
    CurveSelection s;
    s.PositionGroup = static_cast<std::uint8_t>(group);
    s.UseStarters = true;
    s.UseFreeAgents = true;
    s.UseCollege = true;
    s.UseActual = actual;
    s.RatingIndex = static_cast<std::uint8_t>(rating);
    return s;
}

// A reference's values for Match, in no order, of `count` players: fewer
// than a group lists, as many, or more.
std::vector<std::uint8_t> referenceOf(std::size_t count)
{
    std::vector<std::uint8_t> values(count);
    for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<std::uint8_t>((i * 37 + 11) % 100);
    return values;
}

// `match`: the reference's values Match takes (none: Match stays empty, and
// `kind` is then one of the four).
void expectSameAsList(const Tleague& league, const CurveSelection& selection, CurveKind kind,
                      const std::vector<std::uint8_t>& match = {})
{
    ListRowStore store(true);
    CurveSession session(store);
    testing::fillCurveList(session, league, selection);
    session.setMatchReference(match);
    session.apply(20, 95);
    RespreadRows rows(league, league.Players(), league.PlayerCount(), selection);
    rows.apply(20, 95, match);

    const std::string where = "group " + std::to_string(selection.PositionGroup) + ", rating " +
                              std::to_string(selection.RatingIndex) + (selection.UseActual ? " actual" : " potential") +
                              ", " + std::to_string(match.size()) + " to match";
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(session.curveCount())) << where;
    EXPECT_EQ(rows.summary(kind), session.summary(kind)) << where;
    EXPECT_EQ(rows.summary(CurveKind::Match), session.summary(CurveKind::Match)) << where;
    const CurveHistogram a = rows.histogram();
    const CurveHistogram b = curveHistogram(session);
    EXPECT_EQ(a.current, b.current) << where;
    EXPECT_EQ(a.curves, b.curves) << where;
    EXPECT_EQ(a.matched, !match.empty()) << where;
    EXPECT_EQ(b.matched, !match.empty()) << where;

    std::vector<std::uint8_t> byRows(league.KnownBytes().begin(), league.KnownBytes().end());
    std::vector<std::uint8_t> byList = byRows;
    ASSERT_TRUE(rows.writeInto(league, byRows, kind));
    // The list's rows in display order, as its save writes them.
    std::vector<CurveRow> listed;
    for (const CurveRowSummary& row : session.summary(kind)) {
        CurveRow typed{row.id, static_cast<std::uint8_t>(row.rating), {}};
        typed.curves[static_cast<std::size_t>(kind)] = static_cast<std::uint8_t>(row.value);
        listed.push_back(typed);
    }
    ASSERT_TRUE(writeCurveRowsInto(league, session.filledWith(), listed, byList, kind));
    EXPECT_EQ(byRows, byList) << where;
}

TEST(RespreadRows, ListAndOrderAsTheApplyCurveList)
{
    const testing::LeagueFixture fx = trickyLeague();
    const Opened opened(fx);
    for (int group = 0; group < kPositionGroupCount; ++group)
        for (const bool actual : {true, false}) {
            const CurveSelection selection = selectionOf(group, actual, 1 + group % kRatingCount);
            expectSameAsList(*opened.league, selection, static_cast<CurveKind>(group % kBoundedCurveKinds));
            // Match over a reference of one player, of a few and of more than any group lists.
            const std::size_t referenced = std::array<std::size_t, 3>{1, 7, 3000}[static_cast<std::size_t>(group % 3)];
            expectSameAsList(*opened.league, selection, CurveKind::Match, referenceOf(referenced));
        }
}

TEST(RespreadRows, NamesThatReadAsNumbersSortAsTheListsCells)
{
    // Each of these makes its column compare as the lists compare mixed
    // cells (as numbers where both read as numbers, else as text).
    const std::vector<std::vector<std::pair<std::string, std::string>>> cases = {
        {{"1990", ""}},           // "1990 ": a number
        {{"", "12"}, {"", "9"}},  // " 12" and " 9": numbers after a blank
        {{"-5", ""}, {"+7", "x"}}, // a sign, and a sign that stays text
        {{"2024-01-05", ""}},     // a date
    };
    for (const auto& extra : cases) {
        testing::LeagueFixture fx = trickyLeague(extra);
        // And on tackles of one rating, beside a name of letters, so that
        // the names alone order them.
        std::vector<std::pair<std::string, std::string>> tied = extra;
        tied.emplace_back("Al", "Bo");
        std::size_t given = 0;
        for (TPlayer& p : fx.players) {
            if (p.Position != 7 || given == 3 * tied.size()) continue;
            const auto& [first, last] = tied[given % tied.size()];
            p.FirstName = first;
            p.LastName = last;
            p.Name = first + " " + last;
            p.Actual[kSpeed] = 77;
            ++given;
        }
        const Opened opened(fx);
        for (const int group : {0, 10, 17, 19})
            expectSameAsList(*opened.league, selectionOf(group, true, kSpeed), CurveKind::Bell);
    }
}

TEST(RespreadRows, NoRowsAndOneRow)
{
    const testing::LeagueFixture fx = trickyLeague();
    const Opened opened(fx);
    CurveSelection none = selectionOf(17, true, kSpeed);
    none.UseStarters = none.UseFreeAgents = none.UseCollege = false;
    RespreadRows empty(*opened.league, opened.league->Players(), opened.league->PlayerCount(), none);
    empty.apply(20, 95);
    EXPECT_EQ(empty.size(), 0U);
    EXPECT_TRUE(empty.summary(CurveKind::Straight).empty());

    // One player: the curve puts Max on the first (and last) row, as the list does.
    const Opened small(testing::makeSmallLeague());
    for (int group = 0; group < kPositionGroupCount; ++group)
        expectSameAsList(*small.league, selectionOf(group, true, kSpeed), CurveKind::Exp);
}

} // namespace
} // namespace trivane::logic
