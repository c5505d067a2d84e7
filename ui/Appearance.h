#pragma once

// The windows' look where the desktop asks for dark. Elsewhere the program
// keeps the desktop's own style and palette (light by default).
//
// Qt 6.4 does not tell the program that Windows apps are set to dark, and
// with its dark mode switched on (-platform windows:darkmode=2) it gives
// check boxes and radio buttons a palette of their own in which the
// window, base and button colours are all Windows' blue: Fusion fills an
// indicator with the base colour, so every box and radio button, ticked or
// not, was a solid blue dot. The program's dark look is Fusion with a
// palette of its own for the whole application, which replaces those.

#include <QPalette>

class QSettings;

namespace trivane::ui {

// The dark palette: every colour role, in the active, inactive and disabled
// groups, with the base (lists, fields, the insides of the indicators)
// darker than the window and the text light on both.
QPalette darkPalette();

// Whether Windows apps are set to dark: AppsUseLightTheme is 0 in `personalize`
// (the user's Themes\Personalize key). Light where the value is missing.
bool appsUseDark(const QSettings& personalize);
// The same for this user on Windows; false elsewhere.
bool windowsAppsUseDark();

// The Fusion style with darkPalette() for the whole application, also
// where the platform's theme gave a class a palette of its own.
void useDarkAppearance();

// At the start, once the application object exists: the dark look where
// Windows apps are set to dark; nothing changes elsewhere.
void useDesktopAppearance();

} // namespace trivane::ui
