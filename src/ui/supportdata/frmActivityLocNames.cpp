// The activity editor's presentation of its location names and the enabling
// of its controls: the list with its marks, the editing controls of the
// selected name, and which controls may be used.

#include "ui/supportdata/frmActivity.h"

#include "data/Data.h"
#include "data/Lookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

// Decides which controls of the activity editor can be used and shows its location names.
// EnableForm gets a set of flags from ActivityRecords::EditorEnabling, worked out from the
// request, the load state and the stored department, and spreads them over the controls: the
// fields share one flag, while chMedsNeeded and txtCost each have their own. UpdateActLocList
// rebuilds the list from the rows in memory. UpdateActLocForm shows the row at ActLocIndex, so
// that index must be set before the call.
void frmActivity::EnableForm(bool enabled)
{
    const ActivityRecords::Enabling enabling = ActivityRecords::EditorEnabling(enabled, State.Loaded, deptId_);
    for (QWidget* field : std::initializer_list<QWidget*>{
             txtName, txtNameOnSchedules, txtAbbrev, txtDescription, cbxDept, cbxCategory, lstLocNames, txtLocName,
             cbxLoc, cbxQuality, chRainyDay, chHotDay, chFindable, chBunkOnBunk, chBunkOnStaff, chShowRecurring,
             chStaffOnBunk, chETypeOnBunk, chStaffOnStaff, chSelectWithAll, chSched, chTimeOff, chSpecialTimeOff,
             chMasterCal, chSpecialMeals, lblAltSkill, cbxAltSkill, txtMaxPerDayBunk, chConsecutive, txtMaxBunks,
             txtSkillReq, chSameGenderStaff, txtMaxPerDayStaff, txtMinStaff, txtStaffRatio, txtMinSkilledStaff,
             txtMinAgeCamper, txtMaxPerDayCamper, chPermission, txtMinCampers, txtMaxCampers, txtTargetCampers,
             chMaxCampersHardLimit, txtPrecedenceCampers, txtMinGenderMixedCampers, txtSignupName, txtSignupDesc})
        field->setEnabled(enabling.Fields);
    for (QPushButton* command : {cmdUpdateActLoc, cmdAddActLoc, cmdRestoreActLoc, cmdDeleteActLoc})
        command->setEnabled(enabling.RowCommands);
    chMedsNeeded->setEnabled(enabling.MedsNeeded);
    txtCost->setEnabled(enabling.Cost);
    for (QPushButton* command : {cmdOK, cmdApply, cmdDelete}) command->setEnabled(enabling.Save);
    cmdAdd->setEnabled(enabling.Add);
}

void frmActivity::UpdateActLocList(qint64 index)
{
    lstLocNames->clear();
    const std::vector<Lists::ActLocRecord>& rows = LocNames().Rows;
    for (const Lists::ActLocRecord& row : rows) {
        QString text = row.GetName().isEmpty() ? QStringLiteral("(Blank)") : row.GetName();
        // Deleted counts only together with Changed: a row with Deleted set but Changed unset is
        // listed without a mark.
        if (row.Changed) text += row.Deleted ? QStringLiteral(" (Delete)") : QStringLiteral(" (Update)");
        lstLocNames->addItem(text);
    }
    if (index >= 0 && index < qint64(rows.size())) {
        lstLocNames->setCurrentRow(int(index));
    } else {
        // Clearing the selection alone would leave a current row behind, so the current row is
        // reset to -1 as well.
        lstLocNames->clearSelection();
        lstLocNames->setCurrentRow(-1);
    }
}

void frmActivity::UpdateActLocForm()
{
    // With no valid row the fields keep what they showed before.
    if (ActLocIndex < 0 || ActLocIndex > LastActLoc()) return;
    const Lists::ActLocRecord& row = LocNames().Rows.at(size_t(ActLocIndex));
    txtLocName->setText(row.GetName().isEmpty() ? QStringLiteral("(Blank)") : row.GetName());
    // Starts from no choice, so a LocID that the popup does not hold shows as empty instead of
    // leaving the previous row's location.
    cbxLoc->setCurrentIndex(-1);
    for (int i = 0; i < cbxLoc->count(); ++i)
        if (cbxLoc->itemData(i).toLongLong() == row.LocID) {
            cbxLoc->setCurrentIndex(i);
            break;
        }
    // A quality outside 0 to 10 shows no row.
    cbxQuality->setCurrentIndex(row.LocationQuality >= 0 && row.LocationQuality < cbxQuality->count()
                                    ? int(row.LocationQuality)
                                    : -1);
    chRainyDay->setChecked(row.RainyDay);
    chHotDay->setChecked(row.HotDay);
    chFindable->setChecked(row.Findable);
    // Dates runs parallel to Rows: the same index must be valid in both, or at() throws.
    UpdateInfoActLoc->setText(UpdatedByText(row.UpdateBy, LocNames().Dates.at(size_t(ActLocIndex))));
    locNameTyped_ = false;
}
