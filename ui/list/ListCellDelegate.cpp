#include "ui/list/ListCellDelegate.h"

#include "ui/list/ListRowModel.h"

#include <QApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTextLine>
#include <QTextOption>

namespace trivane::ui {

namespace {

// More texts than a list shows at once by far; past it the cache starts over
// rather than grow with every name of a long list scrolled through.
constexpr qsizetype kMostTextsKept = 2048;

// A text the standard painter shows as it is: no line breaks or other
// controls, which it lays out on lines of their own or shows otherwise.
bool plainText(const QString& text)
{
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}

const QStyle* styleOf(const QStyleOptionViewItem& option)
{
    return option.widget != nullptr ? option.widget->style() : QApplication::style();
}

// The standard painter's room beside a cell's text: the focus frame's margin and a pixel.
int textMargin(const QStyleOptionViewItem& option)
{
    return styleOf(option)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

} // namespace

void ListCellDelegate::forgetUnlessFor(const QFont& font) const
{
    if (font == m_font && font.resolveMask() == m_font.resolveMask()) return;
    m_laid.clear();
    m_origins.clear();
    m_font = font;
}

const ListCellDelegate::LaidOut& ListCellDelegate::laidOut(const QString& text) const
{
    if (const auto found = m_laid.constFind(text); found != m_laid.constEnd()) return *found;
    if (m_laid.size() >= kMostTextsKept) m_laid.clear();

    LaidOut result;
    result.layout = std::make_shared<QTextLayout>(text, m_font);
    QTextLayout& layout = *result.layout;
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(textOption);
    // Keeps the shaped glyphs, which is the point of keeping the layout.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(1e6); // one line, however long
        line.setPosition(QPointF(0, 0));
        result.width = line.naturalTextWidth();
    }
    layout.endLayout();
    result.height = layout.boundingRect().size().toSize().height();
    return *m_laid.insert(text, std::move(result));
}

QPoint ListCellDelegate::textOrigin(const QStyleOptionViewItem& option, const QModelIndex& index, int textHeight) const
{
    const auto key = std::pair(option.rect.height(), textHeight);
    if (const auto found = m_origins.constFind(key); found != m_origins.constEnd()) return *found;

    // Where the standard painter puts a line of this height in a cell of this
    // height: its room for text, as the style lays the cell out, and the line
    // centred in that room, each half taken in whole pixels (checked against
    // the standard painter at every size from 7 to 20 pixels).
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.rect.moveTopLeft(QPoint(0, 0));
    const QRect room = styleOf(option)->subElementRect(QStyle::SE_ItemViewItemText, &cell, option.widget);
    const QPoint origin(room.left() + textMargin(option), room.top() + room.height() / 2 - textHeight / 2);
    m_origins.insert(key, origin);
    return origin;
}

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool plainCell = !(option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) &&
                           !(option.features & QStyleOptionViewItem::Alternate) &&
                           option.direction == Qt::LeftToRight && option.backgroundBrush.style() == Qt::NoBrush &&
                           !index.data(Qt::FontRole).isValid();
    const QString text = plainCell ? index.data(Qt::DisplayRole).toString() : QString();
    if (!plainCell || !plainText(text)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    if (text.isEmpty()) return; // nothing to draw on the view's own background

    forgetUnlessFor(option.font);
    const LaidOut& laid = laidOut(text);
    if (laid.width > option.rect.width() - 2 * textMargin(option)) {
        // The standard painter elides it.
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active)) group = QPalette::Inactive;
    painter->save();
    painter->setClipRect(option.rect); // as the standard painter: an accent above the cell stays in it
    painter->setPen(option.palette.color(group, QPalette::Text));
    laid.layout->draw(painter, option.rect.topLeft() + textOrigin(option, index, laid.height));
    painter->restore();
}

QWidget* ListCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const QVariant maximum = index.data(ListRowModel::kEditMaximumRole);
    if (!maximum.isValid()) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("CellEditor"));
    // The row is tight: no frame, so the digits keep the cell's place.
    editor->setFrame(false);
    editor->setValidator(new QIntValidator(0, maximum.toInt(), editor));
    editor->setMaxLength(static_cast<int>(QString::number(maximum.toInt()).size()));
    return editor;
}

void ListCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor); line != nullptr && line->validator() != nullptr) {
        line->setText(index.data(Qt::DisplayRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void ListCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor); line != nullptr && line->validator() != nullptr) {
        // An empty line is no number: the cell keeps what it had.
        if (line->hasAcceptableInput()) model->setData(index, line->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace trivane::ui
