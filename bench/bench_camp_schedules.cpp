// The schedules for the whole camp on a generated camp, against the server
// named by BRELLWICK_DB_*: Camper Schedules of every camper for week 1, Bunk
// Schedules of every bunk for the season, camper schedules by bunk for week
// 1, Staff Schedules of every staff member for week 1 and the Activity
// Schedules of every activity-location for week 1, each to a PDF file.
// Prints each printout's time, round trips and pages, and the time the work
// around its statements took (its drawing); goals: each under 1.5 s and never
// more than twice its drawing, and the round trips the same on a camp twice
// the size. Each printout's text output can be saved (--save-text=folder) and
// compared with a saved one (--compare-text=folder), so that a change to how
// the printouts read their data is shown to print the same pages; so can the
// PDF files (--save-pdf, --compare-pdf), page by page as they are drawn, so
// that a change to the drawing is shown to draw the same pages.
//
//   bench_camp_schedules [--scale=1.0] [--seed=1] [--weeks=8] [--keep]
//                        [--save-text=folder] [--compare-text=folder] [--save-pdf=folder]
//                        [--compare-pdf=folder] [--no-double]
//                        [--only=campers|bunks|bybunk|staff|actlocs]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Data.h"
#include "data/SQL.h"
#include "orvo/Orvo.h"
#include "reports/launchers/Routines.h"
#include "reports/launchers/Statements.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

