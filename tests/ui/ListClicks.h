#pragma once

// Mouse input on the report list that more than one GUI test needs.

#include "ui/list/TEnhListView.h"

#include <QHeaderView>
#include <QPoint>
#include <QTest>

namespace trivane::ui {

// A left click in the middle of header section `column`, as the user sorts.
inline void clickHeader(TEnhListView& list, int column)
{
    QHeaderView* header = list.horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace trivane::ui
