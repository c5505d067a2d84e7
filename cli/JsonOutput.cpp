#include "cli/JsonOutput.h"

#include "cli/JsonWriter.h"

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
    return pathUtf8(path);
}

std::string pathUtf8(const std::filesystem::path& path)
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

void writeNumber(JsonWriter& json, std::string_view name, std::int64_t value)
{
    json.key(name);
    json.value(value);
}

void writeRatings(JsonWriter& json, std::string_view name, const RatingSet& ratings)
{
    json.key(name);
    json.beginArray();
    for (int i = 1; i <= kRatingCount; ++i) json.value(ratings[i]);
    json.endArray();
}

void writeNames(JsonWriter& json, const TPlayer& player)
{
    writeNumber(json, "id", player.Id);
    json.key("first_name");
    json.latin1Text(player.FirstName);
    json.key("last_name");
    json.latin1Text(player.LastName);
    json.key("name");
    json.latin1Text(player.Name);
}

void writeRecordFields(JsonWriter& json, const TPlayer& player)
{
    writeNumber(json, "position", player.Position);
    writeNumber(json, "years", player.Years);
    writeRatings(json, "actual", player.Actual);
    writeRatings(json, "potential", player.Potential);
    writeNumber(json, "misc_word", player.MiscWord);
    writeNumber(json, "misc_a", player.MiscA);
    writeNumber(json, "misc_b", player.MiscB);
    writeNumber(json, "misc_c", player.MiscC);
    writeNumber(json, "extra_byte", player.ExtraByte);
    writeNumber(json, "extra_value", player.ExtraValue);
}

} // namespace

void writePlayer(JsonWriter& json, const TPlayer& player)
{
    json.beginObject();
    writeNames(json, player);
    writeRecordFields(json, player);
    json.endObject();
}

void writeEntry(JsonWriter& json, const TPlayerDB& entry)
{
    json.beginObject();
    writeNames(json, entry.Player);
    writeNumber(json, "team", entry.Team);
    writeNumber(json, "unlisted", entry.Unlisted);
    writeNumber(json, "college", entry.College);
    writeNumber(json, "free_agent", entry.FreeAgent);
    writeNumber(json, "number", entry.Number);
    writeNumber(json, "section", entry.Section);
    writeRecordFields(json, entry.Player);
    json.endObject();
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
