#include "cli/JsonOutput.h"

#include "view/Latin1.h"
#include "view/RespreadStep.h"

namespace trivane::cli {

using view::latin1ToUtf8;

Json gameText(std::string_view latin1)
{
    return latin1ToUtf8(latin1);
}

Json pathText(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

Json ratingsJson(const RatingSet& ratings)
{
    Json values = Json::array();
    for (int i = 1; i <= kRatingCount; ++i) values.push_back(ratings[i]);
    return values;
}

namespace {

void addNames(Json& object, const TPlayer& player)
{
    object["id"] = player.Id;
    object["first_name"] = gameText(player.FirstName);
    object["last_name"] = gameText(player.LastName);
    object["name"] = gameText(player.Name);
}

void addRecordFields(Json& object, const TPlayer& player)
{
    object["position"] = player.Position;
    object["years"] = player.Years;
    object["actual"] = ratingsJson(player.Actual);
    object["potential"] = ratingsJson(player.Potential);
    object["misc_word"] = player.MiscWord;
    object["misc_a"] = player.MiscA;
    object["misc_b"] = player.MiscB;
    object["misc_c"] = player.MiscC;
    object["extra_byte"] = player.ExtraByte;
    object["extra_value"] = player.ExtraValue;
}

} // namespace

Json playerJson(const TPlayer& player)
{
    Json object = Json::object();
    addNames(object, player);
    addRecordFields(object, player);
    return object;
}

Json entryJson(const TPlayerDB& entry)
{
    Json object = Json::object();
    addNames(object, entry.Player);
    object["team"] = entry.Team;
    object["unlisted"] = entry.Unlisted;
    object["college"] = entry.College;
    object["free_agent"] = entry.FreeAgent;
    object["number"] = entry.Number;
    object["section"] = entry.Section;
    addRecordFields(object, entry.Player);
    return object;
}

void writeJson(std::ostream& out, const Json& document)
{
    out << document.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

Json histogramJson(const view::CurveHistogram& histogram)
{
    Json object = Json::object();
    object["current"] = histogram.current;
    for (int k = 0; k < view::kCurveKinds; ++k) {
        const auto kind = static_cast<view::CurveKind>(k);
        object[std::string(view::curveName(kind))] = histogram.of(kind);
    }
    return object;
}

} // namespace trivane::cli
