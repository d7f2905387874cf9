/*
 * Shared support for benchmark programs: it builds databases filled with a generated camp, runs
 * steps and reports against them, and weighs time and round trips against goals. A usual run goes
 * through RunOnBothCamps, which makes a camp, logs in, hands over to the caller's body, logs out
 * and drops the database, then repeats this at twice the scale. Inside the body, TimeStep gathers
 * figures through StepRuns, and CampTable sets both camps side by side. Results can be saved in
 * one run and compared in a later one, with time stamps masked. The connection in Data::DB is
 * shared, so a database has to be made before anything is measured.
 */
#include "BenchSupport.h"

#include "app/ModuleState.h"
#include "data/App.h"
#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/Cipher.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/SQL.h"
#include "model/People.h"
#include "orvo/Orvo.h"
#include "reports/launchers/Routines.h"
#include "schema/BackupRestore.h"
#include "session/Globals.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// The pages of a PDF file written by the report engine (Qt's writer), one
// text each: the page's drawing with every glyph read through its font's
// ToUnicode map, since a font subset numbers its glyphs in the order of their
// first use, which a footer's time can change. Empty when the file does not
// read so.
QStringList PdfPageDrawings(const QByteArray& pdf)
{
    // Gives the position just after an object's "N 0 obj" line, or -1 when there is none. The
    // newline in front of the number keeps a search for object 2 from stopping at object 12.
    const auto objectAt = [&pdf](qint64 number) {
        const QByteArray head = '\n' + QByteArray::number(number) + " 0 obj\n";
        const qsizetype at = pdf.indexOf(head);
        return at < 0 ? at : at + head.size();
    };
    // A font's glyphs by their numbers in its subset.
    const auto glyphNames = [&](qint64 font) {
        // An empty map comes back when a link of the chain from font to map is missing; the glyphs
        // of that font then read as "U+?".
        QHash<int, QString> names;
        const qsizetype at = objectAt(font);
        if (at < 0) return names;
        // The reference is looked for in the first 400 bytes after the object's head, so the
        // search is held near the font's own dictionary.
        static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode (\\d+) 0 R"));
        const QRegularExpressionMatch map = toUnicode.match(QString::fromLatin1(pdf.mid(at, 400)));
        if (!map.hasMatch()) return names;
        const qsizetype cmap = objectAt(map.captured(1).toLongLong());
        const qsizetype end = cmap < 0 ? -1 : pdf.indexOf("endcmap", cmap);
        if (end < 0) return names;
        // Matches both forms of a range in the map: first glyph, last glyph, then either a
        // bracketed list with one code for each glyph or a single code for the first glyph.
        static const QRegularExpression range(
            QStringLiteral("<([0-9A-F]+)> <([0-9A-F]+)> (\\[[^\\]]*\\]|<[0-9A-F]+>)"));
        static const QRegularExpression code(QStringLiteral("<([0-9A-F]+)>"));
        for (const QRegularExpressionMatch& m : range.globalMatch(QString::fromLatin1(pdf.mid(cmap, end - cmap)))) {
            const int first = m.captured(1).toInt(nullptr, 16), last = m.captured(2).toInt(nullptr, 16);
            const QString to = m.captured(3);
            // List form: the codes go to consecutive glyphs from first on. "<0001> <0002> [<0048>
            // <0065>]" gives glyph 1 the name "48" and glyph 2 the name "65", in upper-case hex
            // without leading zeros.
            if (to.startsWith(QLatin1Char('['))) {
                int glyph = first;
                for (const QRegularExpressionMatch& c : code.globalMatch(to))
                    names.insert(glyph++, QString::number(c.captured(1).toInt(nullptr, 16), 16).toUpper());
            } else {
                // Single-code form: the code rises with the glyph. "<0003> <0005> <0041>" names
                // glyph 3 "41", glyph 4 "42" and glyph 5 "43".
                const int base = to.mid(1, to.size() - 2).toInt(nullptr, 16);
                for (int glyph = first; glyph <= last; ++glyph)
                    names.insert(glyph, QString::number(base + glyph - first, 16).toUpper());
            }
        }
        return names;
    };
    // Keyed by object number and kept for the whole file, so a font used on many pages has its map
    // read once.
    QHash<qint64, QHash<int, QString>> fonts;
    QStringList pages;
    // The exact end of a compressed stream's dictionary as looked for here; a stream whose
    // dictionary ends otherwise is passed over.
    const QByteArray start = "/Filter /FlateDecode\n>>\nstream\n";
    for (qsizetype at = pdf.indexOf(start); at >= 0; at = pdf.indexOf(start, at)) {
        at += start.size();
        const qsizetype end = pdf.indexOf("\nendstream", at);
        // One stream that is cut off or does not inflate fails the whole file. A partial list
        // could pass for a shorter document, while an empty one is reported by PdfDifference as
        // unreadable.
        if (end < 0) return {};
        // qUncompress takes the zlib stream after a size to start from.
        const QString stream =
            QString::fromLatin1(qUncompress(QByteArray::fromHex("00100000") + pdf.mid(at, end - at)));
        if (stream.isEmpty()) return {};
        // A page with neither a text block nor a path is left out as well, so the length of the
        // list can be less than the file's page count.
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
            // The tail "<0001> Tj" is nine characters long: the bracket stands at n - 9 and the
            // four hex digits start at n - 8. With glyph 1 named "48", "10 20 Td <0001> Tj"
            // becomes "10 20 Td U+48 Tj".
            if (n >= 9 && line.endsWith(QLatin1String("> Tj")) && line.at(n - 9) == QLatin1Char('<'))
                line = line.left(n - 9) + QStringLiteral("U+") +
                       fonts.value(font).value(line.mid(n - 8, 4).toInt(nullptr, 16), QStringLiteral("?")) +
                       QStringLiteral(" Tj");
            lines << line;
        }
        // The page is put together again line by line, so that PdfDifference can split it and name
        // the line that differs.
        pages << lines.join(QLatin1Char('\n'));
    }
    return pages;
}

