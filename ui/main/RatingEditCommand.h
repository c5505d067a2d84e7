#pragma once

// One undo step of the main list's rating edits: a cell typed (with the
// potential it raised), or every change of an imported sheet at once. Redo
// and undo hand the changes to `apply`, forward or back.

#include "logic/PlayerEdits.h"

#include <QUndoCommand>

#include <functional>
#include <vector>

namespace trivane::ui {

class RatingEditCommand : public QUndoCommand {
public:
    using Apply = std::function<void(const std::vector<logic::RatingChange>& changes, bool forward)>;

    RatingEditCommand(const QString& text, std::vector<logic::RatingChange> changes, Apply apply);

    void redo() override;
    void undo() override;

    const std::vector<logic::RatingChange>& changes() const noexcept { return m_changes; }

private:
    std::vector<logic::RatingChange> m_changes;
    Apply m_apply;
};

} // namespace trivane::ui
