/*
 * Tries once, without waiting, to open and lock the player file, and leaves the outcome in a state
 * that the save and the recovery check before touching the file.
 */
#include "league/SaveLock.h"

namespace trivane {

SaveLock::SaveLock(const std::filesystem::path& playerFile) : m_playerFile(playerFile)
{
    m_file = SystemFile::open(m_playerFile, SystemFile::Access::ReadWrite, m_error);
    if (!m_file.isOpen()) return; // CannotOpen
    switch (m_file.tryLockExclusive(m_error)) {
    case SystemFile::LockResult::Locked:
        m_state = State::Held;
        return;
    case SystemFile::LockResult::Busy:
        m_state = State::Busy;
        break;
    case SystemFile::LockResult::Failed:
        m_state = State::Failed;
        break;
    }
    // Only Busy and Failed get here, since Locked returned above with the file still open.
    m_file = SystemFile(); // closed: nothing is held
}

} // namespace trivane