// A page's drawing with the digits of the time stamps masked: those of its
// last text block (the footer of a grid's last page) and of every block that
// holds "Printed" (a report's line of when it was printed; the engine hands
// the writer a run of texts in one font as one block, so the line may follow
// other texts in its block).
QString WithoutFooterTime(const QString& page)
{
    // The characters 0 to 9 are U+30 to U+39. The space at the end of the pattern keeps longer
    // codes such as U+301 from matching.
    static const QRegularExpression digit(QStringLiteral("U\\+3[0-9] "));
    static const QRegularExpression glyph(QStringLiteral("U\\+([0-9A-F]+) Tj"));
    // This is -1 on a page without text; the loop below then does not run and the page comes back
    // unchanged.
    const qsizetype last = page.lastIndexOf(QLatin1String("BT\n"));
    QString masked;
    qsizetype done = 0;
    for (qsizetype begin = page.indexOf(QLatin1String("BT\n")); begin >= 0;
         begin = page.indexOf(QLatin1String("BT\n"), begin + 1)) {
        // The block stops short of its "ET" line, and done is set to that same spot, so the "ET"
        // is copied with the next stretch and nothing is lost or doubled.
        const qsizetype end = page.indexOf(QLatin1String("ET\n"), begin);
        if (end < 0) break;
        QString block = page.mid(begin, end - begin);
        // Each glyph is drawn by a line of its own, so "Printed" cannot be found in the drawing
        // directly; the block's characters are first joined into plain text.
        QString text;
        for (const QRegularExpressionMatch& m : glyph.globalMatch(block))
            text += QChar(m.captured(1).toUInt(nullptr, 16));
        // Digits are replaced one for one and positions stay as they are, so a changed time is
        // hidden but a moved text or a different number of digits still shows.
        if (begin == last || text.contains(QLatin1String("Printed"))) block.replace(digit, QStringLiteral("U+3_ "));
        masked += page.mid(done, begin - done) + block;
        done = end;
    }
    // Adds what follows the last block handled, which is the whole page if there was none.
    return masked + page.mid(done);
}

// The handler in force before QuietenOffscreen put QuietOffscreen in its place. While it is null,
// messages are written to stderr here.
QtMessageHandler usualHandler = nullptr;
// Drops the messages that begin with the text below and passes the others on unchanged, so real
// warnings still reach the output.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (usualHandler)
        usualHandler(type, context, message);
    else
        QTextStream(stderr) << qFormatLogMessage(type, context, message) << Qt::endl;
}

}  // namespace

namespace BenchSupport {

// Answers at once with 1 after writing the message to stderr, so an unattended run does not wait
// for a person. The explanation is cut to 300 characters to keep the output readable.
int PrintingPrompter::ShowMessage(const MessageRequest& request)
{
    QTextStream(stderr) << request.Message << " " << request.Explanation.left(300) << Qt::endl;
    return 1;
}

namespace {
// The server's packet size, which the first batch write after a connect reads
// (Batch::StatementLimits), read before a step's clock and count start: once
// a connection, not a cost of the step measured.
quint64 TripsWithLimitsRead()
{
    // Data::DB must already hold a connection object, though it need not be open; when it is
    // closed the counter is read without asking for the limits.
    Batch::Limits limits;
    if (Data::DB->IsOpen()) Batch::StatementLimits(limits);
    return Data::DB->RoundTrips();
}
}  // namespace

// The timer starts in the body, after trips_ is set, so reading the limits falls outside both
// figures.
Measure::Measure() : trips_(TripsWithLimitsRead()) { timer_.start(); }

// Runs one report into the file at path and returns its error, time, round trips and bytes. The
// exceptions caught below become run.Error, so a report that fails with one of them does not stop
// the reports after it. The output object is shared between calls and is pointed at the new path
// each time.
RoutineRun RunRoutine(FileOutput& output, const QString& path, const QString& name, orvo::ReportParams params,
                      qint64 kind, qint64 orientation)
{
    params.SetCallback(Reports::FindRoutine(name));
    output.File = path;
    // A file left by an earlier run must go first, or its bytes could be taken for the result of
    // this one.
    QFile::remove(path);
    RoutineRun run;
    // Started after the lookup and the clean-up, so the figures cover the report run alone.
    const Measure measure;
    try {
        if (!orvo::RunReport(name, orientation, true, params, true, kind))
            run.Error = QStringLiteral("the report did not finish");
    } catch (const orvo::MissingReportParam& missing) {
        run.Error = QStringLiteral("missing option ") + missing.Key();
    } catch (const std::exception& error) {
        run.Error = QString::fromLocal8Bit(error.what());
    }
    // Both figures are taken before the file is read back, which would otherwise count as report
    // time.
    run.Ms = measure.Ms();
    run.Trips = measure.Trips();
    QFile written(path);
    if (run.Error.isEmpty() && written.open(QIODevice::ReadOnly)) run.Written = written.readAll();
    return run;
}

// Returns how many printouts failed or ran over their goal. The optional counter behind failed is
// raised for failures only, so a caller can tell a broken report from a slow one.
int TimePdfPrintouts(QTextStream& out, FileOutput& output, const QString& folder,
                     const std::vector<PdfPrintout>& printouts, const QString& what, int* failed)
{
    int flagged = 0;
    for (const PdfPrintout& p : printouts) {
        // A report without a routine is named in the output but counts neither as a failure nor as
        // a finding.
        if (!Reports::FindRoutine(p.Name)) {
            out << p.Label << " (" << p.Name << "): not built yet" << Qt::endl;
            continue;
        }
        const QString file = QDir(folder).filePath(p.Name + QStringLiteral(".pdf"));
        // A first run whose result is dropped, so that the one-time costs of a report, such as
        // filling caches, do not weigh on the run that is judged.
        RunRoutine(output, file, p.Name, p.Params, orvo::kPDFFile, orvo::kOrientationPortrait);
        const RoutineRun run = RunRoutine(output, file, p.Name, p.Params, orvo::kPDFFile, orvo::kOrientationPortrait);
        out << p.Label << ": ";
        if (!run.Error.isEmpty()) {
            ++flagged;
            if (failed) ++*failed;
            out << "FAILED (" << run.Error << ")" << Qt::endl;
            continue;
        }
        // A run that takes exactly the goal still meets it: with a goal of 2000 ms, 2000 passes
        // and 2001 is flagged.
        const bool slow = run.Ms > p.GoalMs;
        flagged += int(slow);
        out << Seconds(run.Ms) << ", " << run.Trips << " round trips, " << PdfPages(run.Written) << " pages"
            << Qt::endl;
        CheckGoal(out, !slow, p.Label + QStringLiteral(" took ") + Seconds(run.Ms) + QStringLiteral(" (goal: under ") +
                                  Seconds(p.GoalMs) + QLatin1Char(')'));
    }
    out << (flagged == 0 ? QStringLiteral("All built ") + what + QStringLiteral(" meet the goal.")
                         : QString::number(flagged) + QStringLiteral(" finding(s) off the goal, marked above."))
        << Qt::endl;
    return flagged;
}

// Writes a line for a missed goal and nothing for one that is met, then hands met back so that the
// caller can go on with it.
bool CheckGoal(QTextStream& out, bool met, const QString& text)
{
    if (!met) out << "over goal: " << text << Qt::endl;
    return met;
}

// Takes the same arguments as the free CheckGoal but holds the text back, so that notes do not
// break up a table being printed.
bool GoalNotes::Check(bool met, const QString& text)
{
    if (!met) notes_ << text;
    return met;
}

void GoalNotes::Print(QTextStream& out)
{
    // The exchange empties notes_ while its old content is printed, so a second Print does not
    // repeat the same notes.
    for (const QString& note : std::exchange(notes_, {})) CheckGoal(out, false, note);
}

// Counts the page objects in the raw bytes. The character after "/Page" must not be an "s", which
// leaves out the "/Type /Pages" nodes of the page tree.
int PdfPages(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(pdf).count(page));
}

