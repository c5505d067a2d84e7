#pragma once

// The program's single instance of each window, created hidden at start in
// this order: fMain, fWorking, fSave, fCurve, fAbout. The Options dialog is
// not among them: it is created anew on every Edit.

#include "league/Tleague.h"

#include <memory>

namespace trivane::ui {

class TfMain;
class TfWorking;
class TfSave;
class TfCurve;
class TfAbout;

inline TfMain* fMain = nullptr;
inline TfWorking* fWorking = nullptr;
inline TfSave* fSave = nullptr;
inline TfCurve* fCurve = nullptr;
inline TfAbout* fAbout = nullptr;

// The open league, or empty. The main window creates and releases it; the
// curve dialogs read it and change ratings in its player database.
inline std::unique_ptr<Tleague> League;

// Starts a run: resets the state kept between re-spreads and creates every
// window of the start sequence (hidden; the caller shows fMain).
void createForms();
// Destroys them in reverse order; destroying fMain releases League.
void destroyForms();

} // namespace trivane::ui
