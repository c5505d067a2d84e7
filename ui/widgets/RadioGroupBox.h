#pragma once

// A captioned box of mutually exclusive choices laid out in columns, filled
// column by column, with one chosen item addressed by its index.

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QRadioButton;

namespace trivane::ui {

class RadioGroupBox : public QGroupBox {
    Q_OBJECT

public:
    // `columns` >= 1; the first columns take the extra items when they do not divide evenly.
    RadioGroupBox(const QString& caption, const QStringList& items, int columns, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(m_buttons.size()); }
    // The chosen item, or -1 when none is chosen.
    int itemIndex() const;
    // Chooses item `index` (nothing for an index out of range) without emitting clicked().
    void setItemIndex(int index);
    QRadioButton* button(int index) const;
    // The button that takes the focus when the group is tabbed into.
    QRadioButton* focusButton() const;

signals:
    // The user chose item `index` (also when it was chosen already).
    void clicked(int index);

private:
    QButtonGroup* m_group = nullptr;
    std::vector<QRadioButton*> m_buttons;
    int m_columns = 1;
};

} // namespace trivane::ui
