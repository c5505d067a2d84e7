#pragma once

#include "cli/CsvWriter.h"

#include <CLI/CLI.hpp>

#include <string>

namespace trivane::cli {

// The value of --format: "json", "csv" or "csv-raw".
struct FormatOption {
    std::string name = "json";

    bool isCsv() const { return name != "json"; }
    CsvCells csvCells() const { return name == "csv-raw" ? CsvCells::Raw : CsvCells::Guarded; }
};

// Adds --format json|csv|csv-raw to a subcommand whose output also suits a spreadsheet.
inline void addFormatOption(CLI::App& app, FormatOption& option)
{
    app.add_option("--format", option.name,
                   "json (default); csv: a header row, then one row per entry, safe to open in a spreadsheet: "
                   "a cell whose first character is =, +, -, @, a tab or a carriage return is written with a "
                   "leading ' inside its quotes (every cell is checked, numbers too, but no number written here "
                   "is negative), and control characters other than tab (U+0000..U+001F, U+007F) are written as "
                   "U+FFFD; csv-raw: the same rows with every cell as it is, for scripts")
        ->check(CLI::IsMember({"json", "csv", "csv-raw"}));
}

} // namespace trivane::cli
