/*
 * Checks how recipes are turned into JSON text and back, and how bad input is refused. parseRecipe
 * reads text, recipeText writes it, and readRecipeFile adds the file checks and resolves a match
 * step's reference against the recipe's folder. The first tests cover good documents, a round trip
 * and those reference paths. The later ones feed in spoilt documents and unreadable files and
 * inspect the RecipeError, whose step, field and message must point at the fault.
 */
#include "interchange/RecipeJson.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace trivane::interchange {
namespace {

using logic::CurveKind;
using logic::Recipe;
using logic::RecipeError;
using logic::RespreadStep;

// The two steps differ in every field, so a value that is ignored, fixed or taken from the wrong
// step shows up in the comparison. The text also serves as the good file in the file test.
constexpr const char* kTwoSteps = R"({"version": 1, "steps": [
  {"group": 17, "players": ["starters", "free-agents"], "rating": "SP", "potential": false,
   "min": 30, "max": 90, "curve": "bell"},
  {"group": 0, "players": ["college"], "rating": 5, "potential": true, "min": 0, "max": 99, "curve": "exp"}]})";

TEST(RecipeJson, ReadsEveryFieldOfEveryStep)
{
    const Recipe recipe = parseRecipe(kTwoSteps);
    // Fatal, since the next lines index both steps.
    ASSERT_EQ(recipe.steps.size(), 2U);
    // The three flags after the group stand for starters, free agents and college, in that order,
    // whatever order the document lists them in. Rating, potential, min, max and curve follow.
    EXPECT_EQ(recipe.steps[0], (RespreadStep{17, true, true, false, kSpeed, false, 30, 90, CurveKind::Bell}));
    EXPECT_EQ(recipe.steps[1], (RespreadStep{0, false, false, true, kHands, true, 0, 99, CurveKind::Exp}));

    // "potential" may be left out; ratings by name in any case or by number.
    const Recipe shortForm = parseRecipe(
        R"({"steps": [{"curve": "log", "max": 9, "min": 1, "rating": "st", "players": ["college", "starters"],
            "group": 20}], "version": 1})");
    // The keys of this document are also in a different order from the ones above, which must make
    // no difference.
    EXPECT_EQ(shortForm.steps.at(0), (RespreadStep{20, true, false, true, kStrength, false, 1, 9, CurveKind::Log}));
    // A rating number may also stand in quotes, because names and numbers share the field. A
    // quoted group, min or max is refused, as the table of bad recipes shows.
    EXPECT_EQ(parseRecipe(R"({"version":1,"steps":[{"group":1,"players":["starters"],"rating":"8","min":1,"max":2,"curve":"straight"}]})")
                  .steps.at(0)
                  .ratingIndex,
              kStrength);
}

// The steps include a range running from 99 down to 0 and one with equal ends, so neither writer
// nor reader may sort or reject such bounds.
TEST(RecipeJson, WrittenDocumentReadsBackAsTheSameRecipe)
{
    Recipe recipe;
    recipe.steps.push_back({17, true, true, true, kSpeed, false, 30, 90, CurveKind::Bell});
    recipe.steps.push_back({19, false, true, false, kAgility, true, 99, 0, CurveKind::Straight});
    recipe.steps.push_back({20, true, false, false, kDiscipline, false, 55, 55, CurveKind::Exp});
    const std::string text = recipeText(recipe);
    // Equality alone would also hold if the writer put out rating numbers, which the reader
    // accepts; the text searches below rule that out.
    EXPECT_EQ(parseRecipe(text), recipe);
    // The names a person reads and edits, not their numbers.
    EXPECT_NE(text.find(R"("rating": "SP")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("players": [)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("free-agents")"), std::string::npos) << text;
}

