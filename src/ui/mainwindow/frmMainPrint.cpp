// File > Print: the schedule of the shown bunk, person or activity-location
// through the report output, drawn by the grid's own drawing a week a page.

#include "mainwindow/frmMain.h"

#include "app/Menus.h"
#include "data/Calendar.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "grid/SchedulePrint.h"
#include "mainwindow/frmMainControls.h"
#include "model/EventTexts.h"
#include "model/People.h"
#include "orvo/Orvo.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPicture>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Days of one printed grid.
constexpr qint64 kDaysPerPage = 7;
// The text size of the grid on paper, in grid units (as on the screen).
constexpr int kGridTextSize = 12;
// Grid units of a page's grid when it is written as text (not drawn).
constexpr int kTextGridWidth = 1000;
constexpr int kTextGridHeight = 800;

using Routine = bool (frmMain::*)(orvo::Graphics&, orvo::ReportParams&, orvo::IssueSink*);

// A routine of the window as a report callback; a failure once the window is gone.
orvo::ReportCallback Bound(frmMain* window, Routine routine)
{
    return [window = QPointer<frmMain>(window), routine](orvo::Graphics& g, orvo::ReportParams& params,
                                                         orvo::IssueSink* issues) {
        return window && (window->*routine)(g, params, issues);
    };
}

QList<qint64> IdList(const orvo::ReportParams& params, const QString& key)
{
    QList<qint64> ids;
    for (const QString& part : params.Value(key, QString()).toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok && id > 0) ids.push_back(id);
    }
    return ids;
}

QString DayText(qint64 day) { return DateText(Data::DateOfDayOfCamp(0, day)); }

}  // namespace

namespace {

orvo::ReportCallback& DatabaseCheck()
{
    static orvo::ReportCallback check;
    return check;
}

}  // namespace

void frmMain::SetDatabaseCheck(orvo::ReportCallback check) { DatabaseCheck() = std::move(check); }

void frmMain::ShowOutputKindEverywhere()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<frmMain*>(widget)) window->ShowOutputKind();
    }
}

bool frmMain::RunDatabaseCheck(bool repair)
{
    const orvo::ReportCallback check = DatabaseCheck();
    if (!check) return Open(repair ? WindowId::RepairDatabase : WindowId::CheckDatabase);
    orvo::ReportParams params;
    params.SetCallback(check);
    params.Insert(QStringLiteral("Repair"), repair);
    // A cancelled dialog runs no check (and repairs nothing).
    return orvo::RunReport(QStringLiteral("Database Errors"), orvo::kOrientationPortrait, false, params, false);
}

bool frmMain::StaffConfidential()
{
    if (Data::StaffPriv) return false;
    bool numeric = false;
    const double value = Data::GetDBParam(QStringLiteral("StaffConfidential"), QString()).trimmed().toDouble(&numeric);
    return numeric && value != 0;
}

