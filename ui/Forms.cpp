#include "ui/Forms.h"

#include "ui/About.h"
#include "ui/CurveForm.h"
#include "ui/Main.h"
#include "ui/SaveCurve.h"
#include "ui/Working.h"
#include "view/CurveSelection.h"

namespace trivane::ui {

void createForms()
{
    // A run starts here: the Options dialog's saved choices and the curve
    // list's count begin at their defaults, as at program start.
    view::curveSelection = {};
    CurveCount = 0;
    // The first window created is the main window; the rest stay hidden until shown.
    fMain = new TfMain();
    fWorking = new TfWorking();
    fSave = new TfSave();
    fCurve = new TfCurve();
    fAbout = new TfAbout();
}

void destroyForms()
{
    delete fAbout;
    fAbout = nullptr;
    delete fCurve;
    fCurve = nullptr;
    delete fSave;
    fSave = nullptr;
    delete fWorking;
    fWorking = nullptr;
    // Destroying the main window releases the open league.
    delete fMain;
    fMain = nullptr;
}

} // namespace trivane::ui
