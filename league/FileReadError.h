#pragma once

#include <stdexcept>
#include <string>

namespace trivane {

// A file that is there could not be read (an I/O error, a read cut short):
// the message names the file and says why. For a reader whose own errors
// are faults of the file's contents, so that the two are told apart.
class FileReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace trivane
