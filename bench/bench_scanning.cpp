// Scanning a batch of sign-up sheets and permission codes into the "Scan
// Barcodes" window on a generated camp whose second week is left for the
// campers' sign-up, and on one twice its size, against the server named by
// BRELLWICK_DB_*: every elective sheet of the week's first day is scanned,
// its code, the stickers of the campers who chose it first (as many as it
// takes, each camper on one sheet; a sticker puts the camper on the
// activity's events of the week) and its end code; then ten campers' codes,
// each followed by the codes of two activities that need a qualification the
// camper lacks. A sticker the program refuses (the camper busy at one of the
// events) is timed like the others. Goal: each code within 100 ms (the middle
// of every code of its kind), and no more round trips on the camp twice the
// size. The camper tickets written and the qualifications can be saved
// (--save-results=folder) and compared with saved ones (--compare-results=folder).
//
//   bench_scanning [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--no-double]
//                  [--save-results=folder] [--compare-results=folder]

#include "BenchSupport.h"

#include "data/Data.h"
#include "data/SQL.h"
#include "ui/requests/frmScan.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTextStream>

#include <vector>

namespace {

using BenchSupport::Goal;

constexpr qint64 kSignupWeek = 1;  // counted from 0: the camp's second week

struct Sheet {
    qint64 EventID = 0;
    QStringList Stickers;  // "C" and each camper's barcode
};

// The sheets of the sign-up week's first day, with the first choices of
// campers not on another sheet, as many as the event takes.
std::vector<Sheet> Sheets()
{
    std::vector<Sheet> sheets;
    QSet<qint64> taken;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT event.EventID, event.MaxCampers, staff.StaffID, staff.Barcode FROM event "
                                        "INNER JOIN request ON request.EventID=event.EventID AND request.Choice=1 "
                                        "INNER JOIN staff ON staff.StaffID=request.CamperStaffID WHERE "
                                        "event.DayOfCamp=? AND event.GroupID<>0 AND staff.Barcode<>0 ORDER BY "
                                        "event.EventID, request.RequestID"),
                         {7 * kSignupWeek}))
        return sheets;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 event = rows.Column(QStringLiteral("EventID")).IntegerValue();
        if (sheets.empty() || sheets.back().EventID != event) sheets.push_back({event, {}});
        const qint64 camper = rows.Column(QStringLiteral("StaffID")).IntegerValue();
        if (taken.contains(camper) ||
            sheets.back().Stickers.size() >= rows.Column(QStringLiteral("MaxCampers")).IntegerValue())
            continue;
        taken.insert(camper);
        sheets.back().Stickers << QStringLiteral("C%1").arg(rows.Column(QStringLiteral("Barcode")).IntegerValue());
    }
    return sheets;
}

