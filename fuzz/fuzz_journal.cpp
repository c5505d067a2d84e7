// Feeds arbitrary bytes to the save journal's reader, the one file the
// program follows to write into a player file after a crash: it either
// refuses them with a reason, or reads a journal whose every part lies in
// its records, each record once in order, with old bytes (unless its backup
// holds them) and new bytes for each, and which, written again, reads back
// as the same bytes.

#include "fuzz/FuzzCheck.h"
#include "league/SaveJournal.h"
#include "testing/JournalBytes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

bool sameJournal(const trivane::SaveJournal& a, const trivane::SaveJournal& b)
{
    if (a.playerFileName != b.playerFileName || a.fileSize != b.fileSize || a.recordSize != b.recordSize ||
        a.backupName != b.backupName || !(a.found == b.found) || a.oldBytes != b.oldBytes ||
        a.newBytes != b.newBytes || a.pieces.size() != b.pieces.size())
        return false;
    for (std::size_t i = 0; i < a.pieces.size(); ++i)
        if (a.pieces[i].id != b.pieces[i].id || a.pieces[i].start != b.pieces[i].start ||
            a.pieces[i].length != b.pieces[i].length)
            return false;
    return true;
}

// The input with its last 8 bytes made the checksum of the rest, so that the
// reader's structure is explored and not only its checksum's refusal.
std::vector<std::uint8_t> withChecksum(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    if (bytes.size() < 8) return bytes;
    const std::uint64_t hash = trivane::testing::journalChecksum(std::span(bytes).first(bytes.size() - 8));
    for (std::size_t i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<std::uint8_t>(hash >> (8 * i));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using trivane::SaveJournal;
    std::string refused;
    (void)SaveJournal::decode(std::span<const std::uint8_t>(data, size), refused); // as it came
    const std::vector<std::uint8_t> fixed = withChecksum(data, size);
    const std::span<const std::uint8_t> input(fixed);
    std::string why;
    const auto journal = SaveJournal::decode(input, why);
    if (!journal) {
        TRIVANE_FUZZ_CHECK(!why.empty(), "a refusal says why");
        return 0;
    }
    std::size_t held = 0;
    unsigned previous = 0;
    for (const SaveJournal::Piece& piece : journal->pieces) {
        TRIVANE_FUZZ_CHECK(piece.id >= 100, "every part is of a player's record");
        TRIVANE_FUZZ_CHECK(piece.id > previous, "each record once, in the file's order");
        TRIVANE_FUZZ_CHECK(piece.length > 0 && piece.start + piece.length <= journal->recordSize,
                           "every part lies within its record");
        held += piece.length;
        previous = piece.id;
    }
    TRIVANE_FUZZ_CHECK(held == journal->newBytes.size(), "the parts hold every new byte read");
    TRIVANE_FUZZ_CHECK(journal->oldBytes.size() == (journal->fromBackup() ? 0 : held),
                       "and every old byte, unless the backup holds them");
    TRIVANE_FUZZ_CHECK(journal->found.header.size() == journal->recordSize, "the header record is a record");

    const std::vector<std::uint8_t> written = journal->encode();
    std::string again;
    const auto reread = SaveJournal::decode(written, again);
    TRIVANE_FUZZ_CHECK(reread.has_value(), "written again, it reads");
    TRIVANE_FUZZ_CHECK(sameJournal(*journal, *reread), "as the same journal");
    TRIVANE_FUZZ_CHECK(written == std::vector<std::uint8_t>(input.begin(), input.end()), "and as the same bytes");
    return 0;
}
