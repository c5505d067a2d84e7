#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace trivane::cli {

enum class OutputFormat { Json, Csv };

// The value of --format, "json" or "csv".
struct FormatOption {
    std::string name = "json";
    OutputFormat format() const { return name == "csv" ? OutputFormat::Csv : OutputFormat::Json; }
};

// Adds --format json|csv to a subcommand whose output also suits a spreadsheet.
inline void addFormatOption(CLI::App& app, FormatOption& option)
{
    app.add_option("--format", option.name, "json (default) or csv (a header row, then one row per entry)")
        ->check(CLI::IsMember({"json", "csv"}));
}

} // namespace trivane::cli
