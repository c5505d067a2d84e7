/*
 * Turns game data into JSON by two routes. Small documents are built as Json values and printed by
 * writeJson, while players and database entries go straight to a JsonWriter with no tree in
 * between. An entry has two writers: one goes key by key for a TPlayerDB, the other lays fixed
 * text and digits into a raw buffer for an EntryFields. Their bytes must agree, so a key added,
 * renamed or moved in one has to change in the other, and the buffer's room with it.
 */
#include "cli/JsonOutput.h"

#include "cli/JsonWriter.h"

#include "logic/Latin1.h"
#include "logic/RespreadStep.h"

#include <cassert>
#include <cstring>
#include <span>

namespace trivane::cli {

using logic::latin1ToUtf8;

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
    // u8string yields char8_t, which does not convert to std::string by itself; copying unit by
    // unit keeps the UTF-8 bytes as they are.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

Json ratingsJson(const RatingSet& ratings)
{
    Json values = Json::array();
    // RatingSet counts from 1, the JSON array from 0: rating index 1 lands at position 0.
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
    // Built on the first call and shared from then on; the language makes that first construction
    // happen once even with several threads.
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

// The fields that follow the names, or in an entry the entry's own fields. entryAt repeats this
// order by hand.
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

// The fixed text between an entry's values, copied whole.
template <std::size_t N>
char* literalAt(char* at, const char (&text)[N]) noexcept
{
    // N counts the literal's closing zero, which must not reach the output: "{\"id\":" has N = 7
    // and copies 6 bytes.
    std::memcpy(at, text, N - 1);
    return at + N - 1;
}

char* bytesAt(char* at, std::span<const std::uint8_t> values) noexcept
{
    *at++ = '[';
    // The comma is put down each time but stepped over only from the second value on, so the first
    // value's digits overwrite it. Values 70 and 5 give [70,5]; an empty span gives [].
    for (std::size_t i = 0; i < values.size(); ++i) {
        *at = ',';
        at += i == 0 ? 0 : 1;
        at = interchange::OutputBuffer::byteDigitsAt(at, values[i]);
    }
    *at++ = ']';
    return at;
}

char* placeByteAt(char* at, std::uint8_t value) noexcept
{
    return interchange::OutputBuffer::byteDigitsAt(at, value);
}

// The fixed text of an entry is under 300 bytes and its numbers under 120;
// each of its four names' bytes (the first and last name twice) takes at most six.
constexpr std::size_t kEntryRoom = 420 + 4 * JsonWriter::latin1Room(kNameFieldLength) + 1;

// The object writeEntry(TPlayerDB) writes, key for key, at `at`.
char* entryAt(char* const start, const EntryFields& entry) noexcept
{
    const PlayerFields& p = entry.Player;
    char* at = literalAt(start, "{\"id\":");
    at = interchange::OutputBuffer::wordDigitsAt(at, p.Id);
    // The name is the first name, a blank and the last name, escaped alike:
    // both are copied from where they were written.
    at = literalAt(at, ",\"first_name\":\"");
    char* const first = at;
    at = JsonWriter::latin1At(at, p.FirstName());
    // Measured after escaping, so the copy below takes the escaped bytes and needs no second pass.
    // For Al and Oz the sizes are 2 and 2, and the joined name takes 5 bytes with its blank.
    const auto firstSize = static_cast<std::size_t>(at - first);
    at = literalAt(at, "\",\"last_name\":\"");
    char* const last = at;
    at = JsonWriter::latin1At(at, p.LastName());
    const auto lastSize = static_cast<std::size_t>(at - last);
    at = literalAt(at, "\",\"name\":\"");
    // memcpy is allowed here because the source lies wholly before `at`, so the two ranges do not
    // overlap.
    std::memcpy(at, first, firstSize);
    at += firstSize;
    *at++ = ' ';
    std::memcpy(at, last, lastSize);
    at += lastSize;
    at = literalAt(at, "\",\"team\":");
    at = placeByteAt(at, entry.Team);
    at = literalAt(at, ",\"unlisted\":");
    at = placeByteAt(at, entry.Unlisted);
    at = literalAt(at, ",\"college\":");
    at = placeByteAt(at, entry.College);
    at = literalAt(at, ",\"free_agent\":");
    at = placeByteAt(at, entry.FreeAgent);
    at = literalAt(at, ",\"number\":");
    at = placeByteAt(at, entry.Number);
    at = literalAt(at, ",\"section\":");
    at = placeByteAt(at, entry.Section);
    at = literalAt(at, ",\"position\":");
    at = placeByteAt(at, p.Position);
    at = literalAt(at, ",\"years\":");
    at = placeByteAt(at, p.Years);
    at = literalAt(at, ",\"actual\":");
    at = bytesAt(at, p.Actual.values);
    at = literalAt(at, ",\"potential\":");
    at = bytesAt(at, p.Potential.values);
    at = literalAt(at, ",\"misc_word\":");
    at = interchange::OutputBuffer::wordDigitsAt(at, p.MiscWord);
    at = literalAt(at, ",\"misc_a\":");
    at = placeByteAt(at, p.MiscA);
    at = literalAt(at, ",\"misc_b\":");
    at = placeByteAt(at, p.MiscB);
    at = literalAt(at, ",\"misc_c\":");
    at = placeByteAt(at, p.MiscC);
    at = literalAt(at, ",\"extra_byte\":");
    at = placeByteAt(at, p.ExtraByte);
    at = literalAt(at, ",\"extra_value\":");
    at = interchange::OutputBuffer::wordDigitsAt(at, p.ExtraValue);
    *at++ = '}';
    // Checks the bound after the bytes are written, and only where asserts are enabled. It does
    // not stop an overrun, so kEntryRoom has to be raised along with any text or field added
    // above.
    assert(static_cast<std::size_t>(at - start) <= kEntryRoom);
    return at;
}

} // namespace

void writeEntry(JsonWriter& json, const EntryFields& entry)
{
    // The room is asked for once, for the largest entry; the returned end pointer tells how much
    // of it was used.
    json.formatted(kEntryRoom, [&](char* at) { return entryAt(at, entry); });
}

void writePlayer(JsonWriter& json, const TPlayer& player)
{
    const PlayerKeys& k = keys();
    json.beginObject();
    writeNames(json, k, player);
    writeRecordFields(json, k, player);
    json.endObject();
}

// The entry's own fields stand between the names and the record's fields, which is why those are
// two helpers and not one.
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

Json histogramJson(const logic::CurveHistogram& histogram)
{
    Json object = Json::object();
    object["current"] = histogram.current;
    // Match only once it holds a reference's values: without one the
    // document is as it always was.
    for (int k = 0; k < (histogram.matched ? logic::kCurveKinds : logic::kBoundedCurveKinds); ++k) {
        // The loop relies on the enum's order: the bounded kinds come first from 0, and Match lies
        // beyond them, so the shorter limit leaves it out. The same order decides the order of the
        // keys.
        const auto kind = static_cast<logic::CurveKind>(k);
        object[std::string(logic::curveName(kind))] = histogram.of(kind);
    }
    return object;
}

} // namespace trivane::cli
