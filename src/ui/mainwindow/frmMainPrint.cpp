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
#include "reports/PageOutput.h"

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

using Routine = void (frmMain::*)(orvo::Graphics&, const QVariantHash&);

// A routine of the window as a report callback; nothing once the window is gone.
orvo::ReportCallback Bound(frmMain* window, Routine routine)
{
    return [window = QPointer<frmMain>(window), routine](orvo::Graphics& g, const QVariantHash& params) {
        if (window) (window->*routine)(g, params);
    };
}

QList<qint64> IdList(const QVariantHash& params, const QString& key)
{
    QList<qint64> ids;
    for (const QString& part : params.value(key).toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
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

void frmMain::SetDatabaseCheck(std::function<void(orvo::Graphics& g, const QVariantHash& params)> check)
{
    DatabaseCheck() = std::move(check);
}

bool frmMain::RunDatabaseCheck(bool repair)
{
    const orvo::ReportCallback check = DatabaseCheck();
    if (!check) return Open(repair ? WindowId::RepairDatabase : WindowId::CheckDatabase);
    QVariantHash params;
    params.insert(QStringLiteral("Callback"), QVariant::fromValue(check));
    params.insert(QStringLiteral("Repair"), repair);
    orvo::Graphics* g = nullptr;
    const bool opened =
        orvo::OpenOutput(g, QStringLiteral("Database Errors"), orvo::kOrientationPortrait, false, params, false);
    ShowOutputKind();
    // A cancelled dialog runs no check (and repairs nothing).
    if (!opened || !g) return false;
    check(*g, params);
    return orvo::CloseOutput();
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
    QVariantHash params;
    QString title;
    Routine routine = nullptr;
    const QString id = QString::number(GridRecordID);

    if (GridItemType == ItemType::Bunk || GridItemType == ItemType::ActActLoc) {
        const bool confidential = StaffConfidential();
        if (confidential)
            MessageBox(kIconCaution, QStringLiteral("Staff information is confidential and will not be included"),
                       QString(), QString(), QString(), QString(), 1);
        params.insert(QStringLiteral("ShowStaff"), !confidential);
        if (GridItemType == ItemType::Bunk) {
            routine = &frmMain::PrintBunkSchedules;
            params.insert(QStringLiteral("BunkList"), id);
            title = Data::BunkWord + QStringLiteral(" Schedules");
        } else {
            routine = &frmMain::PrintActivitySchedules;
            params.insert(QStringLiteral("List"), id);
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
        params.insert(QStringLiteral("StaffList"), id);
        title = QStringLiteral("Staff Schedules");
    } else if (GridItemType == ItemType::Staff) {
        const int answer =
            MessageBox(kIconQuestion, QStringLiteral("Print individual or ") + Data::BunkWord + QLatin1Char('?'),
                       QString(), QStringLiteral("Individual"), Data::BunkWord, QStringLiteral("Cancel"), 2);
        title = QStringLiteral("Camper Schedules");
        if (answer == 1) {
            routine = &frmMain::PrintCamperSchedules;
            params.insert(QStringLiteral("StaffList"), id);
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
            params.insert(QStringLiteral("BunkList"), QString::number(bunk));
        } else {
            return false;
        }
    } else {
        // Nothing printable is shown.
        return true;
    }
    params.insert(QStringLiteral("Callback"), QVariant::fromValue(Bound(this, routine)));
    params.insert(QStringLiteral("DayBegin"), Data::DayBegin);
    params.insert(QStringLiteral("DayEnd"), Data::DayEnd);

    orvo::Graphics* g = nullptr;
    const bool opened = orvo::OpenOutput(g, title, orvo::kOrientationLandscape, false, params, true);
    // A redirection to the screen shows on the toolbar.
    ShowOutputKind();
    if (!opened || !g) return false;
    (this->*routine)(*g, params);
    return orvo::CloseOutput();
}

void frmMain::PrintBunkSchedules(orvo::Graphics& g, const QVariantHash& params)
{
    PrintList(g, params, QStringLiteral("BunkList"), ItemType::Bunk, false);
}

void frmMain::PrintStaffSchedules(orvo::Graphics& g, const QVariantHash& params)
{
    PrintList(g, params, QStringLiteral("StaffList"), ItemType::Staff, false);
}

void frmMain::PrintCamperSchedules(orvo::Graphics& g, const QVariantHash& params)
{
    PrintList(g, params, QStringLiteral("StaffList"), ItemType::Staff, true);
}

void frmMain::PrintActivitySchedules(orvo::Graphics& g, const QVariantHash& params)
{
    PrintList(g, params, QStringLiteral("List"), ItemType::ActActLoc, false);
}

void frmMain::PrintCamperBunkSchedules(orvo::Graphics& g, const QVariantHash& params)
{
    QVariantHash campers = params;
    QList<qint64> staffIds;
    if (!SchedulePrint::CampersOfBunks(IdList(params, QStringLiteral("BunkList")), staffIds)) return;
    QStringList ids;
    for (const qint64 id : std::as_const(staffIds)) ids.push_back(QString::number(id));
    campers.insert(QStringLiteral("StaffList"), ids.join(QLatin1Char(',')));
    PrintList(g, campers, QStringLiteral("StaffList"), ItemType::Staff, true);
}

void frmMain::PrintList(orvo::Graphics& g, const QVariantHash& params, const QString& key, qint64 itemType,
                        bool camper)
{
    const QList<qint64> ids = IdList(params, key);
    if (ids.isEmpty()) return;
    const qint64 dayBegin = params.value(QStringLiteral("DayBegin")).toLongLong();
    const qint64 dayEnd = params.value(QStringLiteral("DayEnd")).toLongLong();
    const bool showStaff = params.value(QStringLiteral("ShowStaff"), true).toBool();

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
    auto* pages = dynamic_cast<orvo::PageGraphics*>(&run.Out);
    const bool csv = orvo::OpenOutputKind() == orvo::kPrintToCSV;

    for (qint64 from = first; from <= last; from += kDaysPerPage) {
        const qint64 to = std::min(last, from + kDaysPerPage - 1);
        PrintFrame frame;
        frame.FirstDay = from;
        frame.Days = to - from + 1;
        frame.DayEnd = last;
        frame.Camper = camper;
        const QString dates = DayText(from) + QStringLiteral(" - ") + DayText(to);

        if (pages) {
            if (run.Started) pages->NewPage();
            run.Started = true;
            QPainter& p = pages->Painter();
            QFont font = p.font();
            font.setBold(true);
            p.setFont(font);
            pages->Write(name + QLatin1Char('\n'));
            font.setBold(false);
            p.setFont(font);
            pages->Write(dates + QLatin1Char('\n'));
            if (!staff.isEmpty()) pages->Write(staff + QLatin1Char('\n'));

            // The grid fills the rest of the page at the size it has on the
            // screen, scaled to the page's width.
            const QRectF area(0, pages->TextTop() + 4, pages->PageSize().width(),
                              pages->PageSize().height() - pages->TextTop() - 4);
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

        // A text output: the heading, then one line per filled cell.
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
        if (run.Started) orvo::NewLine(run.Out, 1);
        run.Started = true;
        const auto line = [&](const QStringList& fields) {
            QStringList out;
            for (const QString& field : fields) out.push_back(csv ? orvo::CsvField(field) : field);
            orvo::Print(run.Out, out.join(csv ? QStringLiteral(",") : QStringLiteral("\t")), 0, false);
            orvo::NewLine(run.Out, 1);
        };
        line({name, dates});
        if (!staff.isEmpty()) line({staff});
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
                line(fields);
            }
        }
    }
}