// Three decimals keep the full millisecond: 1234 gives "1.234 s".
QString Seconds(qint64 ms) { return QString::number(double(ms) / 1000.0, 'f', 3) + QStringLiteral(" s"); }

// Cuts the rest of each line that starts with "Printed ", so two runs at different times compare
// equal. Going through Latin-1 both ways keeps the other bytes as they were.
QByteArray WithoutTimes(const QByteArray& text)
{
    static const QRegularExpression printed(QStringLiteral("(^|\\n)Printed [^\\n]*"));
    return QString::fromLatin1(text).replace(printed, QStringLiteral("\\1Printed")).toLatin1();
}

// Saves, compares, does both or does neither, as the two folder names are set or empty. It returns
// false if a step that was asked for went wrong. Saving comes first, so giving one folder for both
// compares the text with the copy just written.
bool SaveOrCompareText(QTextStream& out, const QString& saveTo, const QString& compareWith, const QString& name,
                       const QByteArray& text)
{
    bool fine = true;
    if (!saveTo.isEmpty()) {
        QDir().mkpath(saveTo);
        QFile file(QDir(saveTo).filePath(name));
        // A short write counts as a failure too, since a cut file would make later comparisons
        // differ.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            out << "  could not save the text output to " << file.fileName() << Qt::endl;
            fine = false;
        }
    }
    if (!compareWith.isEmpty()) {
        QFile file(QDir(compareWith).filePath(name));
        // WithoutTimes is applied to the saved side alone, so the caller must pass text whose
        // times are already cut. An empty text counts as different even against an empty file, so
        // a step that produced nothing does not pass.
        const bool same = file.open(QIODevice::ReadOnly) && !text.isEmpty() && WithoutTimes(file.readAll()) == text;
        out << "  text output " << (same ? "the same as" : "DIFFERS FROM") << " " << file.fileName() << " ("
            << text.size() << " bytes)" << Qt::endl;
        fine = fine && same;
    }
    return fine;
}

// Reads the running clock and count without stopping them, so it can be called more than once. One
// decimal is kept: 1234567 ns reads as "1.2 ms".
QString Measure::Text() const
{
    return QStringLiteral("%1 ms, %2 round trips")
        .arg(QString::number(timer_.nsecsElapsed() / 1e6, 'f', 1))
        .arg(Trips());
}

qint64 Measure::Ms() const { return timer_.elapsed(); }

// The difference to the count taken at construction, read from the connection that Data::DB holds
// now.
quint64 Measure::Trips() const { return Data::DB->RoundTrips() - trips_; }

// Tests the host variable alone; the other settings are named in the message but not checked here.
// The options are registered either way.
bool RequireServer()
{
    RegisterModuleOptions();  // as the program starts
    if (!QProcessEnvironment::systemEnvironment().value(QStringLiteral("BRELLWICK_DB_HOST")).isEmpty()) return true;
    QTextStream(stderr) << "Set BRELLWICK_DB_HOST, _PORT, _USER and _PASSWORD (scripts/bench.sh does)." << Qt::endl;
    return false;
}

// The prompter goes in before the checks, so messages from later steps are printed instead of
// shown. False means that the server setting or an argument was refused and the reason is on
// stderr.
bool StartCampBench(const QStringList& args, CampGen::CampSpec& spec)
{
    // As the program starts.
    Data::ReadLocalTimeZoneOnce();
    InstallPrompter(std::make_shared<PrintingPrompter>());
    return RequireServer() && CampSpecFromArguments(args, spec);
}

// Sets the session's globals directly, without a login, for benchmarks that need a user who may
// update. Other rights keep the values they had.
void ActAsUpdater()
{
    Data::CurrentUserID = 1;
    Data::UserDeptID = 0;
    Data::UpdatePriv = true;
}

// The drop goes through Data::DB, so the connection must still be usable when this is called.
void DropUnlessKept(QTextStream& out, const QString& database, const QStringList& args)
{
    if (args.contains(QStringLiteral("--keep")))
        out << "Kept database " << database << Qt::endl;
    else
        DropDatabase(database);
}

