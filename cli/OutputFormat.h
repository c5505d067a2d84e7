/*
 * Keeps a subcommand's choice between JSON and CSV output. addFormatOption() binds the options to
 * a FormatOption, which must outlive the parse because CLI11 writes into it then; the command's
 * run() asks isCsv() first and sets up its CSV writer from the rest.
 */
#pragma once

#include "interchange/CsvWriter.h"

#include <CLI/CLI.hpp>

#include <string>

namespace trivane::cli {

using interchange::CsvCells;

// The value of --format: "json", "csv" or "csv-raw"; and --bom.
struct FormatOption {
    std::string name = "json";
    bool byteOrderMark = false;

    // True for both csv and csv-raw; the IsMember check keeps other names out.
    bool isCsv() const { return name != "json"; }
    // Also gives Guarded for "json", so it means something only once isCsv() is true.
    CsvCells csvCells() const { return name == "csv-raw" ? CsvCells::Raw : CsvCells::Guarded; }
};

// Adds --format json|csv|csv-raw and --bom to a subcommand whose output also suits a spreadsheet.
inline void addFormatOption(CLI::App& app, FormatOption& option)
{
    auto* format =
        app.add_option("--format", option.name,
                       "json (default); csv: a header row, then one row per entry, safe to open in a spreadsheet: "
                       "a cell whose first character is =, +, -, @, a tab or a carriage return is written with a "
                       "leading ' inside its quotes (every cell is checked, numbers too, but no number written "
                       "here is negative), and control characters other than tab (U+0000..U+001F, U+007F) are "
                       "written as U+FFFD; csv-raw: the same rows with every cell as it is, for scripts")
            ->check(CLI::IsMember({"json", "csv", "csv-raw"}));
    app.add_flag("--bom", option.byteOrderMark,
                 "Start the CSV with the UTF-8 byte-order mark, by which spreadsheets tell it is UTF-8 and show "
                 "accented names right (needs --format csv or csv-raw)")
        ->needs(format);
}

} // namespace trivane::cli
