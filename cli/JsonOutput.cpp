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

// The keys of a player's object, escaped once for the many players written.
struct PlayerKeys {
    JsonWriter::Key id{"id"}, firstName{"first_name"}, lastName{"last_name"}, name{"name"}, team{"team"},
        unlisted{"unlisted"}, college{"college"}, freeAgent{"free_agent"}, number{"number"}, section{"section"},
        position{"position"}, years{"years"}, actual{"actual"}, potential{"potential"}, miscWord{"misc_word"},
        miscA{"misc_a"}, miscB{"misc_b"}, miscC{"misc_c"}, extraByte{"extra_byte"}, extraValue{"extra_value"};
};

const PlayerKeys& keys()
{
    static const PlayerKeys all;
    return all;
}

void writeNumber(JsonWriter& json, const JsonWriter::Key& name, std::int64_t value)
{
    json.key(name);
    json.value(value);
}

void writeRatings(JsonWriter& json, const JsonWriter::Key& name, const RatingSet& ratings)
{
    json.key(name);
    json.byteArray(ratings.values);
}

void writeNames(JsonWriter& json, const PlayerKeys& k, const TPlayer& player)
{
    writeNumber(json, k.id, player.Id);
    json.key(k.firstName);
    json.latin1Text(player.FirstName);
    json.key(k.lastName);
    json.latin1Text(player.LastName);
    json.key(k.name);
    json.latin1Text(player.Name);
}

void writeRecordFields(JsonWriter& json, const PlayerKeys& k, const TPlayer& player)
{
    writeNumber(json, k.position, player.Position);
    writeNumber(json, k.years, player.Years);
    writeRatings(json, k.actual, player.Actual);
    writeRatings(json, k.potential, player.Potential);
    writeNumber(json, k.miscWord, player.MiscWord);
    writeNumber(json, k.miscA, player.MiscA);
    writeNumber(json, k.miscB, player.MiscB);
    writeNumber(json, k.miscC, player.MiscC);
    writeNumber(json, k.extraByte, player.ExtraByte);
    writeNumber(json, k.extraValue, player.ExtraValue);
}

} // namespace

void writePlayer(JsonWriter& json, const TPlayer& player)
{
    const PlayerKeys& k = keys();
    json.beginObject();
    writeNames(json, k, player);
    writeRecordFields(json, k, player);
    json.endObject();
}

void writeEntry(JsonWriter& json, const TPlayerDB& entry)
{
    const PlayerKeys& k = keys();
    json.beginObject();
    writeNames(json, k, entry.Player);
    writeNumber(json, k.team, entry.Team);
    writeNumber(json, k.unlisted, entry.Unlisted);
    writeNumber(json, k.college, entry.College);
    writeNumber(json, k.freeAgent, entry.FreeAgent);
    writeNumber(json, k.number, entry.Number);
    writeNumber(json, k.section, entry.Section);
    writeRecordFields(json, k, entry.Player);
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