bool frmMain::FilePrint_Action()
{
    if (!Permitted("FilePrint")) return false;
    orvo::ReportParams params;
    QString title;
    Routine routine = nullptr;
    const QString id = QString::number(GridRecordID);

    if (GridItemType == ItemType::Bunk || GridItemType == ItemType::ActActLoc) {
        const bool confidential = StaffConfidential();
        if (confidential)
            MessageBox(kIconCaution, QStringLiteral("Staff information is confidential and will not be included"),
                       QString(), QString(), QString(), QString(), 1);
        params.Insert(QStringLiteral("ShowStaff"), !confidential);
        if (GridItemType == ItemType::Bunk) {
            routine = &frmMain::PrintBunkSchedules;
            params.Insert(QStringLiteral("BunkList"), id);
            title = Data::BunkWord + QStringLiteral(" Schedules");
        } else {
            routine = &frmMain::PrintActivitySchedules;
            params.Insert(QStringLiteral("List"), id);
            title = QStringLiteral("Activity Schedules");
        }
    } else if (GridItemType == ItemType::Staff && radCamper[0]->isChecked()) {
        if (StaffConfidential()) {
            MessageBox(kIconStop,
                       QStringLiteral("Staff information is confidential, you cannot view or print staff schedules"),
                       QString(), QString(), QString(), QString(), 1);
            return false;
        }
        routine = &frmMain::PrintStaffSchedules;
        params.Insert(QStringLiteral("StaffList"), id);
        title = QStringLiteral("Staff Schedules");
    } else if (GridItemType == ItemType::Staff) {
        const int answer =
            MessageBox(kIconQuestion, QStringLiteral("Print individual or ") + Data::BunkWord + QLatin1Char('?'),
                       QString(), QStringLiteral("Individual"), Data::BunkWord, QStringLiteral("Cancel"), 2);
        title = QStringLiteral("Camper Schedules");
        if (answer == 1) {
            routine = &frmMain::PrintCamperSchedules;
            params.Insert(QStringLiteral("StaffList"), id);
        } else if (answer == 2) {
            const std::optional<qint64> camperBunk = People::PersonBunkID(GridRecordID);
            if (!camperBunk) return false;
            const qint64 bunk = *camperBunk;
            if (bunk <= 0) {
                MessageBox(kIconCaution, People::PersonName(GridRecordID) + QStringLiteral(" is not in a ") + Data::BunkWord,
                           QString(), QString(), QString(), QString(), 1);
                return false;
            }
            routine = &frmMain::PrintCamperBunkSchedules;
            params.Insert(QStringLiteral("BunkList"), QString::number(bunk));
        } else {
            return false;
        }
    } else {
        // Nothing printable is shown.
        return true;
    }
    params.SetCallback(Bound(this, routine));
    params.Insert(orvo::kDayBeginKey, Data::DayBegin);
    params.Insert(orvo::kDayEndKey, Data::DayEnd);
    return orvo::RunReport(title, orvo::kOrientationLandscape, false, params, true);
}

bool frmMain::PrintBunkSchedules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    return PrintList(g, params, QStringLiteral("BunkList"), ItemType::Bunk, false);
}

bool frmMain::PrintStaffSchedules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    return PrintList(g, params, QStringLiteral("StaffList"), ItemType::Staff, false);
}

bool frmMain::PrintCamperSchedules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    return PrintList(g, params, QStringLiteral("StaffList"), ItemType::Staff, true);
}

bool frmMain::PrintActivitySchedules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    return PrintList(g, params, QStringLiteral("List"), ItemType::ActActLoc, false);
}

bool frmMain::PrintCamperBunkSchedules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    QList<qint64> staffIds;
    if (!SchedulePrint::CampersOfBunks(IdList(params, QStringLiteral("BunkList")), staffIds)) return false;
    QStringList ids;
    for (const qint64 id : std::as_const(staffIds)) ids.push_back(QString::number(id));
    params.Insert(QStringLiteral("StaffList"), ids.join(QLatin1Char(',')));
    return PrintList(g, params, QStringLiteral("StaffList"), ItemType::Staff, true);
}

bool frmMain::PrintList(orvo::Graphics& g, orvo::ReportParams& params, const QString& key, qint64 itemType,
                        bool camper)
{
    const QList<qint64> ids = IdList(params, key);
    if (ids.isEmpty()) return true;
    const qint64 dayBegin = params.Value(orvo::kDayBeginKey, 0).toLongLong();
    const qint64 dayEnd = params.Value(orvo::kDayEndKey, 0).toLongLong();
    const bool showStaff = params.Value(QStringLiteral("ShowStaff"), true).toBool();

    // The window's grid is drawn again afterwards; what its drawing depends
    // on beyond the tables is kept.
    const qint64 shownType = GridItemType, shownId = GridRecordID;
    const std::vector<std::pair<qint64, qint64>> search = SearchCriteria;
    const qint64 top = Data::GridTop, rowHeight = Data::GridRowHeight;
    SearchCriteria.clear();

    PrintRun run{g};
    for (const qint64 id : ids) PrintSchedule(run, itemType, id, camper, dayBegin, dayEnd, showStaff);

    printing_ = nullptr;
    GridItemType = shownType;
    GridRecordID = shownId;
    SearchCriteria = search;
    Data::GridTop = top;
    Data::GridRowHeight = rowHeight;
    UpdateGrid();
    return true;
}

