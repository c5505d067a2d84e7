#pragma once

// What a league is set beside: another league, or one of this league's own
// backups read as this league's player file would be. The ratings overview
// compares with it, the Match curve takes its values, and a diff lists what
// differs from it.

#include "league/ByteBuffer.h"
#include "league/PlayerDatabase.h"
#include "league/Tleague.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace trivane::logic {

// Why a reference was refused; the message names the file.
class ReferenceError : public std::runtime_error {
public:
    enum class Cause {
        Unreadable, // missing, not a regular file, or it cannot be read: the file's fault
        Unfit,      // read, but neither a league nor a backup that fits this league: the caller's choice
    };
    ReferenceError(Cause cause, const std::string& message) : std::runtime_error(message), m_cause(cause) {}
    Cause cause() const noexcept { return m_cause; }

private:
    Cause m_cause;
};

class Reference {
public:
    enum class Kind { League, Backup };

    // Opens `other` for `league`. A name ending in ".lge" (any letter case) is
    // a league of its own, read whole as Tleague reads one; anything else
    // must be a backup of `league`'s player file that a restore would take
    // (a regular file, not a link, of the same size, record length, header
    // and players). Throws ReferenceError, whose message starts "Cannot
    // <use> <other>" ("compare with", or "match" for the Match curve).
    static std::unique_ptr<Reference> open(const Tleague& league, const std::filesystem::path& other,
                                           std::string_view use = "compare with");

    Kind kind() const noexcept { return m_other ? Kind::League : Kind::Backup; }
    const std::filesystem::path& path() const noexcept { return m_path; }
    // The reference's players: the other league's database, or this league's
    // (its teams, lists and places) over the backup's records.
    PlayerDatabase players() const noexcept;
    // The league the players belong to: the other one, or this one.
    const Tleague& league() const noexcept { return m_other ? *m_other : *m_league; }

private:
    Reference() = default;

    std::filesystem::path m_path;
    std::unique_ptr<Tleague> m_other; // a league of its own
    const Tleague* m_league = nullptr; // a backup: whose player file it copies
    ByteBuffer m_backup;
};

} // namespace trivane::logic
