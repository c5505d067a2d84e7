#pragma once

// What a TEnhListView lets the user change in place, for a list that edits
// numbers in some of its cells: which cells take a number and in what
// range, what a typed number does, and which cells show a value that is not
// yet saved (drawn bold, with a tip telling what is saved). The list's
// owner implements it; the list asks it for every cell.

#include <QString>

namespace trivane::ui {

class ListCellEditing {
public:
    virtual ~ListCellEditing() = default;

    // Whether the cell at display row `row`, column `column` takes a number.
    virtual bool editable(int row, int column) const = 0;
    // The numbers an editable cell takes: 0..maximum().
    virtual int maximum() const = 0;
    // The user typed `value` (0..maximum()) into an editable cell; false when it was not taken.
    virtual bool commit(int row, int column, int value) = 0;
    // Whether the cell shows a value not yet saved.
    virtual bool marked(int row, int column) const = 0;
    // For a marked cell, what is saved, for its tooltip.
    virtual QString markTip(int row, int column) const = 0;
};

} // namespace trivane::ui
