#pragma once

// Whether the report list shows a cell's text whole: the width the list's
// item delegate asks for that cell beside the column's width.

#include "ui/list/TEnhListView.h"

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QStyleOptionViewItem>

namespace trivane::ui {

inline int cellNeed(const TEnhListView& list, int row, int column)
{
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.font = list.font();
    option.fontMetrics = QFontMetrics(list.font());
    const QModelIndex index = list.model()->index(row, column);
    return list.itemDelegate()->sizeHint(option, index).width();
}

// Thirteen of the widest letter of `list`'s font, as a first and a last name
// of six with a space between: the longest name the lists must show whole.
inline std::pair<std::string, std::string> widestNames(const TEnhListView& list)
{
    const QFontMetrics metrics(list.font());
    char widest = 'A';
    for (char c = 'A'; c <= 'z'; ++c)
        if ((c <= 'Z' || c >= 'a') && metrics.horizontalAdvance(QLatin1Char(c)) > metrics.horizontalAdvance(QLatin1Char(widest)))
            widest = c;
    return {std::string(6, widest), std::string(6, widest)};
}

} // namespace trivane::ui
