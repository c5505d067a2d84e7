/*
 * Lets a FileError travel as a std::error_code: make_error_code pairs its number with the shared
 * category, whose message() turns it into text.
 */
#include "league/SystemFile.h"

namespace trivane {

namespace {

class FileErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "trivane.file"; }
    std::string message(int value) const override
    {
        switch (static_cast<FileError>(value)) {
        case FileError::NotRegular: return "not a regular file (a device, FIFO or socket)";
        case FileError::IsFolder: return "a folder, not a file";
        case FileError::TooLarge: return "larger than the game's files can be";
        case FileError::ShortRead: return "the read ended before the end of the file";
        }
        // An error_code can carry any int, so a number that matches no case ends here.
        return "unknown file error";
    }
};

} // namespace

const std::error_category& fileErrorCategory() noexcept
{
    // Categories are compared by address, so every code must refer to this one object.
    static const FileErrorCategory category;
    return category;
}

std::error_code make_error_code(FileError e) noexcept
{
    return {static_cast<int>(e), fileErrorCategory()};
}

} // namespace trivane
