/*
 * Converts a re-spread step between its forms: script words into curve, rating and player kinds, a
 * dialog selection into a step and back, and a step into a line of text. An unknown word comes
 * back as nullopt or false, so the caller decides how to report it. Turning a step into a
 * selection needs the league, because player kinds it lacks are dropped there; the other direction
 * copies the choices as they are.
 */
#include "logic/RespreadStep.h"

#include <array>
#include <cctype>

namespace trivane::logic {

namespace {

// Indexed by the CurveKind value, so the order here must follow the enum. Both name lookups read
// this one table, which keeps them inverse to each other.
constexpr std::array<std::string_view, kCurveKinds> kCurveNames{"straight", "bell", "log", "exp", "match"};

} // namespace

std::string playerKindsText(bool starters, bool freeAgents, bool college)
{
    std::string kinds;
    const auto add = [&](bool on, const char* name) {
        if (!on) return;
        if (!kinds.empty()) kinds += ", ";
        kinds += name;
    };
    add(starters, "starters");
    add(freeAgents, "free agents");
    add(college, "college");
    return kinds;
}

std::string describeStep(const RespreadStep& step)
{
    std::string text = std::string(positionGroupName(step.group)) + " (" +
                       playerKindsText(step.starters, step.freeAgents, step.college) + "): " +
                       std::string(ratingName(step.ratingIndex)) + (step.potential ? " (potential), " : " (actual), ");
    // Min and Max do not bound Match: its values are the reference's.
    if (step.curve == CurveKind::Match) {
        // u8string() yields char8_t, which std::string does not accept, so the UTF-8 bytes are
        // copied across one by one.
        const std::u8string name = step.like.filename().u8string();
        return text + "match like " + std::string(name.begin(), name.end());
    }
    return text + std::to_string(step.max) + " down to " + std::to_string(step.min) + ", " +
           std::string(curveName(step.curve));
}

std::string_view curveName(CurveKind kind) noexcept
{
    return kCurveNames[static_cast<std::size_t>(kind)];
}

std::optional<CurveKind> curveFromName(std::string_view name) noexcept
{
    for (int k = 0; k < kCurveKinds; ++k)
        if (name == kCurveNames[static_cast<std::size_t>(k)]) return static_cast<CurveKind>(k);
    return std::nullopt;
}

std::optional<int> ratingFromText(std::string_view text) noexcept
{
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '8') return text[0] - '0';
    if (text.size() != 2) return std::nullopt;
    // toupper is defined only for unsigned char values and EOF, so a negative char needs the cast.
    const auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
    for (int index = 1; index <= kRatingCount; ++index) {
        const std::string_view name = ratingShortName(index);
        // Only the typed text is raised, so the short names must be upper case themselves: "sp"
        // matches "SP".
        if (upper(text[0]) == name[0] && upper(text[1]) == name[1]) return index;
    }
    return std::nullopt;
}

// Flags are only ever switched on, so calls for several names add up and a repeated name changes
// nothing.
bool addPlayerKind(RespreadStep& step, std::string_view name) noexcept
{
    if (name == "starters") step.starters = true;
    else if (name == "free-agents") step.freeAgents = true;
    else if (name == "college") step.college = true;
    else return false;
    return true;
}

RespreadStep stepFor(const CurveSelection& selection, int min, int max, CurveKind curve,
                     const std::filesystem::path& like)
{
    RespreadStep step;
    step.group = selection.PositionGroup;
    step.starters = selection.UseStarters;
    step.freeAgents = selection.UseFreeAgents;
    step.college = selection.UseCollege;
    step.ratingIndex = selection.RatingIndex;
    step.potential = !selection.UseActual;
    step.min = min;
    step.max = max;
    step.curve = curve;
    // Steps compare by every field, so a leftover path would make two otherwise equal steps
    // differ.
    if (curve == CurveKind::Match) step.like = like;
    return step;
}

std::optional<CurveSelection> selectionFor(const RespreadStep& step, const Tleague& league)
{
    CurveSelection selection;
    selection.UseStarters = step.starters;
    selection.UseFreeAgents = step.freeAgents && league.HasFreeAgents();
    selection.UseCollege = step.college && league.HasCollege();
    selection.UseActual = !step.potential;
    selection.PositionGroup = static_cast<std::uint8_t>(step.group);
    selection.RatingIndex = static_cast<std::uint8_t>(step.ratingIndex);
    // A step for free agents alone, on a league without them, ends here with all three flags
    // false.
    if (!selection.UseStarters && !selection.UseFreeAgents && !selection.UseCollege) return std::nullopt;
    return selection;
}

} // namespace trivane::logic
