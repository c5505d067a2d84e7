#pragma once

// The recipe document:
//   {"version": 1, "steps": [{"group": 17, "players": ["starters", "free-agents"],
//     "rating": "SP", "potential": false, "min": 30, "max": 90, "curve": "bell"}, ...]}
// Each field takes what the matching respread option takes: group 0..20,
// players any of starters, free-agents, college, rating 1..8 or its short
// name, min and max 0..99, curve straight, bell, log, exp or match, and
// like (a match step's, and only a match step's) the league or backup to
// match: a path, relative to the recipe file's folder or absolute.
// "potential" may be left out (false). Any other field is refused, so a
// misspelt one is not silently ignored; so is a field given twice, a number
// too large for any type, and anything after the document (a NUL byte
// included).

#include "logic/Recipe.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace trivane::interchange {

// Largest recipe file read; far beyond any real recipe.
inline constexpr std::size_t kMaxRecipeBytes = std::size_t{1} << 20;

// Throws logic::RecipeError naming the step and field of the first fault.
// A relative "like" stays as written.
logic::Recipe parseRecipe(std::string_view text);

// Reads and parses the file; an empty name, a file that is missing, is not a
// regular file or is larger than kMaxRecipeBytes is a RecipeError too. A file
// there that cannot be read throws FileReadError naming it and the reason.
// A relative "like" is taken from the recipe file's folder.
logic::Recipe readRecipeFile(const std::filesystem::path& path);

// The document of `recipe`, indented, ending in a newline; parseRecipe gives `recipe` back.
// With `folder` (where the recipe file goes), a "like" in that folder or
// under it is written relative to it, so that the recipe, the league and
// its backups can move together; any other as it is.
std::string recipeText(const logic::Recipe& recipe, const std::filesystem::path& folder = {});

} // namespace trivane::interchange
