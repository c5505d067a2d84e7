#pragma once

// The Save dialog: which curve a save writes, of the four shapes and Match.
// Made when first needed and kept, so the choice holds for the whole run.

#include <QDialog>

class QPushButton;

namespace trivane::ui {

class RadioGroupBox;

class TfSave : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 283;
    static constexpr int kClientHeight = 151;

    explicit TfSave(QWidget* parent = nullptr);

    // Offers Match only while it holds values; its item's tooltip `tip`
    // says what it writes, or why it cannot be chosen.
    void setMatchAvailable(bool available, const QString& tip);

    RadioGroupBox* SaveGrp = nullptr; // item j: the curve of list column j + 3
    QPushButton* bSave = nullptr;
    QPushButton* bCancel = nullptr;
    QPushButton* bRecipe = nullptr;   // "Save recipe...": keeps the re-spread to run again

signals:
    // "Save recipe..." was clicked; the dialog stays open.
    void recipeRequested();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace trivane::ui
