#include "cli/ChangeJson.h"

#include "cli/JsonWriter.h"
#include "league/PlayerRecords.h"

#include <charconv>
#include <cstring>

namespace trivane::cli {

namespace {

template <std::size_t N>
char* literalAt(char* at, const char (&text)[N]) noexcept
{
    std::memcpy(at, text, N - 1);
    return at + N - 1;
}

// Room for a number of an int's digits and sign.
constexpr std::size_t kNumberRoom = 11;

char* numberAt(char* at, int value) noexcept
{
    return std::to_chars(at, at + kNumberRoom, value).ptr;
}

} // namespace

void writeChange(JsonWriter& json, const ChangeFields& change)
{
    // Written whole, as the calls for each key and value would write it: a
    // diff of a re-spread group lists tens of thousands.
    const std::string_view rating = ratingShortName(change.ratingIndex); // ASCII
    const std::size_t room = 80 + 3 * kNumberRoom + rating.size() + JsonWriter::latin1Room(change.name.size());
    json.formatted(room, [&](char* at) {
        at = literalAt(at, "{\"id\":");
        at = numberAt(at, change.id);
        at = literalAt(at, ",\"name\":\"");
        at = JsonWriter::latin1At(at, change.name);
        at = literalAt(at, "\",\"rating\":\"");
        std::memcpy(at, rating.data(), rating.size());
        at += rating.size();
        at = change.potential ? literalAt(at, "\",\"potential\":true,\"old\":")
                              : literalAt(at, "\",\"potential\":false,\"old\":");
        at = numberAt(at, change.oldValue);
        at = literalAt(at, ",\"new\":");
        at = numberAt(at, change.newValue);
        *at++ = '}';
        return at;
    });
}

} // namespace trivane::cli