// Writing shortens a reference under the recipe's folder to a relative path, and reading the file
// joins it to that folder again, so the folder can be moved together with its references. The
// referenced files are never created here, so reading a recipe must not depend on their existence.
TEST(RecipeJson, AMatchStepKeepsItsReferenceFromTheRecipesFolder)
{
    namespace fs = std::filesystem;
    testing::TempDir dir;
    const fs::path folder = dir.path() / "season";
    RespreadStep step{17, true, false, false, kSpeed, false, 30, 90, CurveKind::Match};
    struct Case {
        const char* what;
        fs::path like;
        std::string written; // the "like" the document holds
        fs::path read;       // what reading the file gives back
    };
    const std::vector<Case> cases{
        {"beside the recipe", folder / "LEAGUE.PYR.20270101-120000.bak", "LEAGUE.PYR.20270101-120000.bak",
         folder / "LEAGUE.PYR.20270101-120000.bak"},
        {"in a folder under it", folder / "old" / "LAST.LGE", "old/LAST.LGE", folder / "old" / "LAST.LGE"},
        {"elsewhere: kept whole", dir.path() / "other" / "LAST.LGE",
         (dir.path() / "other" / "LAST.LGE").generic_string(), dir.path() / "other" / "LAST.LGE"},
    };
    // Needed before the loop, because an ofstream does not create missing folders.
    fs::create_directories(folder);
    for (const Case& c : cases) {
        step.like = c.like;
        const std::string text = recipeText(Recipe{{step}}, folder);
        const logic::Recipe parsed = parseRecipe(text);
        // parseRecipe knows no folder and returns the path just as written; generic_string makes
        // the comparison use forward slashes on every platform.
        EXPECT_EQ(parsed.steps.at(0).like.generic_string(), c.written) << c.what << "\n" << text;
        EXPECT_NE(text.find(R"("curve": "match")"), std::string::npos) << text;
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the next line reads it. Each case overwrites the file of the one before.
        std::ofstream(folder / "match.json") << text;
        const logic::Recipe read = readRecipeFile(folder / "match.json");
        // Both sides are normalised as text, so a differently spelled but equal path passes
        // without the file system being asked.
        EXPECT_EQ(read.steps.at(0).like.lexically_normal(), c.read.lexically_normal()) << c.what;
    }
    // Written without a folder, the reference stays as it was given; a step of another curve keeps none.
    step.like = folder / "LAST.LGE";
    EXPECT_EQ(parseRecipe(recipeText(Recipe{{step}})), Recipe{{step}});
    // stepFor is handed a reference along with Bell and must drop it. If it were written out, the
    // reader would refuse the document, since "like" belongs to match steps only.
    const std::string bell = recipeText(Recipe{{logic::stepFor({}, 30, 90, CurveKind::Bell, folder / "LAST.LGE")}});
    EXPECT_EQ(bell.find("like"), std::string::npos) << bell;
}

