// The drawing of the schedule grid up to its cells: the entry checks, the
// information text, the background, the heading band with today marked, the
// period rows, the cell tables and the one layered query whose rows fill
// them. The cells are painted by PaintGridCells and the drawing finished by
// FinishGrid. Also the geometry of the drawing on screen, through which
// canvas positions map to cells (GridQuery::MapPosition), and the redraw.

#include "ui/mainwindow/frmMain.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/Theme.h"
#include "data/WaitCursor.h"
#include "grid/GridQuery.h"
#include "model/EventTexts.h"
#include "model/People.h"
#include "model/Quality.h"
#include "session/Globals.h"
#include "ui/controls/Colours.h"
#include "ui/controls/ControlSupport.h"
#include "ui/controls/MainControls.h"
#include "ui/mainwindow/GridPaint.h"
#include "ui/mainwindow/frmMainControls.h"

#include <QCheckBox>
#include <QDate>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <cmath>

qint64 frmMain::GridTop = 12;
qint64 frmMain::GridRowHeight = 0;

namespace {

// How often a redraw held back by a busy data layer looks again.
constexpr int kBusyRetryMs = 50;
// The heading cell of today.
constexpr quint32 kTodayColor = 0xFFFF48;
// The period names in the left margin: their distance from the window's edge
// and from the first day's line.
constexpr int kPeriodNameLeft = 5;
constexpr int kPeriodNameRight = 3;

}  // namespace

QString frmMain::GetColumnHeading(qint64 dayOfCamp) { return GridQuery::ColumnHeading(dayOfCamp); }

QString frmMain::GetLevel(qint64 level)
{
    switch (level) {
    case 0:
    case 1: return Data::StktLevel1Word;
    case 2: return Data::StktLevel2Word;
    case 3: return Data::StktLevel3Word;
    default: return QString();
    }
}

void frmMain::UpdateGrid()
{
    // A tab switch draws once at its end, after its own changes to the boxes.
    if (switchingTab_) return;
    if (Data::Busy) {
        // Held back, not dropped: drawn once the statement under way is over.
        if (!gridRedrawPending_) {
            gridRedrawPending_ = true;
            QTimer::singleShot(kBusyRetryMs, this, [this] {
                if (!gridRedrawPending_) return;  // drawn meanwhile
                gridRedrawPending_ = false;
                UpdateGrid();
            });
        }
        return;
    }
    gridRedrawPending_ = false;
    QPixmap picture(Grid->size().expandedTo(QSize(1, 1)));
    bool painted = false;
    {
        QPainter g(&picture);
        painted = DrawGrid(g);
    }
    // A drawing that stopped before its background leaves the picture white.
    if (!painted) picture.fill(Qt::white);
    Grid->SetBackdrop(picture);
    ++gridDrawings_;
}

void frmMain::EventsChanged(const Data::RecordChange& change)
{
    if (change.ItemType != ItemType::Event || GridItemType == 0 || GridRecordID == 0 || feedRedrawDue_) return;
    // One redraw for all the changes of this turn of the event loop.
    feedRedrawDue_ = true;
    const qint64 drawings = gridDrawings_;
    QTimer::singleShot(0, this, [this, drawings] {
        feedRedrawDue_ = false;
        if (gridDrawings_ == drawings) UpdateGrid();
    });
}

void frmMain::ShowNoRecord()
{
    for (QPlainTextEdit* area : {txtEventDetail, txtErrorInfo, txtInfo}) area->clear();
    imgSmile->SetBackdrop(QPixmap());
    lblWDP->clear();
    GridPositionValid = false;
}

