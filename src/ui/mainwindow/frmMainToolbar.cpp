// The toolbar of the main window: the output and orientation groups (each a
// set of toggles of which exactly one is down), the grid toggles for meal
// periods and hidden events, the day range, and the buttons that open the
// program's other main windows, enabled and checked by the command table as
// menu commands are. The handlers run for the user's clicks only,
// so pressing one toggle of a group never runs the handlers of the others.

#include "ui/mainwindow/frmMain.h"

#include "data/Data.h"
#include "orvo/Orvo.h"
#include "ui/app/Menus.h"
#include "ui/camplife/frmMainMed.h"
#include "ui/controls/OutputButtons.h"

#include <QLabel>
#include <QToolButton>

// ---------------------------------------------------------------- output kind

void frmMain::tbPrinter_Action(QToolButton* sender)
{
    Controls::ChooseOutputKind(OutputButtons(), orvo::kPrinter, sender);
}

void frmMain::tbScreen_Action(QToolButton* sender)
{
    Controls::ChooseOutputKind(OutputButtons(), orvo::kScreen, sender);
}

void frmMain::tbText_Action(QToolButton* sender)
{
    Controls::ChooseOutputKind(OutputButtons(), orvo::kTextFile, sender);
}

void frmMain::tbCSV_Action(QToolButton* sender)
{
    Controls::ChooseOutputKind(OutputButtons(), orvo::kCSVFile, sender);
}

void frmMain::tbPDF_Action(QToolButton* sender)
{
    Controls::ChooseOutputKind(OutputButtons(), orvo::kPDFFile, sender);
}

// ---------------------------------------------------------------- orientation

void frmMain::tbPortrait_Action(QToolButton* sender)
{
    Controls::ChooseOrientation(OrientationButtons(), orvo::kOrientationPortrait, sender);
}

void frmMain::tbLandscape_Action(QToolButton* sender)
{
    Controls::ChooseOrientation(OrientationButtons(), orvo::kOrientationLandscape, sender);
}

void frmMain::tbAutoOrient_Action(QToolButton* sender)
{
    Controls::ChooseOrientation(OrientationButtons(), orvo::kOrientationAsReportAsks, sender);
}

// ---------------------------------------------------------------- what the grid shows

void frmMain::tbMeals_Action(QToolButton* sender)
{
    Data::ShowMeals = sender->isChecked();
    UpdateGrid();
}

void frmMain::tbHidden_Action(QToolButton* sender)
{
    Data::ShowHiddenEvents = sender->isChecked();
    UpdateGrid();
}

// ---------------------------------------------------------------- day range

void frmMain::tbWeeks_Action(QToolButton*) { SetWeeks(); }

// The label stays clickable for users who do not see the button; the
// day-range chooser keeps them inside the published range.
bool frmMain::lblWeeks_MouseDown(QLabel*, int, int)
{
    SetWeeks();
    return false;
}

// ---------------------------------------------------------------- other main windows
// Each of these buttons is a command of the command table under the button's
// name (the people, reports and sign-up buttons share the row of their menu
// item): the button is enabled as that menu item is, and its handler checks
// the command's needs again, as a menu handler does.

void frmMain::EnableToolbarCommands()
{
    const Menus::SessionState state = Menus::SessionState::Current();
    for (QToolButton* button : {tbPeople, tbReports, tbSignups, tbMealPrep, tbMedical})
        button->setEnabled(Menus::IsButtonEnabled(button->objectName(), state));
}

void frmMain::tbPeople_Action(QToolButton*)
{
    if (Permitted("tbPeople")) Open(WindowId::Staff);
}

void frmMain::tbReports_Action(QToolButton*)
{
    if (Permitted("tbReports")) Open(WindowId::Reports);
}

void frmMain::tbSignups_Action(QToolButton*)
{
    if (Permitted("tbSignups")) Open(WindowId::PrepSignup);
}

void frmMain::tbMealPrep_Action(QToolButton*)
{
    if (Permitted("tbMealPrep")) Open(WindowId::MealPrep);
}

// Without the medical right it does nothing, silently (the button is hidden then).
void frmMain::tbMedical_Action(QToolButton*)
{
    if (Permitted("tbMedical")) frmMainMed::Instance()->show();
}
