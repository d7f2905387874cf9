/*
 * Runs one modal pick on the shared staff picker: it sets the window up from the request,
 * refreshes the list, waits for the user and wraps the chosen keys. Because the window is shared,
 * a setting that a pick does not touch carries over from earlier use.
 */
#include "ui/dialogs/SelectPeople.h"

#include "ui/dialogs/frmStaffSelect.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace People {

std::optional<PeoplePick> PickPeople(const PeoplePickRequest& request)
{
    const bool multiple = request.Multiple;
    frmStaffSelect& w = *frmStaffSelect::Instance();

    // The person kind changes up to ten boxes; under Freeze they cost no query.
    w.Freeze = true;
    w.lblSelect->setText(multiple ? QStringLiteral("Select one or more:") : QStringLiteral("Select one:"));

    QCheckBox* const staffBoxes[] = {w.chBunk, w.chCAL1, w.chUnitLdr, w.chDeptHd, w.chDeptSp, w.chOther, w.chCAL2};
    switch (request.Kind) {
    case kPickStaff:
        w.cmdStaff->setEnabled(true);
        w.cmdCampers->setEnabled(false);
        for (QCheckBox* box : staffBoxes) box->setEnabled(true);
        // These two boxes and the camper box are unticked for a staff pick, while the seven staff
        // boxes keep the ticks they had.
        for (QCheckBox* box : {w.chCIT, w.chCA}) {
            box->setEnabled(true);
            box->setChecked(false);
        }
        w.chCamper->setEnabled(false);
        w.chCamper->setChecked(false);
        break;
    case kPickEveryone:
        w.cmdStaff->setEnabled(true);
        w.cmdCampers->setEnabled(true);
        // Only enables the boxes. Staff boxes that an earlier kPickCampers unticked are not ticked
        // again here.
        for (QCheckBox* box : staffBoxes) box->setEnabled(true);
        for (QCheckBox* box : {w.chCIT, w.chCA, w.chCamper}) box->setEnabled(true);
        break;
    case kPickCampers:
        w.cmdStaff->setEnabled(false);
        w.cmdCampers->setEnabled(true);
        for (QCheckBox* box : staffBoxes) {
            box->setEnabled(false);
            box->setChecked(false);
        }
        for (QCheckBox* box : {w.chCIT, w.chCA, w.chCamper}) {
            box->setEnabled(true);
            box->setChecked(true);
        }
        break;
    default:
        break;
    }

    w.Multiple = multiple;
    w.cmdSelectAll->setEnabled(multiple);
    w.cmdInvert->setEnabled(multiple);
    w.txtInput->clear();
    w.RequiresSlackID = request.SlackIdRequired;
    w.Freeze = false;
    // Refreshed once every setting, RequiresSlackID included, is in place, so the list answers the
    // whole request.
    w.UpdateList();

    // The close box ends the window; the pick then counts as cancelled.
    const std::optional<QList<qint64>> chosen = w.ShowModal();
    if (!chosen) return std::nullopt;
    return PeoplePick{*chosen};
}

}  // namespace People
