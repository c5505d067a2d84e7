/*
 * Picks the fonts of the fixed-layout windows, widens labels that are too small for their text and
 * centres windows on their screen.
 */
#include "ui/FormLayout.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace trivane::ui {

QFont formFont(const QString& family, int pixels)
{
    QFont font;
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive)) {
        font.setFamily(family);
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setStyleHint(QFont::SansSerif);
    }
    // Set after the family is settled, because the fallback replaces the whole font, size
    // included.
    font.setPixelSize(pixels);
    return font;
}

QFont defaultFormFont(int pixels)
{
    return formFont(QStringLiteral("MS Sans Serif"), pixels);
}

void fitLabelToText(QLabel& label)
{
    const QSize need = label.sizeHint();
    QRect rect = label.geometry();
    if (need.width() <= rect.width() && need.height() <= rect.height()) return;
    const QPoint centre = rect.center();
    rect.setSize(rect.size().expandedTo(need));
    // A label at x 100, 40 wide, that needs 60 now runs from 90 to 149 around the same centre.
    rect.moveCenter(centre);
    if (const QWidget* parent = label.parentWidget()) {
        const QRect room = parent->contentsRect();
        if (rect.right() > room.right()) rect.moveRight(room.right());
        // The left edge is checked last, so a label wider than its parent still shows the start of
        // its text.
        if (rect.left() < room.left()) rect.moveLeft(room.left());
    }
    label.setGeometry(rect);
}

void centreOnScreen(QWidget& window)
{
    QScreen* screen = window.screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    // This is the whole screen, task bar included. Its origin matters on a second screen: at x
    // 1920 and 1920 wide, a 480 wide frame goes to 2640.
    const QRect area = screen->geometry();
    const QSize frame = window.frameGeometry().size();
    // A window's pos() is that of its frame.
    window.move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
}

} // namespace trivane::ui
