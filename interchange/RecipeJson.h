#pragma once

// The recipe document:
//   {"version": 1, "steps": [{"group": 17, "players": ["starters", "free-agents"],
//     "rating": "SP", "potential": false, "min": 30, "max": 90, "curve": "bell"}, ...]}
// Each field takes what the matching respread option takes: group 0..20,
// players any of starters, free-agents, college, rating 1..8 or its short
// name, min and max 0..99, curve straight, bell, log or exp. "potential" may
// be left out (false). Any other field is refused, so a misspelt one is not
// silently ignored; so is a field given twice, a number too large for any
// type, and anything after the document (a NUL byte included).

#include "logic/Recipe.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace trivane::interchange {

// Largest recipe file read; far beyond any real recipe.
inline constexpr std::size_t kMaxRecipeBytes = std::size_t{1} << 20;

// Throws logic::RecipeError naming the step and field of the first fault.
logic::Recipe parseRecipe(std::string_view text);

// Reads and parses the file; an empty name, a file that is missing, is not a
// regular file or is larger than kMaxRecipeBytes is a RecipeError too. A file
// there that cannot be read throws FileReadError naming it and the reason.
logic::Recipe readRecipeFile(const std::filesystem::path& path);

// The document of `recipe`, indented, ending in a newline; parseRecipe gives `recipe` back.
std::string recipeText(const logic::Recipe& recipe);

} // namespace trivane::interchange
