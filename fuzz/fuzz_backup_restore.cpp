// Feeds arbitrary backups to the restore of a valid league: the input is a
// whole backup, or (first byte odd) patches of the player file that make a
// backup that mostly fits. A backup the fit check refuses changes nothing; one
// it accepts leaves every player record as the backup holds it and the rest
// of the file as it was, counts the records it put back, and leaves no
// journal behind.

#include "fuzz/FuzzCheck.h"
#include "fuzz/ScratchFolder.h"
#include "league/SaveJournal.h"
#include "league/Tleague.h"
#include "testing/LeagueFixture.h"
#include "logic/BackupList.h"
#include "logic/BackupRestore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace {

using namespace trivane;

struct Setup {
    fuzz::ScratchFolder folder{"restore"};
    testing::LeagueFixture fx = testing::makeSmallLeague(2, 2, true, true);
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Setup setup;
    if (size == 0) return 0;
    setup.folder.clear();
    const auto leagueFile = setup.fx.writeTo(setup.folder.path(), "LEAGUE");
    const auto playerFile = setup.folder.file("LEAGUE.PYR");
    const std::vector<std::uint8_t> original = setup.folder.read(playerFile);

    std::vector<std::uint8_t> backup;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    if ((data[0] & 1) != 0) {
        // Three bytes a patch: an offset into the file and the byte to put there.
        backup = original;
        for (std::size_t i = 0; i + 3 <= rest.size(); i += 3) {
            const std::size_t at = static_cast<std::size_t>(rest[i] | (rest[i + 1] << 8U)) % original.size();
            backup[at] = rest[i + 2];
        }
    } else {
        backup.assign(rest.begin(), rest.end());
    }
    const auto backupFile = setup.folder.write("OLD.bak", backup);

    Tleague league(leagueFile.string());
    SaveOptions options;
    options.backup = (data[0] & 2) != 0 ? Backup::Make : Backup::Skip;
    const std::string misfit = backupMisfit(original, backup, league.RecordSize());
    const logic::RestoreOutcome outcome = logic::restoreBackup(league, backupFile, options);
    const std::vector<std::uint8_t> after = setup.folder.read(playerFile);

    TRIVANE_FUZZ_CHECK(!std::filesystem::exists(SaveJournal::pathFor(playerFile)), "a restore leaves no journal");
    TRIVANE_FUZZ_CHECK(outcome.refused == !misfit.empty(), "refused exactly when the backup does not fit");
    if (outcome.refused) {
        TRIVANE_FUZZ_CHECK(after == original, "a refused backup changes nothing");
        TRIVANE_FUZZ_CHECK(!outcome.ok && outcome.written == 0, "a refused backup writes nothing");
        return 0;
    }
    TRIVANE_FUZZ_CHECK(outcome.ok, "a fitting backup is restored on a sound disk");
    TRIVANE_FUZZ_CHECK(after.size() == original.size(), "a restore never changes the file's size");
    const std::size_t recordSize = league.RecordSize();
    const std::size_t records = std::min<std::size_t>(original.size() / recordSize - 1, league.PlayerCount());
    int differing = 0;
    for (std::size_t n = 0; n * recordSize < original.size(); ++n) {
        const std::size_t at = n * recordSize;
        const std::size_t length = std::min(recordSize, original.size() - at);
        const bool player = n >= 1 && n <= records;
        const std::uint8_t* want = (player ? backup.data() : original.data()) + at;
        TRIVANE_FUZZ_CHECK(std::memcmp(after.data() + at, want, length) == 0,
                           "player records as the backup holds them, everything else as it was");
        if (player && std::memcmp(original.data() + at, backup.data() + at, length) != 0) ++differing;
    }
    TRIVANE_FUZZ_CHECK(outcome.written == differing, "written counts the records put back");
    TRIVANE_FUZZ_CHECK(outcome.backup.has_value() == (differing > 0 && (data[0] & 2) != 0),
                       "a copy of the file is made exactly when records are written with backups on");
    return 0;
}
