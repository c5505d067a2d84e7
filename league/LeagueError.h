#pragma once

#include <stdexcept>
#include <string>

namespace trivane {

// Raised when a league cannot be built, or one of its files cannot be read
// when it is read anew; the message names the file and the reason.
class LeagueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace trivane
