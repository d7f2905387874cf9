// The painting of the grid's cells and the end of a drawing: the schedule
// check of the shown record with its reasons and face.

#include "ui/mainwindow/frmMain.h"

#include "data/App.h"
#include "data/Calendar.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/Theme.h"
#include "grid/GridQuery.h"
#include "model/People.h"
#include "model/Quality.h"
#include "session/Globals.h"
#include "ui/app/Pictures.h"
#include "ui/controls/Colours.h"
#include "ui/controls/ControlSupport.h"
#include "ui/controls/MainControls.h"
#include "ui/mainwindow/GridPaint.h"
#include "ui/mainwindow/frmMainControls.h"

#include <QFont>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <algorithm>
#include <utility>

// Paints the visible days' cells from the window's cell tables, then has the shown record's
// schedule judged and displays the reasons and a face. The painting also writes: it keeps what the
// chain and group marks return and sets the continues flags that the grid's menu reads.
// SendScheduleCheck can start the check ahead of time, and FinishGrid takes that result or runs
// the check itself. FinishGrid also clears gridFrameRead_, so SendScheduleCheck has to be called
// before it, while the frame's data still count as read.
void frmMain::PaintGridCells(QPainter& g)
{
    const qreal L = GridPaint::LineHeight(g);
    const qreal R = static_cast<qreal>(GridRowHeight);
    const qreal W = static_cast<qreal>(Data::GridColumnWidth);
    const GridQuery::GridGeometry geometry = ShownGridGeometry();
    const qint64 rows = static_cast<qint64>(GridRowToPerID.size());
    // A day past the cell tables (a range changed under a scrolled grid) has
    // no cells to paint.
    const qint64 lastDay = std::min(GridLastColDay, CEvents.LastDay());

    const QColor smudge = Controls::ThemeColour(Data::kColorSmudge);
    const QColor group = Controls::ThemeColour(Data::kColorGroup);
    const QColor normal = Controls::ThemeColour(Data::kColorNormal);
    const QColor error = Controls::ThemeColour(Data::kColorError);

    for (qint64 day = GridCol1Day; day <= GridLastColDay; ++day) {
        if (day < 0 || day > lastDay) continue;
        for (qint64 r = 0; r < rows; ++r) {
            // The first row missing from the table ends this day's column, and painting goes on
            // with the next day.
            if (!CEvents.Holds(day, r)) break;
            // The text starts 2 pixels into the cell, its first baseline one line down.
            const QPoint topLeft = GridQuery::CellTopLeft(geometry, day, r);
            const qreal x = topLeft.x() + 2;
            const qreal y = topLeft.y() + L;
            // The background starts one pixel inside the cell. With L 12, R 40, W 100 and a corner
            // at (50, 80), x is 52 and y is 92, so the fill starts at (51, 81) and is 99 wide and
            // 38 high.
            const QRectF background(x - 1, y - L + 1, W - 1, R - 2);
            const qint64 periodType = r < static_cast<qint64>(RowPeriodType.size()) ? RowPeriodType[size_t(r)] : 0;
            // The search colour is filled after the meal colour, so a hit still shows on a meal
            // row. Both come before the test for an empty cell, which gets its background too.
            if (periodType == 2) g.fillRect(background, Controls::ThemeColour(Data::kColorMealBG));
            if (CEventsSearch.Holds(day, r) && CEventsSearch.At(day, r))
                g.fillRect(background, Controls::ThemeColour(Data::kColorSearch));

            // The value has three meanings: 0 is an empty cell, a positive value is an event ID,
            // and a negative one is printed as its amount, so -3 appears as "** 3 **" with no
            // event details.
            const qint64 cell = CEvents.At(day, r);
            if (cell == 0) continue;
            if (cell < 0) {
                GridPaint::DrawWrapped(g, QStringLiteral("** ") + QString::number(-cell) + QStringLiteral(" **"), x, y,
                                       W - 2, error);
                continue;
            }

            const qint64 e = cell;
            if (EventChainedFrom.value(e, false) && SmudgeTop.Holds(day, r))
                SmudgeTop.At(day, r) = GridPaint::LowerHalfDisc(g, x + W / 2 - 17, y - L, smudge);
            // The flag is reset before the chain test below, or an event whose chain was removed
            // would keep the mark of an earlier drawing in the menu.
            if (CEventsContinues.Holds(day, r)) CEventsContinues.At(day, r) = false;
            // A status below 1 draws no mark. Statuses 1 and 2 both draw one, and GroupMark is
            // told whether it is 2.
            if (Data::ShowGroup && CEventsGroupStatus.Holds(day, r) && CEventsGroupStatus.At(day, r) >= 1 &&
                EventGroup.Holds(day, r))
                EventGroup.At(day, r) =
                    GridPaint::GroupMark(g, x + W - 18, y - 12, CEventsGroupStatus.At(day, r) == 2, group);
            if (EventChainsOn.value(e, false)) {
                // Since y - L is the top of the cell, the mark begins 14 pixels above the cell's
                // lower edge, at 26 below the top for a row height of 40.
                if (SmudgeBottom.Holds(day, r))
                    SmudgeBottom.At(day, r) = GridPaint::UpperHalfDisc(g, x + W / 2 - 17, y - L + R - 14, smudge);
                if (CEventsContinues.Holds(day, r)) CEventsContinues.At(day, r) = true;
            }

            QFont font = g.font();
            // Italic is set for each event, on or off, because the painter keeps its font and one
            // hidden event would slant the texts after it.
            font.setItalic(EventHidden.value(e, false));
            g.setFont(font);
            const auto color = EventColor.constFind(e);
            const QColor text = color == EventColor.cend() ? normal : Controls::Colour(*color);

            GridPaint::DrawLine(g, EventText1.value(e), x, y, W - 2, text);
            // The row height decides how many texts fit. With L 12, a height of 40 shows all
            // three, 30 shows the first and third, and 24 only the first, as the comparison is
            // strict.
            if (3 * L < R) {
                GridPaint::DrawLine(g, EventText2.value(e), x, y + L, W - 2, text);
                GridPaint::DrawLine(g, EventText3.value(e), x, y + 2 * L, W - 2, text);
            } else if (2 * L < R) {
                GridPaint::DrawLine(g, EventText3.value(e), x, y + L, W - 2, text);
            }
        }
    }
}

