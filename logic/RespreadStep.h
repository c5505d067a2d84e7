#pragma once

// One re-spread as a script names it: the Options dialog's choices, the
// bounds and the curve Save writes. The command line and a recipe's steps
// spell their values the same way, so both read them through here.

#include "league/Tleague.h"
#include "logic/CurveSelection.h"
#include "logic/CurveSession.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace trivane::logic {

struct RespreadStep {
    int group = 0;          // position group 0..20
    bool starters = false;  // kinds of players; at least one is set
    bool freeAgents = false;
    bool college = false;
    int ratingIndex = 1;    // 1..8
    bool potential = false; // the potential rating instead of the actual one
    int min = 0;            // 0..99, the last row's value
    int max = 0;            // 0..99, the first row's value
    CurveKind curve = CurveKind::Straight;
    // Match's reference (another league's .LGE or a backup of this league's
    // player file); set for a Match step and only for one.
    std::filesystem::path like{};

    bool operator==(const RespreadStep&) const = default;
};

// One line for a person: "Offensive Linemen (starters, free agents): Speed
// (actual), 90 down to 30, bell"; a Match step ends "..., match like LAST.LGE".
std::string describeStep(const RespreadStep& step);

// The kinds of players for a person: "starters, free agents, college", those that are set.
std::string playerKindsText(bool starters, bool freeAgents, bool college);

// "straight", "bell", "log", "exp", "match".
std::string_view curveName(CurveKind kind) noexcept;
std::optional<CurveKind> curveFromName(std::string_view name) noexcept;

// A rating by its index "1".."8" or its short name (AC .. ST) in any case.
std::optional<int> ratingFromText(std::string_view text) noexcept;

// "starters", "free-agents", "college": sets that kind on `step`; false for another name.
bool addPlayerKind(RespreadStep& step, std::string_view name) noexcept;

// The step that re-spreads as `selection` chose, from `min` to `max`,
// saving `curve` (Match: like `like`, which other curves do not keep).
RespreadStep stepFor(const CurveSelection& selection, int min, int max, CurveKind curve,
                     const std::filesystem::path& like = {});

// The selection the Options dialog would make for `step` on `league`: a kind
// of player whose list the league lacks cannot be checked there. Nothing
// when no kind that the league has is left.
std::optional<CurveSelection> selectionFor(const RespreadStep& step, const Tleague& league);

} // namespace trivane::logic