// The first match wins. "--weeks=8" gives "8" and "--weeks=" gives an empty text, while "--weeks"
// without the equals sign does not match and leaves the fallback.
QString Option(const QStringList& args, const QString& name, const QString& fallback)
{
    const QString prefix = QStringLiteral("--") + name + QLatin1Char('=');
    for (const QString& arg : args)
        if (arg.startsWith(prefix)) return arg.mid(prefix.size());
    return fallback;
}

// Text that is no number converts to 0. "--scale=abc" is therefore refused by the check below,
// while "--seed=abc" simply means seed 0.
bool CampSpecFromArguments(const QStringList& args, CampGen::CampSpec& spec)
{
    spec.Scale = Option(args, QStringLiteral("scale"), QStringLiteral("1")).toDouble();
    spec.Seed = Option(args, QStringLiteral("seed"), QStringLiteral("1")).toULongLong();
    spec.Weeks = Option(args, QStringLiteral("weeks"), QStringLiteral("8")).toLongLong();
    if (spec.Scale > 0 && spec.Weeks >= 1) return true;
    QTextStream(stderr) << "--scale must be above 0 and --weeks at least 1" << Qt::endl;
    return false;
}

// Leaves Data::DB connected to a new, empty database and returns the entry that ConnectProgram
// needs to reach it again. A database that already has this name is dropped, together with its
// content.
Data::ConnectionEntry CreateEmptyDatabase(const QString& name)
{
    Data::UseConnectionFromEnvironment();
    Data::ConnectionEntry entry;
    Data::ConnectionEntry::Decode(App().DatabaseConnection[1], entry);
    entry.DBName = name;

    // Replaces the connection held so far, so a count or clock begun on the old one must be
    // finished before this.
    Data::DB = std::make_unique<Data::Connection>();
    Data::DB->Settings.Host = entry.Host;
    Data::DB->Settings.Port = entry.Port.toLongLong();
    Data::DB->Settings.User = entry.User;
    Data::DB->Settings.Password = entry.Password;
    // Connects without a database name, because the database may not exist yet; the second Connect
    // below goes into it.
    Data::DB->Connect();
    // A placeholder can stand for a value but not for an identifier, so the name is put into the
    // statement's text.
    Data::DB->Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name), {});
    Data::DB->Execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET latin1").arg(name), {});
    Data::DB->Settings.DatabaseName = name;
    Data::DB->Connect();
    BackupRestore::DefineFields();
    return entry;
}

// Stores the entry in slot 1 and selects that slot before connecting, so the benchmark uses the
// program's own way to its database.
bool ConnectProgram(const Data::ConnectionEntry& entry)
{
    App().DatabaseConnection[1] = entry.Encode();
    App().DatabaseConnectionIndex = 1;
    return Data::ConnectDatabase();
}

void DropDatabase(const QString& name)
{
    Data::DB->Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name), {});
}

// The order matters: the empty database first, then its tables and the administrator's password,
// then the camp's data, and last the program's own connection. It does not log in;
// OpenGeneratedCamp adds that.
bool MakeGeneratedCamp(const QString& database, const CampGen::CampSpec& spec, const QString& adminPassword)
{
    const Data::ConnectionEntry entry = CreateEmptyDatabase(database);
    if (!BackupRestore::CreateDatabase(adminPassword)) return false;
    const CampGen::CampResult camp = CampGen::GenerateCamp(spec);
    if (!camp.Ok) {
        QTextStream(stderr) << "Generating the camp failed: " << camp.Error << Qt::endl;
        return false;
    }
    // Comes after the data is in place and before the program connects, so the benchmark does not
    // start with module state from the set-up or from an earlier camp.
    ResetModuleState();
    return ConnectProgram(entry);
}

// The spec is passed by value, so the caller's scale stays as it was: 1.5 there becomes 3 here. An
// empty name means failure. On success Data::DB points at the bigger camp, and the caller has to
// drop it by the returned name.
QString MakeCampTwiceTheSize(const QString& database, CampGen::CampSpec spec)
{
    spec.Scale *= 2;
    const QString bigger = database + QStringLiteral("_x2");
    if (!MakeGeneratedCamp(bigger, spec, QStringLiteral("bench"))) return QString();
    ActAsUpdater();
    return bigger;
}

bool OpenGeneratedCamp(const QString& database, const CampGen::CampSpec& spec, const QString& adminPassword)
{
    if (!MakeGeneratedCamp(database, spec, adminPassword)) return false;
    if (Globals::Login(Globals::kLoginTyped, QStringLiteral("Admin"), adminPassword) != Globals::kLoginDone) {
        QTextStream(stderr) << "The Admin login failed" << Qt::endl;
        return false;
    }
    return true;
}

// A failed statement and an empty result both give the fallback, so a caller who must tell them
// from a real value should pass one that cannot occur.
qint64 FirstValue(const QString& sql, const QVariantList& values, qint64 fallback)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, values) || rows.AfterLastRow()) return fallback;
    return rows.Column(0).IntegerValue();
}

// The list must not be empty. With an even count the upper of the two middle values is taken: 1,
// 2, 3, 4 gives 3, not 2.5. Sorting works on the function's own copy.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

qint64 FirstValue(const QString& sql, qint64 fallback)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql) || rows.AfterLastRow()) return fallback;
    return rows.Column(0).IntegerValue();
}

// A failed statement gives an empty list, the same as a statement that finds no rows.
QStringList Ids(const QString& sql)
{
    QStringList ids;
    Data::RowSet rows;
    if (Data::SQLSelect(rows, sql))
        for (; !rows.AfterLastRow(); rows.MoveNext()) ids << QString::number(rows.Column(0).IntegerValue());
    return ids;
}

