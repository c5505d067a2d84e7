#pragma once

// One rating that changes, as every "changes" list prints it (import's and
// diff's): {"id", "name", "rating", "potential", "old", "new"}, in that
// order. One writer, so that the lists stay of one shape; the object is
// written in one piece, as JsonWriter's calls for each key would write it.

#include <cstdint>
#include <string_view>

namespace trivane::cli {

class JsonWriter;

struct ChangeFields {
    std::uint16_t id = 0;
    std::string_view name; // the player's name, Latin-1 as the game stores it
    int ratingIndex = 0;   // 1..8, printed by its short name ("SP")
    bool potential = false;
    int oldValue = 0;
    int newValue = 0;
};

void writeChange(JsonWriter& json, const ChangeFields& change);

} // namespace trivane::cli