bool frmMain::DrawGrid(QPainter& g)
{
    // With no record shown (the last tab closed, the session ended) nothing
    // of one stays beside the grid: no details, reasons, information, verdict
    // or cell of a record no longer shown, whoever is logged in.
    if (GridItemType == 0 || GridRecordID == 0) ShowNoRecord();
    if (Data::CurrentUserID == 0 || Data::Busy || !Data::DBConnected) return false;
    if (Data::DebugInfo)
        Debug::Print(QStringLiteral("Starting DrawGrid; GridItemType=") + QString::number(GridItemType) +
                     QStringLiteral("; GridRecordID=") + QString::number(GridRecordID));
    // The pointer comes back however the drawing ends: a failed query, an
    // empty grid, a printout or the finish.
    const Globals::WaitCursor waiting;
    imgSmile->SetBackdrop(QPixmap());

    // ---- what the drawing reads before its events: the periods, the texts of
    // the information box and what the finish needs
    const QString eol = Events::PlatformLineEnd();
    const bool staffShown = radCamper[0] && radCamper[0]->isChecked();
    const GridQuery::FrameInfo frameInfo = GridItemType == ItemType::Bunk                ? GridQuery::FrameInfo::Bunk
                                           : GridItemType == ItemType::Staff && staffShown ? GridQuery::FrameInfo::Staff
                                                                                           : GridQuery::FrameInfo::None;
    // The active days hold both the shown columns and the checked days; the
    // camp's last day is its weeks' while no session has given it one.
    const qint64 campLastDay = Data::LastDayOfCamp();
    const qint64 activeFirst = Data::DayBegin;
    const qint64 activeLast = std::min(Data::DayEnd, campLastDay);
    GridQuery::DrawingFrame frame;
    // An activity-location week reads no holder's tickets.
    const auto eventIdDays = GridItemType == ItemType::ActActLoc
                                 ? std::nullopt
                                 : std::optional<std::pair<qint64, qint64>>({activeFirst, activeLast});
    if (!GridQuery::ReadDrawingFrame(Data::ShowMeals, frameInfo, GridRecordID, eventIdDays, frame))
        return false;
    const std::vector<GridQuery::PeriodRow>& periods = frame.Periods;
    gridAllPeriodIds_ = std::move(frame.AllPeriodIds);
    gridMissingPersons_ = frame.MissingPersons;
    gridEventIds_ = frame.EventIds;
    gridEventIdsFirst_ = activeFirst;
    gridEventIdsLast_ = activeLast;
    gridFrameRead_ = true;

    // ---- the shown days: never past the active range or the last day of camp
    // The period names stand whole in the left margin: it widens to the widest.
    qint64 margin = Data::GridMarginWidth;
    {
        const QFontMetrics names(g.font());
        for (const GridQuery::PeriodRow& period : periods)
            margin = std::max<qint64>(margin, kPeriodNameLeft + names.horizontalAdvance(period.Name) + kPeriodNameRight);
    }
    gridMargin_ = margin;
    const qint64 columnWidth = Data::GridColumnWidth;
    const qint64 rangeEnd = std::min(Data::DayEnd, campLastDay);
    const qint64 rangeDays = std::max<qint64>(0, rangeEnd - Data::DayBegin + 1);
    const qint64 N = GridQuery::FittingColumns(Grid->width(), margin, columnWidth, rangeDays);
    const qint64 rightEdge = columnWidth * N + margin;
    GridCol1Day = GridQuery::FirstShownDay(scrGrid->value(), Data::DayBegin, rangeDays, N, campLastDay);
    GridLastColDay = GridCol1Day + N - 1;

    // ---- the layered query of the shown days goes to the server now: it
    // reads while the frame of the grid is drawn
    GridQuery::QueryInput in;
    in.ItemType = GridItemType;
    in.RecordID = GridRecordID;
    in.FirstDay = GridCol1Day;
    in.LastDay = GridLastColDay;
    in.DayEnd = rangeEnd;
    in.Camper = !staffShown;
    in.AllEvents = chAllEvents->isChecked();
    in.AllDept = chAllDept->isChecked();
    in.ExcludeNoStaff = chExcludeNoStaff->isChecked();
    in.ShowHidden = Data::ShowHiddenEvents;
    in.Search = !SearchCriteria.empty();
    if (GridCol1Day >= gridEventIdsFirst_ && GridLastColDay <= gridEventIdsLast_) in.EventIds = gridEventIds_;
    std::unique_ptr<Data::SelectAhead> cellsRead = GridQuery::SendLayeredQuery(in);

    // ---- the information text
    if (GridItemType == ItemType::Bunk) {
        Controls::ShowPlainText(txtInfo, Data::BunkWord + QLatin1Char(' ') + frame.BunkName + eol + frame.BunkStaff);
    } else if (GridItemType == ItemType::Staff) {
        if (staffShown) {
            // A person deleted meanwhile has no text.
            Controls::ShowPlainText(txtInfo, frame.StaffInfo);
        } else {
            Controls::ShowPlainText(txtInfo, QString());
        }
    } else if (GridItemType == ItemType::ActActLoc) {
        Controls::ShowPlainText(txtInfo, QString());
    }

    // ---- background
    const int width = g.device()->width();
    const int height = g.device()->height();
    g.fillRect(0, 0, width, height, Controls::ThemeColour(Data::kColorActivityBG));
    QFont font = g.font();
    font.setItalic(false);
    g.setFont(font);
    const int L = GridPaint::LineHeight(g);

    // ---- the shown periods (their count is the number of rows read)
    const qint64 P = static_cast<qint64>(periods.size());

    // ---- heights: the row height uses the heading height of the last drawing
    GridRowHeight =
        P > 0 ? static_cast<qint64>(std::floor(static_cast<double>(height - GridTop - 1) / P)) : 0;
    GridTop = L + 2;
    const qint64 H = GridTop;
    const qint64 R = GridRowHeight;
    const qint64 bottomEdge = H + P * R;

    const QColor lines = Controls::ThemeColour(Data::kColorNormal);
    g.setPen(lines);
    g.drawLine(QPointF(margin, 0), QPointF(margin, bottomEdge));

    // ---- heading band
    const QDate today = QDate::currentDate();
    const QFontMetrics metrics(g.font());
    qint64 x = margin;
    qint64 day = GridCol1Day;
    for (qint64 c = 1; c <= N; ++c, ++day) {
        const QDate date = Data::DateOfDayOfCamp(0, day).date();
        const QString heading = GetColumnHeading(day);
        QColor textColor = lines;
        if (date.year() == today.year() && date.dayOfYear() == today.dayOfYear()) {
            g.fillRect(QRectF(x + 1, -1, columnWidth, H), Controls::Colour(kTodayColor));
            textColor = Qt::black;
        }
        const qint64 textWidth = metrics.horizontalAdvance(heading);
        GridPaint::DrawLine(g, heading, x + std::max<qint64>(0, columnWidth - textWidth) / 2.0, H - 2,
                            columnWidth, textColor);
        g.setPen(lines);
        x = columnWidth * c + margin;
        g.drawLine(QPointF(x, 0), QPointF(x, bottomEdge));
    }

    // The scroll range of the new layout; the value follows the shown days
    // (a wider window at the end of the range shows the last days, not days
    // past it). Setting them redraws nothing.
    {
        const QSignalBlocker quiet(scrGrid);
        scrGrid->setMaximum(static_cast<int>(std::max<qint64>(0, rangeDays - N)));
        scrGrid->setValue(static_cast<int>(GridCol1Day - Data::DayBegin));
    }
    g.drawLine(QPointF(0, H), QPointF(rightEdge, H));

    // ---- period rows
    QHash<qint64, qint64> periodRow;
    RowPeriodType.assign(static_cast<size_t>(P + 1), 0);
    GridRowToPerID.assign(static_cast<size_t>(P), 0);
    qint64 y = H;
    qint64 i = 0;
    for (const GridQuery::PeriodRow& period : periods) {
        y += R;
        g.setPen(lines);
        g.drawLine(QPointF(0, y), QPointF(rightEdge, y));
        GridPaint::DrawLine(g, period.Name, kPeriodNameLeft, y - (R - L) / 2.0,
                            margin - kPeriodNameLeft - kPeriodNameRight, lines);
        GridRowToPerID[static_cast<size_t>(i)] = period.PeriodID;
        periodRow.insert(period.PeriodID, i);
        RowPeriodType[static_cast<size_t>(i)] = period.PeriodType;
        ++i;
    }

    // ---- cell tables: sized to the camp, cleared over the shown days
    EventText1.clear();
    EventText2.clear();
    EventText3.clear();
    EventHidden.clear();
    EventColor.clear();
    EventChainedFrom.clear();
    EventChainsOn.clear();
    const qint64 lastRow = P - 1;
    CEvents.Resize(campLastDay, lastRow);
    CEventsHidden.Resize(campLastDay, lastRow);
    CEventsContinues.Resize(campLastDay, lastRow);
    CEventsSearch.Resize(campLastDay, lastRow);
    SmudgeTop.Resize(campLastDay, lastRow);
    SmudgeBottom.Resize(campLastDay, lastRow);
    if (Data::ShowGroup) {
        CEventsGroupStatus.Resize(campLastDay, lastRow);
        EventGroup.Resize(campLastDay, lastRow);
    }
    if (N > 0) {
        CEvents.Fill(GridCol1Day, GridLastColDay, 0);
        CEventsHidden.Fill(GridCol1Day, GridLastColDay, false);
        CEventsSearch.Fill(GridCol1Day, GridLastColDay, false);
        if (Data::ShowGroup) CEventsGroupStatus.Fill(GridCol1Day, GridLastColDay, 0);
    }

    // ---- the layered query's rows
    GridQuery::WalkInput walk;
    walk.ItemType = GridItemType;
    walk.RecordID = GridRecordID;
    walk.ShowGroup = Data::ShowGroup;
    walk.Terms = SearchCriteria;
    // The schedule check goes to the server as soon as the events are in: it
    // reads while the cells are filled and painted.
    std::unique_ptr<Events::ScheduleCheckAhead> check;
    const GridQuery::ReadResult read = GridQuery::FillCells(
        std::move(cellsRead), periodRow,
        {EventText1, EventText2, EventText3, EventHidden, EventColor, EventChainedFrom, EventChainsOn},
        {CEvents, CEventsHidden, CEventsGroupStatus, CEventsSearch}, walk, [&] { check = SendScheduleCheck(); });
    if (read != GridQuery::ReadResult::Read) gridFrameRead_ = false;  // no finish takes it
    if (read == GridQuery::ReadResult::NoGrid) {
        if (Data::DebugInfo) Debug::Print(QStringLiteral("Finished DrawGrid (empty grid)"));
        return true;
    }
    if (read == GridQuery::ReadResult::Failed) return true;

    PaintGridCells(g);
    FinishGrid(g, check.get());
    return true;
}

