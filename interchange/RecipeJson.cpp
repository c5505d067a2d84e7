#include "interchange/RecipeJson.h"

#include "league/FileIO.h"
#include "league/FileReadError.h"
#include "league/QuotedPath.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <set>
#include <utility>
#include <vector>

namespace trivane::interchange {

namespace {

using logic::RecipeError;
using Json = nlohmann::json;

constexpr std::array<std::string_view, 8> kStepFields{"group", "players", "rating", "potential",
                                                       "min",   "max",     "curve",  "like"};

// A value or token of the document, cut short for a message.
std::string shortened(std::string text)
{
    constexpr std::size_t kLongest = 40;
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

// The value as the document spelt it, for the message.
std::string shown(const Json& value)
{
    return shortened(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// A key as the message names it: escaped as in the document, so that a line
// break or a terminal's control code in a misspelt key stays text.
std::string keyShown(const std::string& key)
{
    const std::string quoted = Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
    return shortened(quoted.substr(1, quoted.size() - 2));
}

// Builds the document from the parser's events as the parser itself would,
// and refuses on the way what the parser lets through or reports without a
// place: a key given twice (the parser keeps the last), a number beyond a
// double's range, and nesting deeper than any recipe's (a document nested
// hundreds of thousands deep would overflow the stack when its values are
// taken apart).
class DocumentReader {
public:
    const Json& document() const { return m_document; }

    bool null() { return put(nullptr); }
    bool boolean(bool value) { return put(value); }
    bool number_integer(Json::number_integer_t value) { return put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return put(value); }
    bool number_float(Json::number_float_t value, const std::string&) { return put(value); }
    bool string(std::string& value) { return put(std::move(value)); }
    bool binary(Json::binary_t&) { return false; } // JSON text has none
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string& key)
    {
        Open& object = m_open.back();
        const bool first = object.keys.insert(key).second;
        object.key = std::move(key);
        if (!first) {
            const auto [step, field] = place();
            const std::string named = keyShown(object.key);
            throw RecipeError(step, field,
                              (field == named ? std::string() : "\"" + named + "\" ") + "given more than once");
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string& token, const Json::exception& e)
    {
        constexpr int kNumberOverflow = 406;
        if (e.id == kNumberOverflow) {
            const auto [step, field] = place();
            throw RecipeError(step, field, shortened(token) + " does not fit in a number");
        }
        throw RecipeError(0, "", std::string("not a JSON document (") + e.what() + ")");
    }

private:
    static constexpr std::size_t kDeepest = 16;

    struct Open {
        Json* value;
        std::set<std::string> keys; // of an object
        std::string key;            // of an object: the last one read
    };

    // The step (0 outside the steps) and the field of the value being read:
    // the key of the step, or of the document outside the steps.
    std::pair<int, std::string> place() const
    {
        if (m_open.empty()) return {0, ""};
        const bool inSteps = m_open.size() > 1 && m_open[0].key == "steps" && m_open[1].value->is_array();
        if (!inSteps) return {0, keyShown(m_open[0].key)};
        // A step that is being read is already in the list.
        const auto read = m_open[1].value->size();
        const int step = static_cast<int>(m_open.size() == 2 ? read + 1 : read);
        return {step, m_open.size() > 2 && m_open[2].value->is_object() ? keyShown(m_open[2].key) : ""};
    }

    Json& add(Json&& value)
    {
        if (m_open.empty()) return m_document = std::move(value);
        Json& into = *m_open.back().value;
        if (into.is_object()) return into[m_open.back().key] = std::move(value);
        into.push_back(std::move(value));
        return into.back();
    }

    bool put(Json&& value)
    {
        add(std::move(value));
        return true;
    }

    bool open(Json&& container)
    {
        if (m_open.size() >= kDeepest)
            throw RecipeError(0, "",
                              "its values are nested deeper than a recipe's " + std::to_string(kDeepest) + " levels");
        // An object's values and a list's last one stay where they are while it is read.
        m_open.push_back({&add(std::move(container)), {}, {}});
        return true;
    }

    bool close()
    {
        m_open.pop_back();
        return true;
    }

    Json m_document;
    std::vector<Open> m_open; // the objects and lists being read, outermost first
};

const Json& required(const Json& object, const char* field, int step)
{
    const auto found = object.find(field);
    if (found == object.end()) throw RecipeError(step, field, "missing");
    return *found;
}

int integerIn(const Json& value, int low, int high, int step, const char* field)
{
    const std::string range = std::to_string(low) + ".." + std::to_string(high);
    if (!value.is_number_integer()) throw RecipeError(step, field, shown(value) + " is not a whole number " + range);
    const auto number = value.is_number_unsigned() ? static_cast<long long>(std::min<std::uint64_t>(
                                                         value.get<std::uint64_t>(), std::uint64_t{1} << 62))
                                                   : value.get<long long>();
    if (number < low || number > high) throw RecipeError(step, field, shown(value) + " is not " + range);
    return static_cast<int>(number);
}

logic::RespreadStep parseStep(const Json& object, int step)
{
    if (!object.is_object()) throw RecipeError(step, "", shown(object) + " is not an object");
    for (const auto& [key, value] : object.items()) {
        if (std::find(kStepFields.begin(), kStepFields.end(), key) == kStepFields.end())
            throw RecipeError(step, keyShown(key),
                              "not a field of a step (group, players, rating, potential, min, max, curve, like)");
    }

    logic::RespreadStep parsed;
    parsed.group = integerIn(required(object, "group", step), 0, logic::kPositionGroupCount - 1, step, "group");

    const Json& players = required(object, "players", step);
    if (!players.is_array() || players.empty())
        throw RecipeError(step, "players", shown(players) + " is not a list of kinds of players");
    for (const Json& kind : players) {
        if (!kind.is_string() || !logic::addPlayerKind(parsed, kind.get_ref<const std::string&>()))
            throw RecipeError(step, "players",
                              shown(kind) + " is not a kind of player (starters, free-agents, college)");
    }

    const Json& rating = required(object, "rating", step);
    std::optional<int> index;
    if (rating.is_string()) index = logic::ratingFromText(rating.get_ref<const std::string&>());
    else if (rating.is_number_integer() && rating.get<long long>() >= 1 && rating.get<long long>() <= kRatingCount)
        index = static_cast<int>(rating.get<long long>());
    if (!index)
        throw RecipeError(step, "rating", shown(rating) + " is not a rating (1..8 or AC, AG, DI, EN, HA, IN, SP, ST)");
    parsed.ratingIndex = *index;

    if (const auto potential = object.find("potential"); potential != object.end()) {
        if (!potential->is_boolean()) throw RecipeError(step, "potential", shown(*potential) + " is not true or false");
        parsed.potential = potential->get<bool>();
    }

    parsed.min = integerIn(required(object, "min", step), 0, 99, step, "min");
    parsed.max = integerIn(required(object, "max", step), 0, 99, step, "max");

    const Json& curve = required(object, "curve", step);
    const auto kind = curve.is_string() ? logic::curveFromName(curve.get_ref<const std::string&>()) : std::nullopt;
    if (!kind) throw RecipeError(step, "curve", shown(curve) + " is not a curve (straight, bell, log, exp, match)");
    parsed.curve = *kind;

    // Whether a step needs it, or may not have it, is the recipe's rule (validateRecipe).
    if (const auto like = object.find("like"); like != object.end()) {
        // A NUL byte would end the name the system is given before the name does.
        if (!like->is_string() || like->get_ref<const std::string&>().empty() ||
            like->get_ref<const std::string&>().find('\0') != std::string::npos)
            throw RecipeError(step, "like", shown(*like) + " is not the path of a league or backup");
        const std::string& text = like->get_ref<const std::string&>();
        parsed.like = std::filesystem::path(std::u8string(text.begin(), text.end()));
    }
    return parsed;
}

} // namespace

logic::Recipe parseRecipe(std::string_view text)
{
    // The parser takes a NUL byte for the end of the text and would read a
    // recipe with anything after it; no JSON text holds one.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        throw RecipeError(0, "", "not a JSON document (a NUL byte at byte " + std::to_string(nul + 1) + ")");
    DocumentReader reader;
    if (!Json::sax_parse(text.begin(), text.end(), &reader)) throw RecipeError(0, "", "not a JSON document");
    const Json& document = reader.document();
    if (!document.is_object()) throw RecipeError(0, "", "not a JSON object");
    for (const auto& [key, value] : document.items()) {
        if (key != "version" && key != "steps")
            throw RecipeError(0, keyShown(key), "not a field of a recipe (version, steps)");
    }
    const Json& version = required(document, "version", 0);
    if (!version.is_number_integer() || version.get<long long>() != logic::kRecipeVersion)
        throw RecipeError(0, "version", shown(version) + " is not " + std::to_string(logic::kRecipeVersion));

    const Json& steps = required(document, "steps", 0);
    if (!steps.is_array()) throw RecipeError(0, "steps", shown(steps) + " is not a list of steps");
    logic::Recipe recipe;
    int number = 0;
    for (const Json& step : steps) recipe.steps.push_back(parseStep(step, ++number));
    logic::validateRecipe(recipe);
    return recipe;
}

logic::Recipe readRecipeFile(const std::filesystem::path& path)
{
    if (path.empty()) throw RecipeError(0, "", "no file name was given");
    const std::string name = quoted(path);
    std::error_code ec;
    // A FIFO or a device would block the read or never end.
    if (!std::filesystem::is_regular_file(path, ec))
        throw RecipeError(0, "",
                          "the file " + name +
                              (std::filesystem::exists(path, ec) ? " is not a regular file" : " does not exist"));
    const auto bytes = readFilePrefix(path, kMaxRecipeBytes + 1, ec);
    // A file there that could not be read is no fault of the recipe's.
    if (!bytes) throw FileReadError("The recipe " + name + " cannot be read (" + errorText(ec) + ").");
    if (bytes->size() > kMaxRecipeBytes)
        throw RecipeError(0, "", "the file " + name + " is larger than " + std::to_string(kMaxRecipeBytes) + " bytes");
    logic::Recipe recipe = parseRecipe(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    for (logic::RespreadStep& step : recipe.steps)
        if (!step.like.empty() && step.like.is_relative()) step.like = path.parent_path() / step.like;
    return recipe;
}

namespace {

// `like` as the recipe keeps it: from `folder` when it lies in it or under
// it, with "/" between names so the file reads the same on every system.
std::string likeText(const std::filesystem::path& like, const std::filesystem::path& folder)
{
    std::filesystem::path kept = like;
    if (!folder.empty() && like.is_absolute()) {
        const std::filesystem::path relative = like.lexically_normal().lexically_relative(folder.lexically_normal());
        if (!relative.empty() && *relative.begin() != "..") kept = relative;
    }
    const std::u8string text = kept.generic_u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

std::string recipeText(const logic::Recipe& recipe, const std::filesystem::path& folder)
{
    using Ordered = nlohmann::ordered_json;
    Ordered steps = Ordered::array();
    for (const logic::RespreadStep& step : recipe.steps) {
        Ordered players = Ordered::array();
        if (step.starters) players.push_back("starters");
        if (step.freeAgents) players.push_back("free-agents");
        if (step.college) players.push_back("college");
        Ordered object = Ordered::object();
        object["group"] = step.group;
        object["players"] = std::move(players);
        object["rating"] = std::string(ratingShortName(step.ratingIndex));
        object["potential"] = step.potential;
        object["min"] = step.min;
        object["max"] = step.max;
        object["curve"] = std::string(logic::curveName(step.curve));
        if (!step.like.empty()) object["like"] = likeText(step.like, folder);
        steps.push_back(std::move(object));
    }
    Ordered document = Ordered::object();
    document["version"] = logic::kRecipeVersion;
    document["steps"] = std::move(steps);
    return document.dump(2) + "\n";
}

} // namespace trivane::interchange
