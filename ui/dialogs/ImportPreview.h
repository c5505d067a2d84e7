#pragma once

// The import's preview: every rating a players' sheet changes (name, #,
// position, rating, actual or potential, old and new value), sortable by a
// click on a column header, with the counts of changed players and of the
// cells of other columns that are ignored. A potential the sheet gives below
// its actual, which is kept at the actual, is marked in the Note column
// ("raised from" the sheet's value), on its change's row or, when it ends as
// the file holds it, on a row of its own. Apply accepts the dialog, Cancel
// rejects it; what Apply does with the changes is the caller's.

#include "interchange/SheetReader.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace trivane::ui {

class TEnhListView;

class TfImportPreview : public QDialog {
    Q_OBJECT

public:
    // `players` looks up each changed player's number and position.
    TfImportPreview(QWidget* parent, const interchange::SheetImport& sheet, const interchange::PlayerLookup& players);

    // The columns of the list, column 0 the name.
    enum Column : int { kName = 0, kNumber, kPosition, kRating, kSet, kOld, kNew, kNote };

    // What the sheet's raised potentials come to, as a sentence after
    // `before`; empty when it raises none.
    static QString raisedText(const interchange::SheetImport& sheet, const QString& before);

    QLabel* lCounts = nullptr;
    TEnhListView* lvChanges = nullptr;
    QPushButton* bApply = nullptr;
    QPushButton* bCancel = nullptr;
};

} // namespace trivane::ui