// Ties go to the lowest id through the second sort key, so the same camp yields the same records
// on each run and timings stay comparable.
BusiestRecords BusiestOfFirstWeek()
{
    BusiestRecords busiest;
    busiest.Bunk = FirstValue(QStringLiteral(
        "SELECT BunkID FROM btkt INNER JOIN event ON btkt.EventID=event.EventID WHERE DayOfCamp<=6 "
        "GROUP BY BunkID ORDER BY COUNT(*) DESC, BunkID LIMIT 1"));
    busiest.Counselor = FirstValue(QStringLiteral(
        "SELECT stkt.StaffID FROM stkt INNER JOIN event ON stkt.EventID=event.EventID WHERE DayOfCamp<=6 "
        "GROUP BY stkt.StaffID ORDER BY COUNT(*) DESC, stkt.StaffID LIMIT 1"));
    busiest.Camper = FirstValue(QStringLiteral(
        "SELECT CamperStaffID FROM ctkt INNER JOIN event ON ctkt.EventID=event.EventID WHERE DayOfCamp<=6 "
        "GROUP BY CamperStaffID ORDER BY COUNT(*) DESC, CamperStaffID LIMIT 1"));
    // Counted on the events themselves, as the place is a column of event; the three above count
    // tickets joined to it.
    busiest.ActLoc = FirstValue(QStringLiteral(
        "SELECT ActLocID FROM event WHERE DayOfCamp<=6 GROUP BY ActLocID ORDER BY COUNT(*) DESC, ActLocID LIMIT 1"));
    return busiest;
}

// Returns an exit code: 2 when the server setting or the arguments are refused, 1 when the camp
// cannot be made, 0 when the benchmark can go on. With 2, keep is left untouched.
int StartOnGeneratedCamp(const QStringList& args, const QString& database, bool& keep)
{
    CampGen::CampSpec spec;
    if (!StartCampBench(args, spec)) return 2;
    keep = args.contains(QStringLiteral("--keep"));
    if (!MakeGeneratedCamp(database, spec, QStringLiteral("bench"))) return 1;
    ActAsUpdater();
    return 0;
}

// Returns an empty text when both files draw the same pages, otherwise a description of the first
// difference found.
QString PdfDifference(const QByteArray& before, const QByteArray& after)
{
    const QStringList a = PdfPageDrawings(before), b = PdfPageDrawings(after);
    if (a.isEmpty() || b.isEmpty()) return QStringLiteral("a file does not read as the engine's PDF");
    if (a.size() != b.size()) return QStringLiteral("%1 pages, before %2").arg(b.size()).arg(a.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Pages that are equal as they stand need no masking. For the others the time stamps are
        // masked, and if nothing else differs the loop goes on to the next page.
        if (a[i] == b[i]) continue;
        const QStringList x = WithoutFooterTime(a[i]).split(QLatin1Char('\n'));
        const QStringList y = WithoutFooterTime(b[i]).split(QLatin1Char('\n'));
        // Runs to the end of the longer page. value() gives an empty text past the end of the
        // shorter one, so extra lines show up as a difference instead of reading out of range.
        for (qsizetype k = 0; k < std::max(x.size(), y.size()); ++k)
            if (x.value(k) != y.value(k))
                return QStringLiteral("page %1 draws differently, at line %2: \"%3\", before \"%4\"")
                    .arg(i + 1)
                    .arg(k + 1)
                    .arg(y.value(k), x.value(k));
    }
    return QString();
}

// Works like SaveOrCompareText but compares what the pages draw rather than the bytes, since the
// numbering of glyphs may change between runs.
bool SaveOrComparePdf(QTextStream& out, const QString& saveTo, const QString& compareWith, const QString& name,
                      const QByteArray& pdf)
{
    bool fine = true;
    if (!saveTo.isEmpty()) {
        QDir().mkpath(saveTo);
        QFile file(QDir(saveTo).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
            out << "  could not save the PDF file to " << file.fileName() << Qt::endl;
            fine = false;
        }
    }
    if (!compareWith.isEmpty()) {
        QFile file(QDir(compareWith).filePath(name));
        // A file that cannot be opened counts as a difference, so a missing reference does not
        // pass as equal.
        const QString difference =
            file.open(QIODevice::ReadOnly) ? PdfDifference(file.readAll(), pdf) : QStringLiteral("cannot be read");
        out << "  PDF pages " << (difference.isEmpty() ? QStringLiteral("the same as") : QStringLiteral("DIFFER FROM"))
            << " " << file.fileName() << (difference.isEmpty() ? QString() : QStringLiteral(": ") + difference)
            << Qt::endl;
        fine = fine && difference.isEmpty();
    }
    return fine;
}

qint64 GoalMs(Goal goal)
{
    switch (goal) {
    case Goal::Interactive: return kInteractiveGoalMs;
    case Goal::CampWork: return kCampWorkGoalMs;
    case Goal::Printout: return kPrintoutGoalMs;
    }
    // Reached only by a value outside the enumeration. The switch has no default case, so a
    // compiler can warn when a new goal is left out of it.
    return kCampWorkGoalMs;
}

namespace {
// Read by both Begin and End of StepRuns, so it must not change between the two: End undoes the
// debug settings only while this is on.
bool tracing = false;
}  // namespace

void TraceSteps(bool on) { tracing = on; }

// Starts one run. The clock is started last, so setting up the trace and reading the counters are
// not part of the measured time.
void StepRuns::Begin()
{
    statements_.clear();
    if (tracing) {
        Data::DebugSQL = true;
        // Lines are counted by their first 100 characters, so statements that differ only after
        // that count as one. The callback holds this, so the object must stay alive and in place
        // until End removes it.
        Debug::SetWindow([this](const QString& line) { ++statements_[line.left(100)]; });
    }
    trips_ = TripsWithLimitsRead();
    waited_ = Data::SQLWaitNanoseconds();
    timer_.start();
}

// Closes the run opened by Begin and adds it to the figures. An empty error means success.
void StepRuns::End(const QString& error)
{
    // The clock is read before anything else, so the bookkeeping below is not timed.
    const double ms = double(timer_.nsecsElapsed()) / 1e6;
    // Time not spent waiting for the server counts as drawing: a run of 100 ms with 30 ms of
    // waiting has 70 ms.
    const double drawing = ms - double(Data::SQLWaitNanoseconds() - waited_) / 1e6;
    // Keeps the worst run instead of the middle one, and failed runs count here too.
    figures_.Trips = std::max<quint64>(figures_.Trips, Data::DB->RoundTrips() - trips_);
    if (tracing) {
        Data::DebugSQL = false;
        Debug::SetWindow(nullptr);
        // Cleared on each traced run, so the list describes the latest one instead of adding up
        // all of them.
        figures_.Repeated.clear();
        for (auto it = statements_.cbegin(); it != statements_.cend(); ++it)
            if (it.value() > 1) figures_.Repeated << QStringLiteral("%1x %2").arg(it.value()).arg(it.key());
        figures_.Repeated.sort();
    }
    if (!error.isEmpty()) {
        // The first error is kept. A failed run adds no time and does not raise Runs, so it cannot
        // make the middle time look better than it was.
        if (figures_.Error.isEmpty()) figures_.Error = error;
        return;
    }
    times_.emplace_back(ms, drawing);
    ++figures_.Runs;
}

