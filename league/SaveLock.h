#pragma once

#include "league/SystemFile.h"

#include <filesystem>
#include <system_error>

namespace trivane {

// The save lock of one player file, held for as long as this object lives:
// the file open for writing with the exclusive lock that keeps every other
// save out, in this program or another. Each save takes one for its own
// length. A caller that must keep the file as it is across more than the
// save (a restore reads the file, compares it with the backup, then saves)
// takes it first and hands it to the save; it is given up when the caller's
// scope ends, on every path.
class SaveLock {
public:
    enum class State {
        Held,
        CannotOpen, // the file cannot be opened for writing (error() says why)
        Busy,       // another save holds the lock
        Failed,     // the system refused the lock (error() says why)
    };

    // Opens `playerFile` and takes its lock, without waiting. A lock that is
    // not held keeps the file closed.
    explicit SaveLock(const std::filesystem::path& playerFile);

    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    bool held() const noexcept { return m_state == State::Held; }
    State state() const noexcept { return m_state; }
    const std::error_code& error() const noexcept { return m_error; }
    const std::filesystem::path& playerFile() const noexcept { return m_playerFile; }
    // The file open and locked; closed unless held().
    SystemFile& file() noexcept { return m_file; }

private:
    std::filesystem::path m_playerFile;
    SystemFile m_file;
    State m_state = State::CannotOpen;
    std::error_code m_error;
};

} // namespace trivane
