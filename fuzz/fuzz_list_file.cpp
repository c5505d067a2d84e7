// Feeds arbitrary bytes to the list file readers, in memory and through a
// file, and then as the free-agent and college lists of a valid league: the
// count and ids are read as the layout says, a file cut short gives the ids it
// holds, and the league marks exactly the listed players it holds.

#include "fuzz/FuzzCheck.h"
#include "fuzz/ScratchFolder.h"
#include "league/ListFile.h"
#include "league/Tleague.h"
#include "testing/LeagueFixture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using namespace trivane;

std::uint16_t word(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8U));
}

struct Setup {
    fuzz::ScratchFolder folder{"list"};
    std::filesystem::path leagueFile;
    std::filesystem::path missing;

    Setup()
    {
        // A league without list files of its own; each iteration adds the input as both.
        leagueFile = testing::makeSmallLeague(1, 2, false, false).writeTo(folder.path(), "LEAGUE");
        missing = folder.file("MISSING.PYF");
        std::error_code ec;
        const auto none = readListFile(missing, ec);
        TRIVANE_FUZZ_CHECK(none && none->empty() && !ec, "a missing list file gives no ids");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Setup setup;
    const std::span<const std::uint8_t> bytes(data, size);

    const auto count = listFileCount(bytes);
    const std::vector<std::uint16_t> ids = parseListFile(bytes);
    if (size < 10) {
        TRIVANE_FUZZ_CHECK(!count.has_value() && ids.empty(), "a file without a count word lists nothing");
    } else {
        TRIVANE_FUZZ_CHECK(count.has_value() && *count == word(bytes, 8), "the count is the word at bytes 8 and 9");
        TRIVANE_FUZZ_CHECK(ids.size() == std::min<std::size_t>(*count, (size - 10) / 2),
                           "the ids are as many as counted, or as many as the file holds");
        for (std::size_t i = 0; i < ids.size(); ++i)
            TRIVANE_FUZZ_CHECK(ids[i] == word(bytes, 10 + 2 * i), "id i is the word at byte 10 + 2i");
    }

    const auto freeAgentFile = setup.folder.write("LEAGUE.PYF", bytes);
    std::error_code ec;
    TRIVANE_FUZZ_CHECK(readListFile(freeAgentFile, ec) == ids, "reading the file gives what parsing its bytes gives");
    // The college list is the same file under its other name, in another case.
    setup.folder.write("league.pyc", bytes);

    const Tleague league(setup.leagueFile.string());
    const bool listed = count.has_value() && *count != 0;
    TRIVANE_FUZZ_CHECK(league.HasFreeAgents() == listed && league.HasCollege() == listed,
                       "a list is present when its file counts any id");
    TRIVANE_FUZZ_CHECK(league.FreeAgentIds() == ids && league.CollegeIds() == ids, "the league lists the file's ids");

    // Every player is on both lists or on none; the college list is applied last.
    std::vector<bool> onList(league.Players().size(), false);
    if (listed) {
        for (const std::uint16_t id : ids)
            if (id >= kFirstPlayerId && static_cast<std::size_t>(id - kFirstPlayerId) < onList.size())
                onList[static_cast<std::size_t>(id - kFirstPlayerId)] = true;
    }
    for (std::size_t i = 0; i < onList.size(); ++i) {
        const TPlayerDB& entry = league.Players()[i];
        if (onList[i]) {
            TRIVANE_FUZZ_CHECK(entry.College == 1 && entry.FreeAgent == 0 && entry.Team == kTeamCollege &&
                                   entry.Section == kSectionCollege && entry.Unlisted == 0 && entry.Number == 0,
                               "a player on both lists ends as a college player");
        } else {
            TRIVANE_FUZZ_CHECK(entry.College == 0 && entry.FreeAgent == 0 && entry.Team <= league.TeamCount() &&
                                   entry.Team < kTeamFreeAgents,
                               "a player on no list carries no list mark");
        }
    }
    return 0;
}
