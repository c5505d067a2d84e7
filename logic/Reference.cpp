/*
 * Opens the file a league is compared with or matched to, and gives its players in one form
 * whichever kind it is. The file name alone decides the path taken: a league is loaded as its own
 * Tleague, while a backup is checked, read into memory and then interpreted through the current
 * league. Refusals leave as ReferenceError, with a cause that separates unreadable files from
 * unfit ones.
 */
#include "logic/Reference.h"

#include "league/FileIO.h"
#include "league/LeagueError.h"
#include "league/QuotedPath.h"
#include "logic/BackupList.h"

#include <algorithm>
#include <cctype>

namespace trivane::logic {

namespace fs = std::filesystem;

namespace {

// "B.LGE" and "b.lge" both count. The unsigned char parameter matters, since tolower is undefined
// for negative values other than EOF.
bool namesALeague(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".lge";
}

[[noreturn]] void refuse(ReferenceError::Cause cause, std::string_view use, const fs::path& other,
                         const std::string& why)
{
    throw ReferenceError(cause, "Cannot " + std::string(use) + " " + quoted(other) + ": " + why + ".");
}

} // namespace

std::unique_ptr<Reference> Reference::open(const Tleague& league, const fs::path& other, std::string_view use)
{
    // Plain new, because make_unique cannot reach the private constructor.
    std::unique_ptr<Reference> reference(new Reference);
    reference->m_path = other;
    std::error_code ec;
    // Looks at the link itself, so a link whose target is gone still passes here and is left to
    // the checks below.
    const fs::file_status status = fs::symlink_status(other, ec);
    if (!fs::exists(status)) refuse(ReferenceError::Cause::Unreadable, use, other, "it does not exist");

    if (namesALeague(other)) {
        try {
            reference->m_other = std::make_unique<Tleague>(other.string());
        } catch (const LeagueError& error) {
            // Built here rather than through refuse, so that the league error's text follows as a
            // sentence of its own.
            throw ReferenceError(ReferenceError::Cause::Unreadable,
                                 "Cannot " + std::string(use) + " " + quoted(other) + ". " + error.what());
        }
        return reference;
    }

    // A backup: what a restore would take, and nothing else.
    if (const std::string misfit = backupFileMisfit(other, league.PlayerFilePath()); !misfit.empty())
        refuse(ReferenceError::Cause::Unfit, use, other, misfit);
    const std::span<const std::uint8_t> known = league.KnownBytes();
    // One byte more than the player file holds is enough to tell another size.
    auto copy = readBounded(other, known.size() + 1, ec);
    if (!copy) refuse(ReferenceError::Cause::Unreadable, use, other, "it cannot be read (" + ec.message() + ")");
    // The bounded read stopped early, so the real size is asked for to put in the message; if that
    // fails, the number of bytes read stands in.
    if (copy->cut) {
        std::error_code sizeError;
        const std::uintmax_t size = fs::file_size(other, sizeError);
        refuse(ReferenceError::Cause::Unfit, use, other,
               backupSizeMisfit(known.size(), sizeError ? copy->bytes.size() : size, league.RecordSize()));
    }
    if (const std::string misfit = backupMisfit(known, copy->bytes.span(), league.RecordSize()); !misfit.empty())
        refuse(ReferenceError::Cause::Unfit, use, other, misfit);
    // Only a pointer is kept, so the league must outlive this reference.
    reference->m_league = &league;
    reference->m_backup = std::move(copy->bytes);
    return reference;
}

PlayerDatabase Reference::players() const noexcept
{
    // open sets either m_other or m_league, so a null m_other means m_league is set.
    return m_other ? m_other->Players() : m_league->PlayersIn(m_backup.span());
}

} // namespace trivane::logic
