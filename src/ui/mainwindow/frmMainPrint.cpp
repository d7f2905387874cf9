// File > Print: the schedule of the shown bunk, person or activity-location
// through the report output, by the schedule printouts of the store.

#include "ui/mainwindow/frmMain.h"

#include "data/DBParams.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/Progress.h"
#include "model/People.h"
#include "orvo/Orvo.h"
#include "reports/Reports.h"
#include "ui/app/Menus.h"
#include "ui/mainwindow/frmMainControls.h"

#include <QApplication>
#include <QLabel>

#include <optional>


namespace {

// Turns the record shown in the grid into a report run: the item type, the staff or camper button
// and sometimes a question choose a printout routine, its ID list and a title, which go to
// RunReport. The database check takes the same route with a callback kept here in a function-local
// static, shared by all main windows and empty until SetDatabaseCheck fills it. While it is empty,
// RunDatabaseCheck opens a window instead.
orvo::ReportCallback& DatabaseCheck()
{
    static orvo::ReportCallback check;
    return check;
}

}  // namespace

// Replaces the callback for every window; passing an empty one brings back the check and repair
// windows.
void frmMain::SetDatabaseCheck(orvo::ReportCallback check) { DatabaseCheck() = std::move(check); }

void frmMain::ShowOutputKindEverywhere()
{
    // Top-level widgets include hidden windows and other classes; the cast gives null for those
    // that are not an frmMain.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<frmMain*>(widget)) window->ShowOutputKind();
    }
}

bool frmMain::RunDatabaseCheck(bool repair)
{
    // A copy, so replacing the shared callback during the run does not affect this one.
    const orvo::ReportCallback check = DatabaseCheck();
    if (!check) return Open(repair ? WindowId::RepairDatabase : WindowId::CheckDatabase);
    orvo::ReportParams params;
    params.SetCallback(check);
    params.Insert(QStringLiteral("Repair"), repair);
    // The status line names the group being checked, and the result at the end.
    const ProgressStatusFollower status([this](const QString& text) {
        lblStatus->setText(text);
        // Paints at once; setText alone would wait for the event loop.
        lblStatus->repaint();
    });
    // A cancelled dialog runs no check (and repairs nothing).
    return orvo::RunReport(QStringLiteral("Database Errors"), orvo::kOrientationPortrait, false, params, false);
}

bool frmMain::StaffConfidential() { return Data::StaffConfidential(); }

// Returns false when the command is not permitted, the user cancels, staff schedules are
// confidential or no bunk is found; otherwise the result of RunReport, or true when there was
// nothing to print.
bool frmMain::FilePrint_Action()
{
    if (!Permitted("FilePrint")) return false;
    orvo::ReportParams params;
    QString title;
    orvo::ReportCallback routine;
    const QString id = QString::number(GridRecordID);

    if (GridItemType == ItemType::Bunk || GridItemType == ItemType::ActActLoc) {
        // Read once, so the warning and ShowStaff agree: when confidential, the user is told,
        // ShowStaff is false and the printout still runs.
        const bool confidential = StaffConfidential();
        if (confidential)
            MessageBox(kIconCaution, QStringLiteral("Staff information is confidential and will not be included"),
                       QString(), QString(), QString(), QString(), 1);
        params.Insert(QStringLiteral("ShowStaff"), !confidential);
        if (GridItemType == ItemType::Bunk) {
            routine = Reports::PrintBunkSchedules;
            params.Insert(QStringLiteral("BunkList"), id);
            title = Data::BunkWord + QStringLiteral(" Schedules");
        } else {
            routine = Reports::PrintActivitySchedules;
            params.Insert(QStringLiteral("List"), id);
            title = QStringLiteral("Activity Schedules");
        }
    } else if (GridItemType == ItemType::Staff && radCamper[0]->isChecked()) {
        // Unlike a bunk or activity printout, a staff schedule is refused outright.
        if (StaffConfidential()) {
            MessageBox(kIconStop,
                       QStringLiteral("Staff information is confidential, you cannot view or print staff schedules"),
                       QString(), QString(), QString(), QString(), 1);
            return false;
        }
        routine = Reports::PrintStaffSchedules;
        params.Insert(QStringLiteral("StaffList"), id);
        title = QStringLiteral("Staff Schedules");
    } else if (GridItemType == ItemType::Staff) {
        const int answer =
            MessageBox(kIconQuestion, QStringLiteral("Print individual or ") + Data::BunkWord + QLatin1Char('?'),
                       QString(), QStringLiteral("Individual"), Data::BunkWord, QStringLiteral("Cancel"), 2);
        title = QStringLiteral("Camper Schedules");
        // Answers follow the button order: 1 is Individual, 2 the bunk; anything else, Cancel
        // included, prints nothing.
        if (answer == 1) {
            routine = Reports::PrintCamperSchedules;
            // Campers are passed under the same StaffList key as staff; only the routine differs.
            params.Insert(QStringLiteral("StaffList"), id);
        } else if (answer == 2) {
            const std::optional<qint64> camperBunk = People::PersonBunkID(GridRecordID);
            // No value ends silently, while a value of 0 or less means no bunk and is reported
            // with the person's name.
            if (!camperBunk) return false;
            const qint64 bunk = *camperBunk;
            if (bunk <= 0) {
                MessageBox(kIconCaution, People::PersonName(GridRecordID) + QStringLiteral(" is not in a ") + Data::BunkWord,
                           QString(), QString(), QString(), QString(), 1);
                return false;
            }
            routine = Reports::PrintCamperBunkSchedules;
            // The bunk's ID replaces the person's: for person 57 in bunk 8, BunkList is "8".
            params.Insert(QStringLiteral("BunkList"), QString::number(bunk));
        } else {
            return false;
        }
    } else {
        // Nothing printable is shown.
        return true;
    }
    // The routine itself, so that a preview can run it again after this window has closed.
    params.SetCallback(routine);
    params.Insert(orvo::kDayBeginKey, Data::DayBegin);
    params.Insert(orvo::kDayEndKey, Data::DayEnd);
    return orvo::RunReport(title, orvo::kOrientationLandscape, false, params, true);
}