namespace {

constexpr qint64 kGoalMs = 1500;

struct Printout {
    QString Label, Name, File;
    orvo::ReportParams Params;
};

QString IdText(const QString& sql) { return BenchSupport::Ids(sql).join(QLatin1Char(',')); }

// The printouts of the table, on the camp now open.
std::vector<Printout> CampPrintouts()
{
    const qint64 weekEnd = std::min<qint64>(6, Data::MaxDay);
    const auto days = [](orvo::ReportParams& params, qint64 first, qint64 last) {
        params.Insert(orvo::kDayBeginKey, first);
        params.Insert(orvo::kDayEndKey, last);
    };
    std::vector<Printout> list;
    {
        Printout p{QStringLiteral("Camper Schedules, every camper, week 1"), QStringLiteral("PrintCamperSchedules"),
                   QStringLiteral("campers"), {}};
        p.Params.Insert(QStringLiteral("StaffList"),
                        IdText(QStringLiteral("SELECT StaffID FROM staff WHERE StaffType>=10 AND Active<>0 ORDER BY "
                                              "Lastname, Firstname, StaffID")));
        days(p.Params, 0, weekEnd);
        list.push_back(p);
    }
    {
        Printout p{QStringLiteral("Bunk Schedules, every bunk, season"), QStringLiteral("PrintBunkSchedules"),
                   QStringLiteral("bunks"), {}};
        p.Params.Insert(QStringLiteral("BunkList"), IdText(QStringLiteral("SELECT BunkID FROM bunk ORDER BY DisplayOrder, BunkID")));
        p.Params.Insert(QStringLiteral("ShowStaff"), true);
        days(p.Params, 0, Data::MaxDay);
        list.push_back(p);
    }
    {
        Printout p{QStringLiteral("Camper schedules by bunk, every bunk, week 1"),
                   QStringLiteral("PrintCamperScheduleFromSQL"), QStringLiteral("bybunk"), {}};
        QList<qint64> bunks;
        for (const QString& id : BenchSupport::Ids(QStringLiteral("SELECT BunkID FROM bunk ORDER BY DisplayOrder, BunkID")))
            bunks << id.toLongLong();
        // Two campers of one name in one bunk come in the order of their keys,
        // so that two runs print the same pages.
        Reports::BoundStatement statement = Reports::CamperSchedulesByBunk(bunks, 0, weekEnd);
        statement.Sql += QStringLiteral(", staff.StaffID");
        Reports::StoreStatement(p.Params, statement);
        days(p.Params, 0, weekEnd);
        list.push_back(p);
    }
    {
        Printout p{QStringLiteral("Staff Schedules, every staff member, week 1"), QStringLiteral("PrintStaffSchedules"),
                   QStringLiteral("staff"), {}};
        p.Params.Insert(QStringLiteral("StaffList"),
                        IdText(QStringLiteral("SELECT StaffID FROM staff WHERE StaffType<10 AND Active<>0 ORDER BY "
                                              "Lastname, Firstname, StaffID")));
        days(p.Params, 0, weekEnd);
        list.push_back(p);
    }
    {
        Printout p{QStringLiteral("Activity Schedules, every activity-location, week 1"),
                   QStringLiteral("PrintActivitySchedules"), QStringLiteral("actlocs"), {}};
        p.Params.Insert(QStringLiteral("List"), IdText(QStringLiteral("SELECT ActLocID FROM actloc ORDER BY ActLocID")));
        p.Params.Insert(QStringLiteral("ShowStaff"), true);
        days(p.Params, 0, weekEnd);
        list.push_back(p);
    }
    return list;
}

// The pages of a PDF file written by the report engine (Qt's writer), one
// text each: the page's drawing with every glyph read through its font's
// ToUnicode map, since a font subset numbers its glyphs in the order of their
// first use, which a footer's time can change. Empty when the file does not
// read so.
QStringList PdfPageDrawings(const QByteArray& pdf)
{
    const auto objectAt = [&pdf](qint64 number) {
        const QByteArray head = '\n' + QByteArray::number(number) + " 0 obj\n";
        const qsizetype at = pdf.indexOf(head);
        return at < 0 ? at : at + head.size();
    };
    // A font's glyphs by their numbers in its subset.
    const auto glyphNames = [&](qint64 font) {
        QHash<int, QString> names;
        const qsizetype at = objectAt(font);
        if (at < 0) return names;
        static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode (\\d+) 0 R"));
        const QRegularExpressionMatch map = toUnicode.match(QString::fromLatin1(pdf.mid(at, 400)));
        if (!map.hasMatch()) return names;
        const qsizetype cmap = objectAt(map.captured(1).toLongLong());
        const qsizetype end = cmap < 0 ? -1 : pdf.indexOf("endcmap", cmap);
        if (end < 0) return names;
        static const QRegularExpression range(
            QStringLiteral("<([0-9A-F]+)> <([0-9A-F]+)> (\\[[^\\]]*\\]|<[0-9A-F]+>)"));
        static const QRegularExpression code(QStringLiteral("<([0-9A-F]+)>"));
        for (const QRegularExpressionMatch& m : range.globalMatch(QString::fromLatin1(pdf.mid(cmap, end - cmap)))) {
            const int first = m.captured(1).toInt(nullptr, 16), last = m.captured(2).toInt(nullptr, 16);
            const QString to = m.captured(3);
            if (to.startsWith(QLatin1Char('['))) {
                int glyph = first;
                for (const QRegularExpressionMatch& c : code.globalMatch(to))
                    names.insert(glyph++, QString::number(c.captured(1).toInt(nullptr, 16), 16).toUpper());
            } else {
                const int base = to.mid(1, to.size() - 2).toInt(nullptr, 16);
                for (int glyph = first; glyph <= last; ++glyph)
                    names.insert(glyph, QString::number(base + glyph - first, 16).toUpper());
            }
        }
        return names;
    };
    QHash<qint64, QHash<int, QString>> fonts;
    QStringList pages;
    const QByteArray start = "/Filter /FlateDecode\n>>\nstream\n";
    for (qsizetype at = pdf.indexOf(start); at >= 0; at = pdf.indexOf(start, at)) {
        at += start.size();
        const qsizetype end = pdf.indexOf("\nendstream", at);
        if (end < 0) return {};
        // qUncompress takes the zlib stream after a size to start from.
        const QString stream =
            QString::fromLatin1(qUncompress(QByteArray::fromHex("00100000") + pdf.mid(at, end - at)));
        if (stream.isEmpty()) return {};
        if (!stream.contains(QLatin1String("BT\n")) && !stream.contains(QLatin1String(" m\n"))) continue;  // no page
        qint64 font = 0;
        QStringList lines;
        for (QString line : stream.split(QLatin1Char('\n'))) {
            // "/F7 12 Tf ..." picks font object 7; "x y Td <0001> Tj" draws glyph 1 of it.
            if (line.startsWith(QLatin1String("/F"))) {
                font = line.mid(2, line.indexOf(QLatin1Char(' ')) - 2).toLongLong();
                if (!fonts.contains(font)) fonts.insert(font, glyphNames(font));
            }
            const qsizetype n = line.size();
            if (n >= 9 && line.endsWith(QLatin1String("> Tj")) && line.at(n - 9) == QLatin1Char('<'))
                line = line.left(n - 9) + QStringLiteral("U+") +
                       fonts.value(font).value(line.mid(n - 8, 4).toInt(nullptr, 16), QStringLiteral("?")) +
                       QStringLiteral(" Tj");
            lines << line;
        }
        pages << lines.join(QLatin1Char('\n'));
    }
    return pages;
}

// A page's drawing with the digits of its last text block masked (the time
// in the footer of a grid's last page).
QString WithoutFooterTime(const QString& page)
{
    static const QRegularExpression digit(QStringLiteral("U\\+3[0-9] "));
    const qsizetype begin = page.lastIndexOf(QLatin1String("BT\n"));
    const qsizetype end = begin < 0 ? -1 : page.indexOf(QLatin1String("ET\n"), begin);
    if (end < 0) return page;
    return page.left(begin) + page.mid(begin, end - begin).replace(digit, QStringLiteral("U+3_ ")) + page.mid(end);
}

// How the pages of two PDF files of a printout compare: empty when each page
// draws the same, but for the time in a footer.
QString PdfDifference(const QByteArray& before, const QByteArray& after)
{
    const QStringList a = PdfPageDrawings(before), b = PdfPageDrawings(after);
    if (a.isEmpty() || b.isEmpty()) return QStringLiteral("a file does not read as the engine's PDF");
    if (a.size() != b.size()) return QStringLiteral("%1 pages, before %2").arg(b.size()).arg(a.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        const QStringList x = WithoutFooterTime(a[i]).split(QLatin1Char('\n'));
        const QStringList y = WithoutFooterTime(b[i]).split(QLatin1Char('\n'));
        for (qsizetype k = 0; k < std::max(x.size(), y.size()); ++k)
            if (x.value(k) != y.value(k))
                return QStringLiteral("page %1 draws differently, at line %2: \"%3\", before \"%4\"")
                    .arg(i + 1)
                    .arg(k + 1)
                    .arg(y.value(k), x.value(k));
    }
    return QString();
}

struct Figures {
    BenchSupport::RoutineRun Pdf;
    qint64 DrawMs = 0;  // the run less the time inside the SQL helpers
    QByteArray Text;
};

Figures RunPrintout(BenchSupport::FileOutput& output, const QString& folder, const Printout& p)
{
    const QString pdf = QDir(folder).filePath(p.File + QStringLiteral(".pdf"));
    BenchSupport::RunRoutine(output, pdf, p.Name, p.Params, orvo::kPDFFile, orvo::kOrientationLandscape);  // warm
    Figures figures;
    const quint64 waited = Data::SQLWaitNanoseconds();
    figures.Pdf = BenchSupport::RunRoutine(output, pdf, p.Name, p.Params, orvo::kPDFFile, orvo::kOrientationLandscape);
    figures.DrawMs = figures.Pdf.Ms - qint64((Data::SQLWaitNanoseconds() - waited) / 1000000);
    const BenchSupport::RoutineRun text =
        BenchSupport::RunRoutine(output, QDir(folder).filePath(p.File + QStringLiteral(".txt")), p.Name, p.Params,
                                 orvo::kTextFile, orvo::kOrientationLandscape);
    figures.Text = text.Error.isEmpty() ? BenchSupport::WithoutTimes(text.Written) : QByteArray();
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const QString database = QStringLiteral("bw_bench_camp_schedules");
    bool keep = false;
    if (const int failed = BenchSupport::StartOnGeneratedCamp(args, database, keep)) return failed;
    CampGen::CampSpec spec;
    BenchSupport::CampSpecFromArguments(args, spec);
    const QString saveTo = BenchSupport::Option(args, QStringLiteral("save-text"), QString());
    const QString compareWith = BenchSupport::Option(args, QStringLiteral("compare-text"), QString());
    const QString savePdfTo = BenchSupport::Option(args, QStringLiteral("save-pdf"), QString());
    const QString comparePdfWith = BenchSupport::Option(args, QStringLiteral("compare-pdf"), QString());

    BenchSupport::UseReportOptions();
    QTemporaryDir dir;
    auto output = std::make_shared<BenchSupport::FileOutput>();
    orvo::InstallOutputDialogs(output);
    bool failed = false;

    out << "Camp: " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffType>=10"))
        << " campers, " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffType<10"))
        << " staff, " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM bunk")) << " bunks, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event")) << " events" << Qt::endl;
    const QString only = BenchSupport::Option(args, QStringLiteral("only"), QString());
    std::vector<Printout> printouts = CampPrintouts();
    if (!only.isEmpty())
        std::erase_if(printouts, [&only](const Printout& p) { return p.File != only; });
    std::vector<quint64> trips;
    for (const Printout& p : printouts) {
        const Figures f = RunPrintout(*output, dir.path(), p);
        out << p.Label << ": ";
        if (!f.Pdf.Error.isEmpty()) {
            failed = true;
            out << "FAILED (" << f.Pdf.Error << ")" << Qt::endl;
            trips.push_back(0);
            continue;
        }
        trips.push_back(f.Pdf.Trips);
        out << BenchSupport::Seconds(f.Pdf.Ms) << ", " << f.Pdf.Trips << " round trips, "
            << BenchSupport::PdfPages(f.Pdf.Written) << " pages, drawing " << BenchSupport::Seconds(f.DrawMs)
            << Qt::endl;
        BenchSupport::CheckGoal(out, f.Pdf.Ms <= kGoalMs,
                                p.Label + QStringLiteral(" took ") + BenchSupport::Seconds(f.Pdf.Ms) +
                                    QStringLiteral(" (goal: at most ") + BenchSupport::Seconds(kGoalMs) +
                                    QLatin1Char(')'));
        BenchSupport::CheckGoal(out, f.Pdf.Ms <= 2 * std::max<qint64>(f.DrawMs, 1),
                                p.Label + QStringLiteral(" took ") + BenchSupport::Seconds(f.Pdf.Ms) +
                                    QStringLiteral(", its drawing ") + BenchSupport::Seconds(f.DrawMs) +
                                    QStringLiteral(" (goal: at most twice its drawing)"));
        if (!BenchSupport::SaveOrCompareText(out, saveTo, compareWith, p.File + QStringLiteral(".txt"), f.Text))
            failed = true;
        if (!savePdfTo.isEmpty()) {
            QDir().mkpath(savePdfTo);
            QFile file(QDir(savePdfTo).filePath(p.File + QStringLiteral(".pdf")));
            if (!file.open(QIODevice::WriteOnly) || file.write(f.Pdf.Written) != f.Pdf.Written.size()) {
                out << "  could not save the PDF file to " << file.fileName() << Qt::endl;
                failed = true;
            }
        }
        if (!comparePdfWith.isEmpty()) {
            QFile file(QDir(comparePdfWith).filePath(p.File + QStringLiteral(".pdf")));
            const QString difference = file.open(QIODevice::ReadOnly) ? PdfDifference(file.readAll(), f.Pdf.Written)
                                                                      : QStringLiteral("cannot be read");
            out << "  PDF pages " << (difference.isEmpty() ? QStringLiteral("the same as") : QStringLiteral("DIFFER FROM"))
                << " " << file.fileName() << (difference.isEmpty() ? QString() : QStringLiteral(": ") + difference)
                << Qt::endl;
            failed = failed || !difference.isEmpty();
        }
    }
    orvo::InstallOutputDialogs(nullptr);
    if (!keep) BenchSupport::DropDatabase(database);

    if (!args.contains(QStringLiteral("--no-double"))) {
        const QString bigger = BenchSupport::MakeCampTwiceTheSize(database, spec);
        if (bigger.isEmpty()) return 1;
        BenchSupport::UseReportOptions();
        orvo::InstallOutputDialogs(output);
        out << "The camp twice the size: "
            << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffType>=10")) << " campers, "
            << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM bunk")) << " bunks" << Qt::endl;
        std::vector<Printout> again = CampPrintouts();
        if (!only.isEmpty())
            std::erase_if(again, [&only](const Printout& p) { return p.File != only; });
        for (size_t i = 0; i < again.size(); ++i) {
            const Figures f = RunPrintout(*output, dir.path(), again[i]);
            out << again[i].Label << ": " << BenchSupport::Seconds(f.Pdf.Ms) << ", " << f.Pdf.Trips
                << " round trips (the camp: " << trips[i] << ")" << Qt::endl;
            BenchSupport::CheckGoal(out, f.Pdf.Trips <= trips[i],
                                    again[i].Label + QStringLiteral(": %1 round trips on the camp twice the size, %2 "
                                                                    "on the camp (goal: no more)")
                                                         .arg(f.Pdf.Trips)
                                                         .arg(trips[i]));
        }
        orvo::InstallOutputDialogs(nullptr);
        if (!keep) BenchSupport::DropDatabase(bigger);
    }
    return failed ? 1 : 0;
}
