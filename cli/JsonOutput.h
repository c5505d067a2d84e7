#pragma once

// The JSON side of the output: how players and ratings are written, and the
// one document a subcommand prints. Keys keep the order they are added in.

#include "league/PlayerDatabase.h"
#include "league/PlayerRecords.h"
#include "logic/CurveHistogram.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

namespace trivane::cli {

using Json = nlohmann::ordered_json;

// A game text (Latin-1 bytes) as a JSON string.
Json gameText(std::string_view latin1);

// A file path as a JSON string: UTF-8 on every system. On Windows a path
// held in a std::string is in the system's code page and string() differs
// by library, so the text comes from the path itself.
Json pathText(const std::filesystem::path& path);
std::string pathUtf8(const std::filesystem::path& path);

// The eight ratings, rating index 1 first.
Json ratingsJson(const RatingSet& ratings);

class JsonWriter;

// A decoded player: id, first_name, last_name, name, position, years, actual,
// potential and the carried values.
void writePlayer(JsonWriter& json, const TPlayer& player);

// A database entry: the player's id and names, then the entry's team, list
// flags (0/1), number and section, then the player's other fields.
void writeEntry(JsonWriter& json, const TPlayerDB& entry);
// The same object of an entry decoded without strings (an export of the
// whole database), written whole: the bytes are the ones of the one above.
void writeEntry(JsonWriter& json, const EntryFields& entry);

// {"current": [...], "straight": [...], "bell": [...], "log": [...], "exp": [...]}: 100 counts each;
// then "match": [...] when Match was filled from a reference.
Json histogramJson(const logic::CurveHistogram& histogram);

// Writes `document` as one line followed by a newline. Bytes that are not
// UTF-8 (only a file path can hold them) are replaced, never thrown over.
void writeJson(std::ostream& out, const Json& document);

} // namespace trivane::cli
