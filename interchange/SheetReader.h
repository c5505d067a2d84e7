#pragma once

// Reads a players' sheet back (as the export writes it, or as a spreadsheet
// saves it after editing) and tells what it changes: the rating cells
// (actual_XX, potential_XX) that differ from the league's players. Pure: it
// takes the file's bytes and a way to look players up, and changes nothing.
//
// What is read: rows matched to players by the id column; the columns found
// by their header names (any letter case) in any order, any subset of the
// sheet's columns with id among them, so a sheet of this program's earlier
// column order reads as one of today's; `,` or `;` between cells (the first
// of them in the header decides); cells in double quotes with doubled quotes
// inside; lines ended by CRLF, LF or CR; UTF-8 with or without a byte-order
// mark, else Windows-1252; the leading ' the export puts before a cell that
// a spreadsheet would take for a formula; blank cells after the header's
// last column and blank lines anywhere after the header.
//
// Only ratings are taken. A cell of any other column that differs from the
// player's value is reported as ignored, never taken; a name that differs is
// refused (the sheet may be another league's), unless names are ignored.
//
// Refused with SheetError, naming the line and column, before anything is
// taken: a file that is not text (a NUL byte, another control character but
// tab, CR and LF, UTF-16), a byte that is a character neither in UTF-8 nor
// in Windows-1252 (0x81, 0x8D, 0x8F, 0x90 and 0x9D of a sheet that is not
// UTF-8), a file with the UTF-8 byte-order mark that is not UTF-8; a header
// without an id column, naming a column the sheet does not have, or naming
// one twice; a row with more or fewer cells than the header; an id that is
// not a player of the league, or on two rows; a rating that is not a whole
// number 0..99. Messages are UTF-8: a cell's text is quoted with its control
// characters written as \xNN, a player's name converted from Latin-1.

#include "interchange/SheetError.h"
#include "interchange/SheetTeams.h"
#include "league/ByteBuffer.h"
#include "league/PlayerDatabase.h"
#include "league/PlayerRecords.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace trivane::interchange {

// One rating the sheet changes.
struct SheetChange {
    std::uint16_t id = 0;
    int ratingIndex = 0; // 1..8
    bool potential = false;
    int oldValue = 0;
    int newValue = 0;

    bool operator==(const SheetChange&) const = default;
};

// A cell of another column that differs from the player's value.
struct IgnoredCell {
    std::size_t line = 0;
    std::string column; // its header name

    bool operator==(const IgnoredCell&) const = default;
};

// A potential the sheet gives below its actual rating (the actual as the
// row leaves it), which is kept at the actual, as every save keeps it: the
// value the sheet asks for and the value kept.
struct RaisedPotential {
    std::uint16_t id = 0;
    int ratingIndex = 0; // 1..8
    int asked = 0;
    int kept = 0;

    bool operator==(const RaisedPotential&) const = default;
};

struct SheetImport {
    // Every player whose ratings the sheet changes, in the order of its rows,
    // with its new ratings, and each of its potentials that is below its
    // actual raised to it, as a save raises it: these are the records to write.
    std::vector<TPlayer> players;
    // What changes, player by player as above, each player's actual ratings
    // by rating index, then its potentials (a raised potential among them).
    std::vector<SheetChange> changes;
    // Each potential cell of a row that changes its player, whose value is
    // below the actual and so not the one kept, in the same order; a raised
    // potential that ends as the file holds it is here and not among the
    // changes. A row that leaves its player's ratings as they are raises
    // nothing, as nothing of it is written.
    std::vector<RaisedPotential> raised;
    std::vector<IgnoredCell> ignored;
};

struct SheetOptions {
    bool ignoreNames = false; // a name that differs is ignored, not refused
};

// The league's entry of an id, or nothing for an id it does not hold.
using PlayerLookup = std::function<std::optional<TPlayerDB>(std::uint16_t id)>;

// Throws SheetError for a sheet it refuses. `teams` names the teams of
// the team_name column.
SheetImport readPlayerSheet(std::span<const std::uint8_t> bytes, const PlayerLookup& players,
                            const SheetTeams& teams, const SheetOptions& options = {});
// The same against the league's own database (entry i the player with id
// i + 100), with the same result. A sheet in the export's columns, whose row
// is byte for byte the one the export writes of its player, changes nothing
// there: such a row is passed whole, unread cell by cell, which is most
// rows of an exported sheet.
SheetImport readPlayerSheet(std::span<const std::uint8_t> bytes, const PlayerDatabase& players,
                            const SheetTeams& teams, const SheetOptions& options = {});

// The largest sheet read: the most a sheet of every player id there can be
// takes (widestPlayerSheet). Anything larger is no sheet of ours.
std::size_t maxSheetBytes();

// Reads the file for readPlayerSheet, bounded: a file larger than
// maxSheetBytes() is refused with SheetError before it is read. Nothing,
// with the reason in `ec`, when it cannot be opened or read or is not a
// regular file (a FIFO or device is refused before a byte is read).
std::optional<ByteBuffer> readSheetFile(const std::filesystem::path& path, std::error_code& ec);

} // namespace trivane::interchange