// Ten campers, each with two activities that need a qualification the camper lacks.
std::vector<std::pair<QString, QStringList>> PermissionCodes()
{
    std::vector<std::pair<QString, QStringList>> codes;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT staff.Barcode, act.ActID FROM staff CROSS JOIN act WHERE "
                                              "staff.StaffType>=10 AND staff.Barcode<>0 AND act.PermissionRequired<>0 "
                                              "AND NOT EXISTS (SELECT 1 FROM skill WHERE skill.StaffID=staff.StaffID "
                                              "AND skill.ActID=act.ActID AND skill.Permission<>0) ORDER BY "
                                              "staff.StaffID, act.ActID")))
        return codes;
    for (; !rows.AfterLastRow() && codes.size() <= 10; rows.MoveNext()) {
        const QString camper = QStringLiteral("C%1").arg(rows.Column(QStringLiteral("Barcode")).IntegerValue());
        if (codes.empty() || codes.back().first != camper) codes.push_back({camper, {}});
        if (codes.back().second.size() < 2)
            codes.back().second << QStringLiteral("P%1").arg(rows.Column(QStringLiteral("ActID")).IntegerValue());
    }
    if (codes.size() > 10) codes.pop_back();
    return codes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchSupport::QuietenOffscreen();
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const BenchSupport::StepOptions options(args);
    BenchSupport::CampTable table(out);
    bool same = true;

    const auto body = [&](int camp) {
        // The sign-up week is the active range: a sticker reaches the week's events.
        Data::DayBegin = 7 * kSignupWeek;
        Data::DayEnd = std::min<qint64>(7 * kSignupWeek + 6, Data::MaxDay);
        const std::vector<Sheet> sheets = Sheets();
        const std::vector<std::pair<QString, QStringList>> permissions = PermissionCodes();
        if (sheets.empty() || permissions.empty()) {
            out << "The camp has no sign-up sheets or qualifications to scan." << Qt::endl;
            return false;
        }
        QPointer<frmScan> window = frmScan::Instance();
        window->show();
        QCoreApplication::processEvents();
        // One code as the scanner types it: the text, then Return. A code
        // whose label does not begin as expected fails its step; without an
        // expected beginning any label will do. True when it began so.
        const auto scan = [&](BenchSupport::StepRuns& runs, const QString& code, const char* expected,
                              bool required = true) {
            window->txtBarcode->setText(code);
            runs.Begin();
            window->txtBarcode_KeyDown();
            const QString label = window->lblInfo->text();
            const bool met = label.startsWith(QLatin1String(expected));
            runs.End(met || !required
                         ? QString()
                         : QStringLiteral("%1 gave \"%2\"").arg(code, label.section(QLatin1Char('\n'), 0, 0)));
            return met;
        };
        const qint64 lastTicket = BenchSupport::FirstValue(QStringLiteral("SELECT COALESCE(MAX(CtktID), 0) FROM ctkt"));
        BenchSupport::StepRuns opened, stickers, ended, campers, granted;
        qint64 codes = 0, added = 0, refused = 0;
        QElapsedTimer batch;
        batch.start();
        for (const Sheet& sheet : sheets) {
            scan(opened, QStringLiteral("U%1").arg(sheet.EventID), "Signup Sheet ");
            // The program may refuse a sticker (a camper busy at one of the
            // group's times): that is a scan like any other.
            for (const QString& sticker : sheet.Stickers)
                ++(scan(stickers, sticker, "Added Camper ", false) ? added : refused);
            scan(ended, QStringLiteral("U"), "Signup Sheet complete");
            codes += sheet.Stickers.size() + 2;
        }
        for (const auto& [camper, acts] : permissions) {
            scan(campers, camper, "");
            for (const QString& act : acts) scan(granted, act, "Added Permission for ");
            window->txtBarcode->setText(QStringLiteral("Q"));
            window->txtBarcode_KeyDown();
            codes += acts.size() + 2;
        }
        out << "A batch of " << sheets.size() << " sign-up sheets and " << permissions.size()
            << " campers' permission codes: " << codes << " codes in " << batch.elapsed() << " ms; " << added
            << " stickers added, " << refused << " refused" << Qt::endl;
        window->close();
        delete window.data();
        table.Note(camp, QStringLiteral("scan a sign-up sheet's code"), Goal::Interactive, opened.Figures());
        table.Note(camp, QStringLiteral("scan a camper's sticker on the sheet"), Goal::Interactive, stickers.Figures());
        table.Note(camp, QStringLiteral("scan the sheet's end code"), Goal::Interactive, ended.Figures());
        table.Note(camp, QStringLiteral("scan a camper's code for permissions"), Goal::Interactive, campers.Figures());
        table.Note(camp, QStringLiteral("scan an activity's permission code"), Goal::Interactive, granted.Figures());
        same = options.Keep(
                   out, camp, QStringLiteral("tickets.txt"),
                   BenchSupport::RowsText(QStringLiteral("SELECT EventID, CamperStaffID, Hidden, Choice, AutoSched FROM "
                                                         "ctkt WHERE CtktID>? ORDER BY CtktID"),
                                          {lastTicket})) &&
               options.Keep(
                   out, camp, QStringLiteral("qualifications.txt"),
                   BenchSupport::RowsText(QStringLiteral("SELECT StaffID, ActID, Level, Interest, Permission FROM skill "
                                                         "WHERE Permission<>0 ORDER BY StaffID, ActID"))) &&
               same;
        return true;
    };
    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_scanning"), body,
                                                  [](CampGen::CampSpec& spec) { spec.SignupWeek = kSignupWeek; });
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