std::optional<Events::EventIdBounds> frmMain::CheckedEventIds() const
{
    // The bounds are handed out only if the days they were read for cover all days to be checked,
    // after those are cut to the camp. A DayBegin of -1 counts as 0, and a DayEnd past the last
    // camp day counts as that day.
    return std::max<qint64>(Data::DayBegin, 0) >= gridEventIdsFirst_ &&
                   std::min(Data::DayEnd, Data::LastDayOfCamp()) <= gridEventIdsLast_
               ? gridEventIds_
               : std::nullopt;
}

std::unique_ptr<Events::ScheduleCheckAhead> frmMain::SendScheduleCheck()
{
    // Without a freshly read frame its period IDs cannot be relied on, so nothing is sent and
    // FinishGrid runs the check itself.
    if (!gridFrameRead_) return nullptr;
    using Subject = Events::ScheduleCheckAhead::Subject;
    if (GridItemType == ItemType::Bunk)
        return std::make_unique<Events::ScheduleCheckAhead>(Subject::Bunk, GridRecordID, Data::DayBegin, Data::DayEnd,
                                                            gridAllPeriodIds_, CheckedEventIds());
    // Campers are left out here and get a null result, and FinishGrid then calls
    // CamperScheduleQuality for them.
    if (GridItemType == ItemType::Staff && !radCamper[1]->isChecked())
        return std::make_unique<Events::ScheduleCheckAhead>(Subject::Staff, GridRecordID, Data::DayBegin,
                                                            Data::DayEnd, gridAllPeriodIds_, CheckedEventIds());
    return nullptr;
}

void frmMain::FinishGrid(QPainter&, Events::ScheduleCheckAhead* check)
{
    // The frame's periods serve the check, and its event-ID bounds when their
    // days cover the checked ones.
    const bool framed = std::exchange(gridFrameRead_, false);
    const std::optional<Events::EventIdBounds> bounds = framed ? CheckedEventIds() : std::nullopt;
    // The text is read below whichever branch runs. An activity-location has no check, so without
    // this it would show the reasons of the record before it.
    Events::CheckMessage.clear();
    qint64 quality = -2;
    if (check)
        quality = check->Result();
    else if (GridItemType == ItemType::Bunk)
        quality = framed ? Events::BunkScheduleQuality(GridRecordID, Data::DayBegin, Data::DayEnd, gridAllPeriodIds_,
                                                       bounds)
                         : Events::BunkScheduleQuality(GridRecordID, Data::DayBegin, Data::DayEnd);
    else if (GridItemType == ItemType::Staff && radCamper[1]->isChecked())
        quality = Events::CamperScheduleQuality(GridRecordID, Data::DayBegin, Data::DayEnd);
    else if (GridItemType == ItemType::Staff)
        quality = framed ? Events::StaffScheduleQuality(GridRecordID, Data::DayBegin, Data::DayEnd, gridAllPeriodIds_,
                                                        bounds)
                         : Events::StaffScheduleQuality(GridRecordID, Data::DayBegin, Data::DayEnd);

    Controls::ShowPlainText(txtErrorInfo, Events::CheckMessage);
    // The reasons come to the front only when there are some, otherwise the page the user has open
    // stays.
    if (!Events::CheckMessage.isEmpty()) tabEventInfo->setCurrentIndex(1);

    // The pixmap stays empty when no listed quality matches, and setting it then removes the face
    // of the previous record.
    QPixmap face;
    if (quality == Events::kQualityError) {
        face = Pictures::sad();
    } else if (quality == Events::kQualityWarning) {
        face = Pictures::mild();
    } else if (quality == Events::kQualityGood) {
        // A good schedule gets one of five faces at random. The range 0 to 4 includes both ends,
        // and the default branch takes 4.
        switch (App().RndInRange(0, 4)) {
        case 0: face = Pictures::smiley(); break;
        case 1: face = Pictures::smiley1(); break;
        case 2: face = Pictures::smiley2(); break;
        case 3: face = Pictures::smiley3(); break;
        default: face = Pictures::smiley4(); break;
        }
    }
    imgSmile->SetBackdrop(face);

    // A read frame has already gathered the missing persons, so they are shown from there instead
    // of being looked up again.
    if (framed)
        People::ShowMissingPersonsCounted(gridMissingPersons_);
    else
        People::ShowMissingPersons(false);
    Globals::SetPointerCursor();
    if (Data::DebugInfo) Debug::Print(QStringLiteral("Finished DrawGrid"));
}
