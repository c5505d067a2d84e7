#pragma once

// A strict reader of the CSV the tool writes: fields split at commas, quoted
// fields with doubled quotes inside, records ended by CRLF. Anything else
// (a bare quote, a lone LF or CR outside quotes, a missing final CRLF) throws,
// so a test fails on output a spreadsheet would misread.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace trivane::cli::test {

using CsvRecord = std::vector<std::string>;

inline std::vector<CsvRecord> parseCsv(std::string_view text)
{
    std::vector<CsvRecord> records;
    CsvRecord record;
    std::string field;
    std::size_t i = 0;
    const auto bad = [&](const char* why) {
        throw std::runtime_error(std::string("bad CSV at byte ") + std::to_string(i) + ": " + why);
    };
    while (i < text.size()) {
        if (text[i] == '"') {
            ++i;
            while (true) {
                if (i >= text.size()) bad("unterminated quoted field");
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            if (i < text.size() && text[i] != ',' && text[i] != '\r') bad("text after a closing quote");
        } else {
            while (i < text.size() && text[i] != ',' && text[i] != '\r') {
                if (text[i] == '"' || text[i] == '\n') bad("quote or line feed in an unquoted field");
                field += text[i++];
            }
        }
        if (i >= text.size()) bad("record without its CRLF");
        if (text[i] == ',') {
            record.push_back(std::move(field));
            field.clear();
            ++i;
            continue;
        }
        // text[i] == '\r'
        if (i + 1 >= text.size() || text[i + 1] != '\n') bad("CR without LF");
        record.push_back(std::move(field));
        field.clear();
        records.push_back(std::move(record));
        record.clear();
        i += 2;
    }
    return records;
}

} // namespace trivane::cli::test