StepFigures StepRuns::Figures() const
{
    StepFigures figures = figures_;
    std::vector<std::pair<double, double>> times = times_;
    if (!times.empty()) {
        // Pairs sort by total time first. Both figures are taken from the same middle run, so they
        // belong together: runs of 12, 10 and 50 ms give 12 ms and that run's own drawing time.
        std::sort(times.begin(), times.end());
        figures.Ms = times[times.size() / 2].first;
        figures.DrawMs = times[times.size() / 2].second;
    }
    return figures;
}

// Runs the step at least once, even when runs is 0 or less, and stops at the first error. prepare
// is called before each run and outside the clock, so a step can be given a fresh state without
// paying for it.
StepFigures TimeStep(int runs, const std::function<QString()>& step, const std::function<QString()>& prepare)
{
    StepRuns timed;
    for (int run = 0; run < std::max(1, runs); ++run) {
        if (prepare) {
            const QString error = prepare();
            if (!error.isEmpty()) {
                // When the preparation fails, the figures of the runs done so far are kept, but
                // the error marks the whole step as failed.
                StepFigures figures = timed.Figures();
                figures.Error = error;
                return figures;
            }
        }
        timed.Begin();
        const QString error = step();
        timed.End(error);
        if (!error.isEmpty()) break;
    }
    return timed.Figures();
}

namespace {

QString StepText(const StepFigures& f, bool printout)
{
    if (!f.Error.isEmpty()) return QStringLiteral("FAILED (") + f.Error + QLatin1Char(')');
    QString text = QStringLiteral("%1 ms, %2 round trips").arg(QString::number(f.Ms, 'f', 1)).arg(f.Trips);
    if (printout) text += QStringLiteral(", drawing %1 ms").arg(QString::number(f.DrawMs, 'f', 1));
    return text;
}

// Indexed by the camp number: 0 for the first camp and 1 for the doubled one, as RunOnBothCamps
// numbers them.
const char* const kCampNames[2] = {"the camp", "the camp twice the size"};

}  // namespace

// Files the figures under the step's name, so both camps must use the same text to share a row.
// The goal is taken from the first note. camp must be 0 or 1, and noting a step again for the same
// camp replaces its figures.
void CampTable::Note(int camp, const QString& step, Goal goal, const StepFigures& figures)
{
    auto row = std::find_if(rows_.begin(), rows_.end(), [&step](const Row& r) { return r.Step == step; });
    // insert returns the place of the new row; an iterator from before it may no longer be valid
    // once the vector has grown.
    if (row == rows_.end()) row = rows_.insert(rows_.end(), Row{step, goal, {}});
    row->Figures[camp] = figures;
    out_ << "  " << step << ": " << StepText(figures, goal == Goal::Printout)
         << (figures.Runs > 1 ? QStringLiteral(" (middle of %1 runs)").arg(figures.Runs) : QString()) << Qt::endl;
    // Filled only when tracing is on, with lines such as "12x SELECT ...".
    for (const QString& repeated : figures.Repeated) out_ << "    " << repeated << Qt::endl;
}

// Returns the number of failed steps, not of missed goals. A step that failed on both camps counts
// twice.
int CampTable::Print()
{
    int failed = 0;
    // Starts at the length of the heading "step", so the column is wide enough even when the names
    // are shorter.
    qsizetype width = 4;
    for (const Row& r : rows_) width = std::max(width, r.Step.size());
    const auto cell = [](const std::optional<StepFigures>& f) {
        // A dash marks a step that was not noted for this camp, as happens when the doubled camp
        // is left out.
        if (!f) return QStringLiteral("-");
        if (!f->Error.isEmpty()) return QStringLiteral("FAILED");
        return QStringLiteral("%1 ms, %2 trips").arg(QString::number(f->Ms, 'f', 1)).arg(f->Trips);
    };
    // A negative field width in arg() pads on the right, which lines the columns up on the left.
    out_ << Qt::endl
         << QStringLiteral("%1  %2  %3  %4")
                .arg(QStringLiteral("step"), -int(width))
                .arg(QStringLiteral("the camp"), -22)
                .arg(QStringLiteral("twice the size"), -22)
                .arg(QStringLiteral("goal"))
         << Qt::endl;
    // Collects the misses during the loop, so they are printed below the finished table.
    GoalNotes notes;
    for (const Row& r : rows_) {
        const qint64 goal = GoalMs(r.Kind);
        out_ << QStringLiteral("%1  %2  %3  %4 ms%5")
                    .arg(r.Step, -int(width))
                    .arg(cell(r.Figures[0]), -22)
                    .arg(cell(r.Figures[1]), -22)
                    .arg(goal)
                    .arg(r.Kind == Goal::Printout ? QStringLiteral(", twice its drawing") : QString())
             << Qt::endl;
        for (int camp = 0; camp < 2; ++camp) {
            const std::optional<StepFigures>& f = r.Figures[camp];
            if (!f) continue;
            const QString on = QLatin1String(" on ") + QLatin1String(kCampNames[camp]);
            // A failed step has no time worth judging, so it is counted and its goals are skipped.
            if (!f->Error.isEmpty()) {
                ++failed;
                continue;
            }
            notes.Check(f->Ms <= double(goal), r.Step + QStringLiteral(" took %1 ms").arg(QString::number(f->Ms, 'f', 1)) +
                                                   on + QStringLiteral(" (goal: %1 ms)").arg(goal));
            // A printout must also stay within twice its drawing time. Drawing counts as at least
            // 1 ms, so a tiny report that draws in 0.3 ms is allowed 2 ms instead of 0.6.
            if (r.Kind == Goal::Printout)
                notes.Check(f->Ms <= 2 * std::max(f->DrawMs, 1.0),
                            r.Step + QStringLiteral(" took %1 ms, its drawing %2 ms")
                                         .arg(QString::number(f->Ms, 'f', 1), QString::number(f->DrawMs, 'f', 1)) +
                                on + QStringLiteral(" (goal: at most twice its drawing)"));
        }
        // Round trips should not grow with the size of the camp: 12 on both passes, 12 and then 13
        // is noted. The check needs a good result from both camps.
        if (r.Figures[0] && r.Figures[1] && r.Figures[0]->Error.isEmpty() && r.Figures[1]->Error.isEmpty())
            notes.Check(r.Figures[1]->Trips <= r.Figures[0]->Trips,
                        r.Step + QStringLiteral(": %1 round trips on the camp twice the size, %2 on the camp "
                                                "(goal: no more)")
                                     .arg(r.Figures[1]->Trips)
                                     .arg(r.Figures[0]->Trips));
    }
    notes.Print(out_);
    return failed;
}

