#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace trivane::interchange {

// Why a players' sheet is refused, with where: the line (from 1; 0 for the
// file as a whole) and the column (from 1, with its header name when it has
// one; 0 for the line as a whole). The message names both.
class SheetError : public std::runtime_error {
public:
    SheetError(std::size_t line, std::size_t column, const std::string& columnName, const std::string& why)
        : std::runtime_error(where(line, column, columnName) + why), m_line(line), m_column(column)
    {
    }

    std::size_t line() const noexcept { return m_line; }
    std::size_t column() const noexcept { return m_column; }

private:
    static std::string where(std::size_t line, std::size_t column, const std::string& columnName)
    {
        if (line == 0) return {};
        std::string text = "line " + std::to_string(line);
        if (column != 0) {
            text += ", column " + std::to_string(column);
            if (!columnName.empty()) text += " (" + columnName + ")";
        }
        return text + ": ";
    }

    std::size_t m_line;
    std::size_t m_column;
};

} // namespace trivane::interchange
