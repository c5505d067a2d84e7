// Feeds arbitrary text to the recipe reader: it either reads a recipe, which
// written back reads as the same recipe and writes as the same text, or it
// refuses the text with a recipe error, one line naming the step and field.
// Any other exception, a crash or a hang is a finding.

#include "fuzz/FuzzCheck.h"
#include "interchange/RecipeJson.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace trivane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    logic::Recipe recipe;
    try {
        recipe = interchange::parseRecipe(text);
    } catch (const logic::RecipeError& e) {
        const std::string_view message = e.what();
        TRIVANE_FUZZ_CHECK(message.starts_with(e.step() > 0 ? "Recipe step " : "Recipe"),
                           "the message starts with the place of the fault");
        TRIVANE_FUZZ_CHECK(e.step() >= 0, "steps are counted from 1, the document is 0");
        TRIVANE_FUZZ_CHECK(std::none_of(message.begin(), message.end(),
                                        [](char c) { return c >= 0 && c < 0x20; }),
                           "the message is one line of text");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "not a recipe error: %s\n", e.what());
        TRIVANE_FUZZ_CHECK(false, "a text that is no recipe is refused with a recipe error only");
    }
    TRIVANE_FUZZ_CHECK(!recipe.steps.empty(), "a recipe read has a step");
    const std::string written = interchange::recipeText(recipe);
    const logic::Recipe again = interchange::parseRecipe(written);
    TRIVANE_FUZZ_CHECK(again == recipe, "written back, it reads as the same recipe");
    TRIVANE_FUZZ_CHECK(interchange::recipeText(again) == written, "and writes the same text");
    return 0;
}
