/*
 * Builds a dark Fusion look for the whole application and switches to it when the Windows user's
 * theme setting asks for dark. The decision runs from the registry value through appsUseDark and
 * windowsAppsUseDark to useDesktopAppearance, which then sets style and palette together. Nothing
 * is remembered between calls, so a later change of the setting has no effect until it is read
 * again.
 */
#include "ui/Appearance.h"

#include <QApplication>
#include <QColor>
#include <QSettings>
#include <QStyleFactory>

namespace trivane::ui {

QPalette darkPalette()
{
    const QColor window(0x35, 0x35, 0x35), base(0x23, 0x23, 0x23), text(0xe6, 0xe6, 0xe6);
    // A factor of 170 divides the brightness by 1.7: 230 (0xe6) becomes about 135, still readable
    // on the window's 53.
    const QColor disabledText = text.darker(170);
    // Qt derives a full palette from this one colour; the loop then overrides the roles it names,
    // group by group.
    QPalette dark(window);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, disabled ? disabledText : text);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::ToolTipBase, base);
        dark.setColor(group, QPalette::ToolTipText, text);
        dark.setColor(group, QPalette::PlaceholderText, disabledText);
        dark.setColor(group, QPalette::Text, disabled ? disabledText : text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, disabled ? disabledText : text);
        dark.setColor(group, QPalette::BrightText, QColor(0xff, 0x6b, 0x6b));
        dark.setColor(group, QPalette::Light, window.lighter(150));
        dark.setColor(group, QPalette::Midlight, window.lighter(125));
        dark.setColor(group, QPalette::Mid, window.darker(120));
        dark.setColor(group, QPalette::Dark, window.darker(150));
        dark.setColor(group, QPalette::Shadow, Qt::black);
        dark.setColor(group, QPalette::Highlight, disabled ? window.lighter(130) : QColor(0x2a, 0x82, 0xda));
        dark.setColor(group, QPalette::HighlightedText, disabled ? disabledText : QColor(Qt::white));
        dark.setColor(group, QPalette::Link, QColor(0x6c, 0xb4, 0xff));
        dark.setColor(group, QPalette::LinkVisited, QColor(0xb4, 0x8c, 0xff));
    }
    return dark;
}

bool appsUseDark(const QSettings& personalize)
{
    // A missing or non-numeric value also converts to 0, which would read as dark; `ok` tells it
    // from a stored 0.
    bool ok = false;
    const int light = personalize.value(QStringLiteral("AppsUseLightTheme")).toInt(&ok);
    return ok && light == 0;
}

bool windowsAppsUseDark()
{
#if defined(_WIN32)
    const QSettings personalize(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    return appsUseDark(personalize);
#else
    return false;
#endif
}

void useDarkAppearance()
{
    // The application takes ownership of the created style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The application's palette replaces those the platform's theme gave
    // single classes (the check boxes' and radio buttons' blue).
    QApplication::setPalette(darkPalette());
}

void useDesktopAppearance()
{
    if (windowsAppsUseDark()) useDarkAppearance();
}

} // namespace trivane::ui