TEST(RecipeJson, BadRecipesAreRefusedWithTheStepAndFieldNamed)
{
    // One good step; each case spoils one thing.
    const std::string good =
        R"({"group": 17, "players": ["starters"], "rating": "SP", "potential": false, "min": 30, "max": 90, "curve": "bell"})";
    // Swaps one field's value, which may be a quoted string, a list or a bare word or number. An
    // empty value removes the field together with the comma after it, so it cannot remove "curve",
    // which stands last. The new value may carry further fields, as in "bell", "like": ..., to add
    // a key. It is used as a regex replacement format, so a dollar sign in it would be special.
    const auto replaced = [&](const std::string& field, const std::string& value) {
        // An empty value leaves the field out.
        const std::regex pattern("\"" + field + "\": (\"[^\"]*\"|\\[[^\\]]*\\]|[a-z0-9.-]+)" +
                                 (value.empty() ? ", " : ""));
        return std::regex_replace(good, pattern, value.empty() ? std::string() : "\"" + field + "\": " + value);
    };
    // The spoilt step comes second, behind a good one, so an expected step of 2 proves that steps
    // are counted from 1 and that the right one is named.
    const auto twoSteps = [&](const std::string& second) {
        return R"({"version": 1, "steps": [)" + good + ", " + second + "]}";
    };
    // Step 0 means the fault belongs to the document and not to a step; an empty field means that
    // no field is to blame.
    struct Case {
        std::string document;
        int step;
        std::string field;
        std::string fragment; // the value as it was given, or the reason
    };
    // Range cases sit just outside the limits: group 21, rating 0 and 9, min 100. The value
    // 18446744073709551615 would turn into -1 if narrowed to int, so the message must show it as
    // given. NUL bytes are added through std::string(1, '\0'), since a literal would end there; in
    // the last case 56 bytes precede it, so byte 57 is counted from 1.
    const std::vector<Case> cases{
        {"", 0, "", "not a JSON document"},
        {"{\"version\": 1, \"steps\": [" + good, 0, "", "not a JSON document"},
        {"[1, 2]", 0, "", "not a JSON object"},
        {R"({"steps": [)" + good + "]}", 0, "version", "missing"},
        {R"({"version": 2, "steps": [)" + good + "]}", 0, "version", "2"},
        {R"({"version": "1", "steps": [)" + good + "]}", 0, "version", "\"1\""},
        {R"({"version": 1})", 0, "steps", "missing"},
        {R"({"version": 1, "steps": []})", 0, "steps", "at least one step"},
        {R"({"version": 1, "steps": {}})", 0, "steps", "not a list"},
        {R"({"version": 1, "steps": [], "step": []})", 0, "step", "not a field"},
        {twoSteps("17"), 2, "", "not an object"},
        {twoSteps(replaced("group", "21")), 2, "group", "21"},
        {twoSteps(replaced("group", "-1")), 2, "group", "-1"},
        {twoSteps(replaced("group", "17.5")), 2, "group", "17.5"},
        {twoSteps(replaced("group", "\"17\"")), 2, "group", "\"17\""},
        {twoSteps(replaced("group", "")), 2, "group", "missing"},
        {twoSteps(replaced("players", "[]")), 2, "players", "[]"},
        {twoSteps(replaced("players", "\"starters\"")), 2, "players", "\"starters\""},
        {twoSteps(replaced("players", R"(["starters", "pros"])")), 2, "players", "\"pros\""},
        {twoSteps(replaced("rating", "\"speed\"")), 2, "rating", "\"speed\""},
        {twoSteps(replaced("rating", "9")), 2, "rating", "9"},
        {twoSteps(replaced("rating", "0")), 2, "rating", "0"},
        {twoSteps(replaced("rating", "")), 2, "rating", "missing"},
        {twoSteps(replaced("potential", "1")), 2, "potential", "1"},
        {twoSteps(replaced("min", "100")), 2, "min", "100"},
        {twoSteps(replaced("min", "18446744073709551615")), 2, "min", "18446744073709551615"},
        {twoSteps(replaced("max", "\"90\"")), 2, "max", "\"90\""},
        {twoSteps(replaced("max", "")), 2, "max", "missing"},
        {twoSteps(replaced("curve", "\"spline\"")), 2, "curve", "\"spline\""},
        {twoSteps(replaced("curve", "\"Bell\"")), 2, "curve", "\"Bell\""},
        // Match names what it matches, and nothing else does.
        {twoSteps(replaced("curve", "\"match\"")), 2, "like", "missing"},
        {twoSteps(replaced("curve", "\"match\", \"like\": \"\"")), 2, "like", "\"\" is not the path"},
        {twoSteps(replaced("curve", "\"match\", \"like\": 7")), 2, "like", "7 is not the path"},
        {twoSteps(replaced("curve", "\"match\", \"like\": \"OLD.LGE\\u0000.x\"")), 2, "like", "is not the path"},
        {twoSteps(replaced("curve", "\"bell\", \"like\": \"OLD.LGE\"")), 2, "like", "only a match step"},
        {R"({"version": 1, "steps": [)" + replaced("potential", "false, \"potental\": true") + "]}", 1, "potental",
         "not a field"},
        // A misspelt key is named as the document spells it: a line break or
        // a terminal's control code in it stays text.
        {R"({"version": 1, "steps": [], "a\nb\u001b[2J": 1})", 0, R"(a\nb\u001b[2J)", "not a field"},
        {twoSteps(replaced("curve", R"("bell", "\r": 1)")), 2, R"(\r)", "not a field"},
        // Nested far past any recipe: refused, not a stack overflow.
        {R"({"version": 1, "steps": )" + std::string(500000, '[') + std::string(500000, ']') + "}", 0, "",
         "nested deeper"},
        {R"({"version": 1, "steps": [{"group": 1, "players": [[[[[[[[[[[[[[[[[[["starters"]]]]]]]]]]]]]]]]]]]}]})", 0, "",
         "nested deeper"},
        // Numbers beyond any type, named by step and field wherever they stand.
        {twoSteps(replaced("min", "1e999")), 2, "min", "1e999 does not fit"},
        {twoSteps(replaced("max", "8888888e88888888888")), 2, "max", "8888888e88888888888 does not fit"},
        {twoSteps(replaced("group", "-1e999")), 2, "group", "-1e999 does not fit"},
        {twoSteps(replaced("players", "[\"starters\", 1e400]")), 2, "players", "1e400 does not fit"},
        {twoSteps(replaced("min", "1" + std::string(500, '0') + "e999")), 2, "min", "does not fit"},
        {R"({"version": 1, "steps": [)" + good + ", 1e999]}", 2, "", "1e999 does not fit"},
        {R"({"version": 1e999, "steps": [)" + good + "]}", 0, "version", "1e999 does not fit"},
        {"[1, 1e999]", 0, "", "1e999 does not fit"},
        // A key given twice, at each level (the parser alone keeps the last).
        {twoSteps(replaced("min", "30, \"min\": 95")), 2, "min", "given more than once"},
        {R"({"version": 2, "version": 1, "steps": [)" + good + "]}", 0, "version", "given more than once"},
        {R"({"version": 1, "steps": [)" + good + R"(], "steps": []})", 0, "steps", "given more than once"},
        {twoSteps(replaced("players", R"([{"a": 1, "a": 2}])")), 2, "players", "\"a\" given more than once"},
        // Bytes after the document, a NUL byte among them.
        {R"({"version": 1, "steps": [)" + good + "]} x", 0, "", "not a JSON document"},
        {R"({"version": 1, "steps": [)" + good + "]} {}", 0, "", "not a JSON document"},
        {R"({"version": 1, "steps": [)" + good + "]}" + std::string(1, '\0'), 0, "", "NUL byte"},
        {R"({"version": 1, "steps": [)" + good + "]}\n" + std::string(1, '\0') + "{\"version\": 2}", 0, "",
         "NUL byte"},
        {R"({"version": 1, "steps": [{"group": 17, "players": ["star)" + std::string(1, '\0') + "ters\"]}]}", 0,
         "", "NUL byte at byte 57"},
    };
    for (const Case& c : cases) {
        // Cut to 200 characters because one nested document is about a million bytes long.
        SCOPED_TRACE(c.document.substr(0, 200));
        try {
            parseRecipe(c.document);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run, whereas an exception of another type would leave the loop and end
            // the test.
            ADD_FAILURE() << "accepted";
        } catch (const RecipeError& e) {
            EXPECT_EQ(e.step(), c.step);
            EXPECT_EQ(e.field(), c.field);
            const std::string message = e.what();
            EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
            // The test for ch >= 0 matters where char is signed: bytes from 0x80 up are negative
            // there and would otherwise count as control characters.
            EXPECT_TRUE(std::none_of(message.begin(), message.end(), [](char ch) { return ch >= 0 && ch < 0x20; }))
                << "one line of text: " << message;
            if (c.step > 0) {
                EXPECT_NE(message.find("step " + std::to_string(c.step)), std::string::npos) << message;
            }
            // The message must show the field in quotes and in escaped form, so a key holding a
            // line break is searched for as a backslash and an n.
            if (!c.field.empty()) {
                EXPECT_NE(message.find("\"" + c.field + "\""), std::string::npos) << message;
            }
        }
    }
}

