#pragma once

// The painter of a TEnhListView's cells. A player list repeats few texts
// (numbers up to 99, a dozen positions), and laying a cell's text out again
// on every paint is most of what painting the list costs. So the plain
// cells (not selected, not current, left to right, text that fits) are drawn
// from a layout made once per text and font and kept; every other cell goes
// to QStyledItemDelegate. Both give the same pixels.
//
// For models whose cells have a display text and nothing else: no colours,
// alignments, icons or check states of their own (ListRowModel). A cell
// with a font of its own (a bold edited cell) goes to QStyledItemDelegate.
//
// A cell that gives ListRowModel::kEditMaximumRole is edited as a number
// 0..that maximum, in a line that takes nothing else; what it holds when
// it closes is handed to the model only when it is such a number.

#include <QFont>
#include <QHash>
#include <QString>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <memory>
#include <utility>

namespace trivane::ui {

class ListCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // Texts laid out and kept; for the tests.
    qsizetype laidOutTexts() const { return m_laid.size(); }

private:
    struct LaidOut {
        std::shared_ptr<QTextLayout> layout; // one line, from its top left
        qreal width = 0;                     // as the text is laid out, without margins
        int height = 0;                      // of its bounds, rounded to whole pixels
    };

    // Forgets what was laid out when the font is not the one it was laid out in.
    void forgetUnlessFor(const QFont& font) const;
    const LaidOut& laidOut(const QString& text) const;
    // Where in a cell the standard painter starts a line of `textHeight`.
    QPoint textOrigin(const QStyleOptionViewItem& option, const QModelIndex& index, int textHeight) const;

    // All for m_font alone; a new font starts afresh.
    mutable QFont m_font;
    mutable QHash<QString, LaidOut> m_laid;
    // By the cell's height and the line's.
    mutable QHash<std::pair<int, int>, QPoint> m_origins;
};

} // namespace trivane::ui
