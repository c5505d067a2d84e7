/*
 * Hands the same stored changes to one callback, with true for redo and false for undo; pushing
 * the command onto a QUndoStack calls redo() at once, so the callback also makes the first edit.
 */
#include "ui/main/RatingEditCommand.h"

#include <utility>

namespace trivane::ui {

RatingEditCommand::RatingEditCommand(const QString& text, std::vector<logic::RatingChange> changes, Apply apply)
    : QUndoCommand(text), m_changes(std::move(changes)), m_apply(std::move(apply))
{
}

void RatingEditCommand::redo()
{
    m_apply(m_changes, true);
}

void RatingEditCommand::undo()
{
    m_apply(m_changes, false);
}

} // namespace trivane::ui
