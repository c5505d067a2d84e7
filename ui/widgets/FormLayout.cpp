/*
 * Picks fonts that can be drawn at an exact pixel height, measures the widest texts in them, and
 * sizes and places windows. formFont() puts its named candidates to drawsAt() in turn and falls
 * back on the system font. Sizing comes before centring, because the centring functions work from
 * the size the window's frame has at that moment. Nothing is remembered between calls, so a later
 * change of font or contents needs a new call.
 */
#include "ui/widgets/FormLayout.h"

#include "league/Tleague.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace trivane::ui {

bool drawsAt(const QString& family, int pixels)
{
    // Qt silently substitutes another face for a missing family, so the name is looked up first.
    if (!QFontDatabase::families().contains(family, Qt::CaseInsensitive)) return false;
    if (QFontDatabase::isSmoothlyScalable(family)) return true;
    // A bitmap face: what the database resolves the height to is one of the
    // heights it was made in; drawn at any other it is shrunk or blown up.
    QFont font(family);
    font.setPixelSize(pixels);
    const QFontInfo resolved(font);
    // QFontInfo describes the face that was really matched, so the family is compared as well as
    // the height. At a pixel ratio of 1.5, a 16-pixel face would need 24 device pixels and be
    // scaled.
    return resolved.family().compare(family, Qt::CaseInsensitive) == 0 && resolved.pixelSize() == pixels &&
           qGuiApp->devicePixelRatio() == 1.0;
}

QFont formFont(const QString& family, int pixels)
{
    QFont font;
    if (drawsAt(family, pixels)) {
        font.setFamily(family);
    } else if (const QString standIn = QStringLiteral("Microsoft Sans Serif"); drawsAt(standIn, pixels)) {
        font.setFamily(standIn);
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setStyleHint(QFont::SansSerif);
    }
    // Set last, because the system font assigned above brings its own size.
    font.setPixelSize(pixels);
    return font;
}

QFont defaultFormFont(int pixels)
{
    return formFont(QStringLiteral("MS Sans Serif"), pixels);
}

QString widestName(const QFontMetrics& metrics)
{
    QChar widest = QLatin1Char('W');
    int widestWidth = metrics.horizontalAdvance(widest);
    // The range from 'A' to 'z' also holds a few punctuation characters between the two alphabets,
    // which isLetter() drops. On equal widths the earlier find stays.
    for (char16_t c = u'A'; c <= u'z'; ++c) {
        const QChar letter(c);
        if (!letter.isLetter()) continue;
        const int width = metrics.horizontalAdvance(letter);
        if (width > widestWidth) {
            widest = letter;
            widestWidth = width;
        }
    }
    return QString(kNameLettersShown, widest);
}

QString widestPosition(const QFontMetrics& metrics)
{
    QString widest;
    int widestWidth = 0;
    for (int code = 0; code < kPositionCount; ++code) {
        const QString name = QString::fromStdString(Tleague::PositionName(static_cast<std::uint8_t>(code)));
        const int width = metrics.horizontalAdvance(name);
        if (width > widestWidth) {
            widest = name;
            widestWidth = width;
        }
    }
    return widest;
}

void setDesignedMinimum(QWidget& control, QSize designed)
{
    // The hint is read once, so call this again after the control's font or text changes.
    control.setMinimumSize(designed.expandedTo(control.minimumSizeHint()));
}

void sizeToDesign(QWidget& window, QSize designed, bool fixed)
{
    QSize size = designed;
    if (QLayout* layout = window.layout()) {
        // Activating the layout first brings its hints up to date with the contents. Width and
        // height grow separately: a 300 by 200 design with a hint of 320 by 180 gives 320 by 200.
        layout->activate();
        size = size.expandedTo(layout->sizeHint()).expandedTo(layout->minimumSize());
    }
    if (fixed)
        window.setFixedSize(size);
    else
        window.resize(size);
    // Lay out the inner boxes now too, not at the first show, so every
    // control has its place (and can be measured) from the start.
    const auto layOut = [](QWidget& widget) {
        if (QLayout* layout = widget.layout())
            layout->setGeometry(widget.testAttribute(Qt::WA_LayoutOnEntireRect) ? widget.rect() : widget.contentsRect());
    };
    // The outer layout goes first, since it gives the inner boxes the rectangles that their own
    // layouts then fill. Child windows are left out because they have a size of their own.
    layOut(window);
    for (QWidget* child : window.findChildren<QWidget*>())
        if (!child->isWindow()) layOut(*child);
}

void centreOnScreen(QWidget& window)
{
    QScreen* screen = window.screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    // The screen's origin counts too: on a 1920-wide screen that starts at x = 1920, an 800-wide
    // frame goes to 1920 + 560 = 2480.
    const QRect area = screen->geometry();
    const QSize frame = window.frameGeometry().size();
    // A window's pos() is that of its frame.
    window.move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
}

void centreOver(QWidget& window, const QWidget* over)
{
    // The window handle appears when the native window is created; until then the frame has no
    // real place to centre over.
    if (over == nullptr || over->windowHandle() == nullptr) {
        centreOnScreen(window);
        return;
    }
    const QRect area = over->frameGeometry();
    const QSize frame = window.frameGeometry().size();
    window.move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
}

} // namespace trivane::ui