// Keeps the results of the two camps from overwriting each other: for camp 1 "menu.txt" becomes
// "menu-x2.txt" and "menu" becomes "menu-x2". The mark goes in before the last dot, so the
// extension stays.
QString ResultName(int camp, const QString& name)
{
    if (camp == 0) return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name + QStringLiteral("-x2") : name.left(dot) + QStringLiteral("-x2") + name.mid(dot);
}

// A repeat count that is no number, or is below 1, becomes 1. An empty folder name turns saving or
// comparing off.
StepOptions::StepOptions(const QStringList& args)
    : Repeat(std::max(1, Option(args, QStringLiteral("repeat"), QStringLiteral("5")).toInt())),
      SaveTo(Option(args, QStringLiteral("save-results"), QString())),
      CompareWith(Option(args, QStringLiteral("compare-results"), QString()))
{
}

bool StepOptions::Keep(QTextStream& out, int camp, const QString& name, const QByteArray& result) const
{
    return SaveOrCompareText(out, SaveTo, CompareWith, ResultName(camp, name), result);
}

// An exit code that is already set wins: (2, 0, true) gives 2. Otherwise 0 needs both no failed
// step and equal results, so (0, 0, false) gives 1.
int BothCampsExit(int code, int failedSteps, bool same) { return code != 0 ? code : (failedSteps == 0 && same ? 0 : 1); }

// Returns 2 for a refused start, 1 when a camp cannot be set up or a body reports failure, and 0
// otherwise. The first camp is finished before the second is made, so the body must not keep
// anything from one call that depends on the connection.
int RunOnBothCamps(const QStringList& args, const QString& database, const std::function<bool(int camp)>& body,
                   const std::function<void(CampGen::CampSpec&)>& adjust)
{
    CampGen::CampSpec spec;
    if (!StartCampBench(args, spec)) return 2;
    // Runs after the arguments are read and before the doubling, so a change made here overrides
    // the command line and reaches both camps.
    if (adjust) adjust(spec);
    QTextStream out(stdout);
    TraceSteps(args.contains(QStringLiteral("--trace")));
    bool ok = true;
    for (int camp = 0; camp < (args.contains(QStringLiteral("--no-double")) ? 1 : 2); ++camp) {
        CampGen::CampSpec made = spec;
        // Doubles the loop's own copy; the spec stays as it was given.
        if (camp == 1) made.Scale *= 2;
        const QString name = camp == 0 ? database : database + QStringLiteral("_x2");
        // The office's administrator, with every right.
        if (!MakeGeneratedCamp(name, made, QStringLiteral("bench")) ||
            !Data::SQLExecute(QStringLiteral("UPDATE `user` SET AdminPriv=1, PrintPriv=1, UpdatePriv=1, StaffPriv=1, "
                                             "ActivityPriv=1, PermissionPriv=1, BankerPriv=1, MedicalPriv=1, "
                                             "SetWeeksPriv=1, MealPrepPriv=1, Seq=Seq+1 WHERE UserID=1")))
            return 1;
        // Comes after the UPDATE above, so the rights are already in the table when the session
        // opens.
        if (Globals::Login(Globals::kLoginTyped, QStringLiteral("Admin"), QStringLiteral("bench")) !=
            Globals::kLoginDone) {
            out << "The Admin login failed" << Qt::endl;
            return 1;
        }
        out << (camp == 0 ? "The camp: " : "The camp twice the size: ")
            << FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffType>=10")) << " campers, "
            << FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffType<10")) << " staff, "
            << FirstValue(QStringLiteral("SELECT COUNT(*) FROM bunk")) << " bunks, "
            << FirstValue(QStringLiteral("SELECT COUNT(*) FROM event")) << " events, "
            << FirstValue(QStringLiteral("SELECT (SELECT COUNT(*) FROM btkt)+(SELECT COUNT(*) FROM stkt)+"
                                         "(SELECT COUNT(*) FROM ctkt)"))
            << " tickets" << Qt::endl;
        // The body stands first, so it also runs for the second camp when the first one failed;
        // the other way round, && would skip it.
        ok = body(camp) && ok;
        // The session ends while its database still exists; the drop follows.
        Globals::Login(Globals::kLogOut, QString(), QString());
        DropUnlessKept(out, name, args);
    }
    return ok ? 0 : 1;
}

