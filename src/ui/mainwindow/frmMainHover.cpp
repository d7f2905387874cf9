// The details of the grid cell under a resting mouse.

#include "mainwindow/frmMain.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "mainwindow/frmMainControls.h"
#include "model/EventTexts.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTextEdit>

namespace {

const QString kLineEnd = QStringLiteral("\n");

}  // namespace

void frmMain::HoverTimer()
{
    // Only a rest over another cell than the last one mapped shows anything.
    if (!GridDP(GridX, GridY)) return;
    if (!GridPositionValid) return;
    QString text;
    if (!GridCellDetails(text)) return;
    txtEventDetail->setPlainText(text);
    tabEventInfo->setCurrentIndex(0);
}

bool frmMain::GridCellDetails(QString& text)
{
    // A position past the days the drawing's tables hold has nothing to show.
    if (GridDayOfCamp < 0 || GridDayOfCamp > CEvents.LastDay() || GridRow < 0 || GridRow > CEvents.LastRow())
        return false;
    const QString hiddenFilter = Data::ShowHiddenEvents ? QString() : QStringLiteral("HiddenEvent=0 AND ");
    const QString heading = GetColumnHeading(GridDayOfCamp) + QLatin1Char(' ') + Events::GetPeriodName(GridPeriodID);
    const qint64 cell = CEvents.At(GridDayOfCamp, GridRow);

    if (cell > 0) {
        const qint64 campers = Events::CamperCount(cell);
        text = heading + kLineEnd + Events::EventDescription(cell, 4, false, true) + kLineEnd +
               QString::number(campers) + QLatin1Char(' ') + Plural(QStringLiteral("Camper"), campers);
        return true;
    }

    if (cell == 0) {
        text = heading + QStringLiteral(": no events");
        if (GridItemType != ItemType::Staff) return true;
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT BunkID FROM staff WHERE StaffID=?"), {GridRecordID}))
            return false;
        const qint64 bunkId = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("BunkID")).IntegerValue();
        rows.Close();
        if (bunkId == 0) return true;
        // The bunk's events there, hidden ones included.
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT event.EventID FROM event INNER JOIN act ON event.ActID=act.ActID "
                                            "INNER JOIN btkt ON event.EventID=btkt.EventID LEFT JOIN etype ON "
                                            "event.ETypeID = etype.ETypeID WHERE DayOfCamp=? AND PeriodID=? AND "
                                            "BunkID=?"),
                             {GridDayOfCamp, GridPeriodID, bunkId}))
            return false;
        if (!rows.AfterLastRow()) {
            text += kLineEnd + Data::BunkWord + QLatin1Char(' ') + Events::GetBunkName(bunkId) + QLatin1Char(':');
            for (; !rows.AfterLastRow(); rows.MoveNext())
                text += kLineEnd +
                        Events::EventDescription(rows.Column(QStringLiteral("EventID")).IntegerValue(), 3, false, true);
        }
        rows.Close();
        return true;
    }

    // Several events: the shown record's own events in the cell.
    QString begin, end;
    if (GridItemType == ItemType::Bunk) {
        begin = QStringLiteral("SELECT event.EventID FROM event INNER JOIN btkt ON event.EventID = btkt.EventID WHERE ");
        end = QStringLiteral(" DayofCamp=? AND PeriodID=? AND BunkID=?");
    } else if (GridItemType == ItemType::Staff && radCamper[0]->isChecked()) {
        begin = QStringLiteral("SELECT event.EventID FROM event INNER JOIN stkt ON event.EventID = stkt.EventID WHERE ");
        end = QStringLiteral("DayOfCamp=? AND PeriodID=? AND StaffID=?");
    } else if (GridItemType == ItemType::Staff) {
        begin = QStringLiteral("SELECT event.EventID FROM event INNER JOIN ctkt ON event.EventID = ctkt.EventID WHERE "
                               "ctkt.Hidden=0 AND ");
        end = QStringLiteral("DayOfCamp=? AND PeriodID=? AND CamperStaffID=?");
    } else if (GridItemType == ItemType::ActActLoc && chAllEvents->isChecked()) {
        begin = QStringLiteral("SELECT event.EventID FROM event LEFT JOIN actloc ON event.ActLocID = actloc.ActLocID "
                               "WHERE ");
        end = QStringLiteral("DayOfCamp=? AND PeriodID=? AND actloc.LocID=(SELECT LocID FROM actloc WHERE ActLocID=?)");
    } else if (GridItemType == ItemType::ActActLoc && chAllDept->isChecked()) {
        begin = QStringLiteral("SELECT event.EventID FROM event INNER JOIN act ON event.ActID=act.ActID LEFT JOIN actloc "
                               "ON event.ActLocID = actloc.ActLocID WHERE ");
        end = QStringLiteral("DayOfCamp=? AND PeriodID=? AND act.DeptID=(SELECT DeptID FROM act INNER JOIN actloc ON "
                             "act.ActID=actloc.ActID WHERE actloc.ActLocID=?)");
    } else if (GridItemType == ItemType::ActActLoc) {
        begin = QStringLiteral("SELECT event.EventID FROM event WHERE ");
        end = QStringLiteral("DayOfCamp=? AND PeriodID=? AND ActLocID=?");
    } else {
        return false;
    }
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, begin + hiddenFilter + end, {GridDayOfCamp, GridPeriodID, GridRecordID})) return false;
    text = heading + kLineEnd;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        text += Events::EventDescription(rows.Column(QStringLiteral("EventID")).IntegerValue(), 2, false, true) +
                kLineEnd;
    rows.Close();
    return true;
}