void frmMain::PrintSchedule(PrintRun& run, qint64 itemType, qint64 recordId, bool camper, qint64 dayBegin,
                            qint64 dayEnd, bool showStaff)
{
    const qint64 first = std::max<qint64>(0, dayBegin);
    const qint64 last = std::min(dayEnd, Data::MaxDay);
    if (last < first) return;

    QString name;
    if (itemType == ItemType::Bunk)
        name = Data::BunkWord + QLatin1Char(' ') + Events::GetBunkName(recordId);
    else if (itemType == ItemType::Staff)
        name = People::PersonName(recordId);
    else
        name = Events::GetActLocName(recordId, true);
    QString staff;
    if (itemType == ItemType::Bunk && showStaff) staff = People::BunkStaffNames(recordId).simplified();

    GridItemType = itemType;
    GridRecordID = recordId;
    orvo::Graphics& g = run.Out;
    // The grid is drawn where the output has a surface, listed cell by cell where it has none.
    const bool drawn = g.Painter() != nullptr;

    for (qint64 from = first; from <= last; from += kDaysPerPage) {
        const qint64 to = std::min(last, from + kDaysPerPage - 1);
        PrintFrame frame;
        frame.FirstDay = from;
        frame.Days = to - from + 1;
        frame.DayEnd = last;
        frame.Camper = camper;
        const QString dates = DayText(from) + QStringLiteral(" - ") + DayText(to);

        if (drawn) {
            if (run.Started) orvo::NewPage(g);
            run.Started = true;
            orvo::BoldFont(g, true);
            orvo::Print(g, name);
            orvo::BoldFont(g, false);
            orvo::NewLine(g);
            orvo::Print(g, dates);
            orvo::NewLine(g);
            if (!staff.isEmpty()) {
                orvo::Print(g, staff);
                orvo::NewLine(g);
            }

            // The grid fills the rest of the page at the size it has on the
            // screen, scaled to the page's width.
            QPainter& p = *g.Painter();
            const qreal top = orvo::CursorY + 4;
            const QRectF area(orvo::LeftMarginDots, orvo::TopMarginDots + top, orvo::PageWidth(g),
                              orvo::PageHeight(g) - top);
            const qreal natural =
                static_cast<qreal>(Data::GridMarginWidth + Data::GridColumnWidth * frame.Days + 2);
            const qreal scale = area.width() / natural;
            if (scale <= 0 || area.height() <= 0) continue;
            frame.Size = QSize(static_cast<int>(std::floor(natural)), static_cast<int>(std::floor(area.height() / scale)));
            p.save();
            p.setClipRect(area);
            p.translate(area.topLeft());
            p.scale(scale, scale);
            QFont gridFont = p.font();
            gridFont.setPixelSize(kGridTextSize);
            p.setFont(gridFont);
            printing_ = &frame;
            DrawGrid(p);
            printing_ = nullptr;
            p.restore();
            continue;
        }

        // No surface: the heading, then one row per filled cell.
        frame.Size = QSize(kTextGridWidth, kTextGridHeight);
        QPicture scratch;
        {
            QPainter p(&scratch);
            QFont gridFont = p.font();
            gridFont.setPixelSize(kGridTextSize);
            p.setFont(gridFont);
            printing_ = &frame;
            DrawGrid(p);
            printing_ = nullptr;
        }
        if (run.Started) orvo::NewLine(g);
        run.Started = true;
        // Each row one line or record: its fields at tab stops.
        const auto row = [&g](const QStringList& fields) {
            static constexpr qint64 kStops[] = {0, 12, 25, 50, 75};
            for (qsizetype i = 0; i < fields.size(); ++i) {
                if (i > 0) orvo::Tab(g, kStops[std::min<qsizetype>(i, 4)]);
                orvo::Print(g, fields[i]);
            }
            orvo::NewLine(g);
        };
        row({name, dates});
        if (!staff.isEmpty()) row({staff});
        const qint64 rows = static_cast<qint64>(GridRowToPerID.size());
        for (qint64 day = GridCol1Day; day <= GridLastColDay && day <= CEvents.LastDay(); ++day) {
            for (qint64 r = 0; r < rows && r <= CEvents.LastRow(); ++r) {
                const qint64 cell = CEvents.At(day, r);
                if (cell == 0) continue;
                QStringList fields{GetColumnHeading(day), Events::GetPeriodName(GridRowToPerID[size_t(r)])};
                if (cell < 0) {
                    fields.push_back(QStringLiteral("** ") + QString::number(-cell) + QStringLiteral(" **"));
                } else {
                    for (const QString& text : {EventText1.value(cell), EventText2.value(cell), EventText3.value(cell)})
                        if (!text.isEmpty()) fields.push_back(text);
                }
                row(fields);
            }
        }
    }
}
