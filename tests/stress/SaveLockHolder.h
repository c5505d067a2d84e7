#pragma once

// Another program in the middle of a save, paused there for as long as a test
// needs: a process of its own that takes a player file's save lock as every
// save does and holds it until released. With it a test makes a save meet
// the lock every time, instead of hoping that two runs started together do.

#include <filesystem>

#include <sys/types.h>

namespace trivane::stress {

class SaveLockHolder {
public:
    // Returns once the holder has the lock (see held()).
    explicit SaveLockHolder(const std::filesystem::path& playerFile);
    // Lets go of the lock.
    ~SaveLockHolder();
    SaveLockHolder(const SaveLockHolder&) = delete;
    SaveLockHolder& operator=(const SaveLockHolder&) = delete;

    // Whether the holder took the lock; false when the file could not be
    // opened or someone else held the lock already.
    bool held() const noexcept { return m_held; }

    // Lets go of the lock: when this returns the holder has ended and the
    // lock is free.
    void release();

private:
    pid_t m_pid = -1;
    int m_release = -1; // closing it tells the holder to end
    bool m_held = false;
};

} // namespace trivane::stress