GridQuery::GridGeometry frmMain::ShownGridGeometry() const
{
    GridQuery::GridGeometry geometry;
    geometry.MarginWidth = std::max(Data::GridMarginWidth, gridMargin_);
    geometry.ColumnWidth = Data::GridColumnWidth;
    geometry.HeaderHeight = GridTop;
    geometry.RowHeight = GridRowHeight;
    geometry.Col1Day = GridCol1Day;
    geometry.Rows = static_cast<qint64>(GridRowToPerID.size());
    // A day the cell tables do not hold is no cell (a camp whose last week is short).
    geometry.DayLimit = std::min(Data::MaxWeek * 7, Data::LastDayOfCamp() + 1);
    return geometry;
}

bool frmMain::GridDP(qint64 x, qint64 y)
{
    if (Data::CurrentUserID == 0 || GridRecordID == 0) {
        GridPositionValid = false;
        return false;
    }
    const GridQuery::CellPosition at = GridQuery::MapPosition(ShownGridGeometry(), x, y);

    bool changed = false;
    if (at.DayInRange && at.Day != GridDayOfCamp) {
        GridDayOfCamp = at.Day;
        changed = true;
    }
    if (at.RowInRange) {
        if (at.Row != GridRow) {
            GridRow = at.Row;
            changed = true;
        }
        GridPeriodID = GridRowToPerID[static_cast<size_t>(at.Row)];
    }
    GridPositionValid = at.Valid;

    if (GridPositionValid) {
        const QDateTime date = Data::DateOfDayOfCamp(0, GridDayOfCamp);
        const QString weekday = WeekdayName(Data::WeekdayOf(date.date()), 1);
        const QString period = Events::GetPeriodName(GridPeriodID);
        lblWDP->setText(weekday + QLatin1Char(' ') + DateText(date) + QLatin1Char(' ') + Events::PeriodWords(period));
        if (Data::DebugInfo && changed)
            Debug::Print(QStringLiteral("Mouse position: ") + weekday + QLatin1Char(' ') + DateText(date) +
                         QLatin1Char(' ') + period + QStringLiteral(" (Row ") + QString::number(GridRow) +
                         QLatin1Char(')'));
    } else {
        lblWDP->clear();
        if (Data::DebugInfo && changed) Debug::Print(QStringLiteral("Mouse position: out of grid"));
    }
    return changed;
}
