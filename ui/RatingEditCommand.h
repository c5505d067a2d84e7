#pragma once

// One undo step of the main list's rating edits: a cell typed (with the
// potential it raised), or every change of an imported sheet at once. Redo
// and undo hand the changes to `apply`, forward or back.

#include "view/PlayerEdits.h"

#include <QUndoCommand>

#include <functional>
#include <vector>

namespace trivane::ui {

class RatingEditCommand : public QUndoCommand {
public:
    using Apply = std::function<void(const std::vector<view::RatingChange>& changes, bool forward)>;

    RatingEditCommand(const QString& text, std::vector<view::RatingChange> changes, Apply apply);

    void redo() override;
    void undo() override;

    const std::vector<view::RatingChange>& changes() const noexcept { return m_changes; }

private:
    std::vector<view::RatingChange> m_changes;
    Apply m_apply;
};

} // namespace trivane::ui