TEST(RecipeJson, RecipeFilesThatCannotBeReadAreRefused)
{
    testing::TempDir dir;
    const auto path = dir.path() / "season.json";
    {
        // The inner block closes the stream, which flushes the text before the file is read.
        std::ofstream out(path);
        out << kTwoSteps;
    }
    EXPECT_EQ(readRecipeFile(path), parseRecipe(kTwoSteps));

    const auto big = dir.path() / "big.json";
    {
        std::ofstream out(big);
        // One byte over the limit and nothing but blanks, which is no JSON document either. The
        // expected "larger than" therefore shows that the size is judged before the content.
        out << std::string(kMaxRecipeBytes + 1, ' ');
    }
    std::vector<std::pair<std::filesystem::path, std::string>> cases{
        {"", "no file name"},
        {dir.path() / "missing.json", "does not exist"},
        {dir.path(), "not a regular file"},
        {big, "larger than"},
    };
#if !defined(_WIN32)
    // Opening a FIFO for reading normally waits for a writer, so the reader has to check the file
    // type before it opens the file; otherwise this test would hang. Windows has no mkfifo, hence
    // the guard.
    const auto fifo = dir.path() / "fifo.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    cases.emplace_back(fifo, "not a regular file");
#endif
    for (const auto& [file, fragment] : cases) {
        try {
            readRecipeFile(file);
            ADD_FAILURE() << file << " accepted";
        } catch (const RecipeError& e) {
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
            // For the empty path the file name is empty too, and an empty string is found in any
            // message, so this check says something only for the other cases.
            EXPECT_NE(std::string(e.what()).find(file.filename().string()), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace trivane::interchange