// Two medications for every active person, enciphered under the person's
// key: one after breakfast and at bedtime, one as needed.
bool GiveEveryoneMedications()
{
    QList<qint64> people;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT StaffID FROM staff WHERE Active<>0 ORDER BY StaffID")))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) people << rows.Column(0).IntegerValue();
    // All the ids are read and the rows closed before the first insert is sent.
    rows.Close();
    const QString insert = QStringLiteral(
        "INSERT INTO medication (StaffID, ExternalMedID, Medication, Dose, Breakfast, Lunch, Dinner, BedTime, PRN, "
        "PRNInfo, StartDate, EndDate, Notes, UpdateBy, UpdateDate, Seq) VALUES ");
    // Ten marks for each row, with the other six columns fixed in the text. The value lists below
    // must keep this order: person, medication, dose, the four times of day, as needed, its note,
    // and the general notes.
    const QString row = QStringLiteral("(?,0,?,?,?,?,?,?,?,?,'2000-01-01','2100-12-31',?,1,NOW(),0)");
    // Works in pieces to bound the size of a statement: 200 people make 400 rows and 4000 bound
    // values.
    for (const QList<qint64>& piece : Batch::Chunks(people, 200)) {
        QStringList marks;
        QVariantList values;
        for (qint64 id : piece) {
            // The key depends on the person's id, so the same words have to be enciphered anew for
            // each person.
            const QString key = People::BuildCipherKey(id);
            const auto daily = {QVariant(id),
                                QVariant(Data::EncipherText(QStringLiteral("Daily tablet"), key, true)),
                                QVariant(Data::EncipherText(QStringLiteral("10 mg"), key, false)),
                                QVariant(1),
                                QVariant(0),
                                QVariant(0),
                                QVariant(1),
                                QVariant(0),
                                QVariant(QString()),
                                QVariant(Data::EncipherText(QStringLiteral("With food"), key, false))};
            const auto prn = {QVariant(id),
                              QVariant(Data::EncipherText(QStringLiteral("Inhaler"), key, true)),
                              QVariant(Data::EncipherText(QStringLiteral("2 puffs"), key, false)),
                              QVariant(0),
                              QVariant(0),
                              QVariant(0),
                              QVariant(0),
                              QVariant(1),
                              QVariant(Data::EncipherText(QStringLiteral("Wheezing"), key, false)),
                              QVariant(QString())};
            marks << row << row;
            // Adding a list to a list appends its elements, so the ten values of each row follow
            // one another flat, in step with the marks.
            values << QVariantList(daily) << QVariantList(prn);
        }
        if (!Data::SQLExecute(insert + marks.join(QLatin1Char(',')), values)) return false;
    }
    return true;
}

// Keeps the handler it replaces, because QuietOffscreen passes the other messages on to it.
void QuietenOffscreen() { usualHandler = qInstallMessageHandler(QuietOffscreen); }

// One line for each row, with its columns joined by "|". The statement should have an ORDER BY,
// since the server promises no order without one and the text is meant for comparison. A failed
// read gives a fixed sentence instead of an empty text.
QByteArray RowsText(const QString& sql, const QVariantList& values)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, values)) return QByteArrayLiteral("the rows could not be read\n");
    QString text;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        QStringList line;
        for (int column = 0; column < int(rows.Columns().size()); ++column) line << rows.Column(column).StringValue();
        text += line.join(QLatin1Char('|')) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

// Taken before a step, it marks where the step's journal rows begin. An empty log gives 0, so
// everything written later counts.
qint64 LastLogId() { return FirstValue(QStringLiteral("SELECT COALESCE(MAX(LogID), 0) FROM log")); }

namespace {
// The journal rows after logId in their order: function, item type, record,
// text and image.
bool SelectJournalSince(qint64 logId, Data::RowSet& rows)
{
    // JournalRoundTripsSince reads these columns by position, so their order here must match the
    // entries it builds.
    return Data::SQLSelect(rows,
                           QStringLiteral("SELECT FN, ItemType, RecordID, LogInfo, JournalBI FROM log WHERE LogID>? "
                                          "ORDER BY LogID"),
                           {QVariant::fromValue<qlonglong>(logId)});
}
}  // namespace

// Gives the journal as comparable text, one line for each row, with the run's own time stamps
// replaced by "<now>" so that runs on different days can match.
QByteArray JournalSince(qint64 logId)
{
    Data::RowSet rows;
    if (!SelectJournalSince(logId, rows))
        return QByteArrayLiteral("the journal could not be read\n");
    // Stamps of the run itself: today's date, as stored or as shown, with or without a time.
    const QDate today = QDate::currentDate();
    // Takes the time along with the date: today's date followed by "T10:15:00" or " 10:15 AM"
    // becomes a single "<now>". Stamps of other days stay as they are.
    const QRegularExpression now(QStringLiteral("(%1|%2)([ T][0-9:.]+( [AP]M)?)?")
                                     .arg(QRegularExpression::escape(today.toString(Qt::ISODate)),
                                          QRegularExpression::escape(today.toString(QStringLiteral("M/d/yyyy")))));
    QString text;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        QStringList line;
        for (const char* column : {"FN", "ItemType", "RecordID", "LogInfo", "JournalBI"})
            line << rows.Column(QLatin1String(column)).StringValue();
        text += line.join(QLatin1Char('|')).replace(now, QStringLiteral("<now>")) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

// Feeds the journal rows written since logId back to the batch code, to learn how many round trips
// it reckons for writing them. A result of -1 means that the journal could not be read.
qint64 JournalRoundTripsSince(qint64 logId)
{
    Data::RowSet rows;
    if (!SelectJournalSince(logId, rows))
        return -1;
    std::vector<Batch::LogEntry> entries;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        entries.push_back({rows.Column(0).IntegerValue(), rows.Column(1).IntegerValue(), rows.Column(2).IntegerValue(),
                           rows.Column(3).StringValue(), rows.Column(4).StringValue()});
    return Batch::LogRoundTrips(entries);
}

// Sets the report engine's shared options and the right to print directly, so reports can run
// without the program's own set-up. The values hold for the whole process until something changes
// them, so this belongs before the first report.
void UseReportOptions()
{
    RegisterModuleOptions();
    orvo::MapWindowsFonts();
    orvo::MarginTop = orvo::MarginBottom = orvo::MarginLeft = orvo::MarginRight = 0.5;
    orvo::FontName = QStringLiteral("Arial");
    orvo::FontSize = 10;
    orvo::Orientation = orvo::kOrientationAsReportAsks;
    Data::PrintPriv = true;
}

}  // namespace BenchSupport
