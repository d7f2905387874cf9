#pragma once
// What every benchmark needs: the server from BRELLWICK_DB_*, a database of its
// own on it, the camp options of the command line, and messages on stderr.

#include "CampGenerator.h"
#include "data/MessageBox.h"
#include "orvo/ReportParams.h"
#include "orvo/Seams.h"
#include "orvo/Viewer.h"
#include "schema/Connect.h"

#include <QPageSize>

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

class QTextStream;

namespace BenchSupport {

// Writes every message to stderr and answers with the action button.
class PrintingPrompter : public Prompter {
public:
    int ShowMessage(const MessageRequest& request) override;
};

// Report output to files only: the save dialog names the benchmark's file.
class FileOutput : public orvo::OutputDialogs {
public:
    QString File;
    QPageSize DefaultPageSize() override { return QPageSize(QPageSize::Letter); }
    std::unique_ptr<orvo::PrintJob> OpenPrinter(const QString&, bool) override { return nullptr; }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return File; }
    void OpenFile(const QString&) override {}
    orvo::Viewer* NewViewer() override { return nullptr; }
    orvo::IssueList* NewIssueList() override { return nullptr; }
    void ShowOutputKind() override {}
};

// One run of a report routine found by name, to the file of the output.
struct RoutineRun {
    QString Error;  // empty when the report finished
    qint64 Ms = 0;
    quint64 Trips = 0;
    QByteArray Written;  // the file's bytes
};
// Runs the routine registered under name with the options (its callback set)
// to a file of that kind (orvo::kPDFFile, kTextFile, kCSVFile ...) at path,
// forced to the orientation, and measures it; a missing option or a thrown
// error is told in Error.
RoutineRun RunRoutine(FileOutput& output, const QString& path, const QString& name, orvo::ReportParams params,
                      qint64 kind, qint64 orientation);
// A printout to time: the routine registered under Name, its options, a
// label for the output and its goal.
struct PdfPrintout {
    QString Name, Label;
    orvo::ReportParams Params;
    qint64 GoalMs;
};
// Runs each printout twice to a PDF file in folder (the first run warms the
// server and the fonts) and prints the second run's time, round trips and
// pages, marking those off their goal; a routine not registered is named and
// skipped. Ends with a line on `what` meeting the goals. The count off goal
// (slow or failed); failed, when given, gains the count of runs that failed.
int TimePdfPrintouts(QTextStream& out, FileOutput& output, const QString& folder,
                     const std::vector<PdfPrintout>& printouts, const QString& what, int* failed = nullptr);
// A figure against its goal: when it is over, prints "over goal: " and the
// text on a line of its own (scripts/bench.sh gathers those lines into its
// summary). Goals never end a benchmark with an error. Returns met.
bool CheckGoal(QTextStream& out, bool met, const QString& text);
// Figures over their goals noted while a line is being printed, printed as
// CheckGoal prints them once the line has ended.
class GoalNotes {
public:
    // Notes the text when the figure is over its goal; returns met.
    bool Check(bool met, const QString& text);
    // Prints the notes (and forgets them).
    void Print(QTextStream& out);

private:
    QStringList notes_;
};
// The pages of a PDF file's bytes.
int PdfPages(const QByteArray& pdf);
// Milliseconds as seconds with three decimals and " s".
QString Seconds(qint64 ms);
// A report's text output without its time stamps (the "Printed ..." lines).
QByteArray WithoutTimes(const QByteArray& text);
// Saves the text output as name into the folder saveTo, or compares it with
// the one saved as name in the folder compareWith (without its time stamps),
// telling the outcome; an empty folder leaves that out. False when it could
// not be saved or differs.
bool SaveOrCompareText(QTextStream& out, const QString& saveTo, const QString& compareWith, const QString& name,
                       const QByteArray& text);

// The report options of a fresh start (Arial 10, half-inch margins, each
// report's own orientation, Windows fonts mapped) and the print right.
void UseReportOptions();

// Time and SQL round trips of one piece of work, from construction to Text().
class Measure {
public:
    Measure();
    QString Text() const;
    // The milliseconds and the round trips since construction.
    qint64 Ms() const;
    quint64 Trips() const;

private:
    QElapsedTimer timer_;
    quint64 trips_;
};

// False (after saying why) when no server is named in the environment.
bool RequireServer();

// The start of a benchmark on a generated camp: messages on stderr, the server
// from the environment and the camp of the arguments; false after saying why
// it cannot run.
bool StartCampBench(const QStringList& args, CampGen::CampSpec& spec);

// Works as user 1 with the update right and no department (a camp made with
// nobody logged in).
void ActAsUpdater();

// Drops the database, or says that it is kept when the arguments hold --keep.
void DropUnlessKept(QTextStream& out, const QString& database, const QStringList& args);

// The value of --name=value among the arguments, or the fallback.
QString Option(const QStringList& args, const QString& name, const QString& fallback);

// The camp of --scale, --seed and --weeks; false (after saying why) when they make no camp.
bool CampSpecFromArguments(const QStringList& args, CampGen::CampSpec& spec);

// Drops and creates the database on the server, opens Data::DB on it and enters
// the column definitions. Returns its connection entry.
Data::ConnectionEntry CreateEmptyDatabase(const QString& name);

// Chooses the entry as the program's connection and runs the connect sequence.
bool ConnectProgram(const Data::ConnectionEntry& entry);

void DropDatabase(const QString& name);

// Creates the database on the server (its Admin with the password), fills it
// with a camp generated to the sizes given in the CampSpec argument and
// connects the program to it, nobody logged in; false after saying why.
bool MakeGeneratedCamp(const QString& database, const CampGen::CampSpec& spec, const QString& adminPassword);
// MakeGeneratedCamp, then logs in as Admin (which needs a QApplication).
// The camp of spec at twice its scale, made as database + "_x2" (Admin's
// password "bench") and connected to, working as an updater: the second run of
// a benchmark whose round trips must not grow with the camp. Its database's
// name, or empty after saying why it could not be made.
QString MakeCampTwiceTheSize(const QString& database, CampGen::CampSpec spec);
bool OpenGeneratedCamp(const QString& database, const CampGen::CampSpec& spec, const QString& adminPassword);

// The first column of the query's first row as a number; fallback when the
// query fails or yields no row.
qint64 FirstValue(const QString& sql, qint64 fallback = 0);
// The same with values bound to the query's placeholders.
qint64 FirstValue(const QString& sql, const QVariantList& values, qint64 fallback = 0);
// The middle value of the measurements (the upper one of an even count).
double Median(std::vector<double> values);
// The first column of every row of the query, as decimal texts (none when it
// fails).
QStringList Ids(const QString& sql);

// The records with the most tickets (events for an activity-location) in the
// first camp week; 0 where there is none.
struct BusiestRecords {
    qint64 Bunk = 0;
    qint64 Counselor = 0;
    qint64 Camper = 0;
    qint64 ActLoc = 0;
};
BusiestRecords BusiestOfFirstWeek();

// ---------------------------------------------------------------- goals on both camps

// The goals every office operation is held to.
inline constexpr qint64 kInteractiveGoalMs = 100;  // opening a window or a record, a save, a grid click and its redraw
inline constexpr qint64 kCampWorkGoalMs = 1000;    // whole-camp work and reports
inline constexpr qint64 kPrintoutGoalMs = 1500;    // printouts, which also take at most twice their drawing

// What kind of goal a step is held to.
enum class Goal { Interactive, CampWork, Printout };
qint64 GoalMs(Goal goal);

// The figures of one step: the middle time of its runs, the most round trips
// one run took and, for a printout, the drawing of the middle run (its time
// outside the SQL helpers). Error tells why a run failed.
struct StepFigures {
    double Ms = 0;
    double DrawMs = 0;
    quint64 Trips = 0;
    int Runs = 0;
    QString Error;
    // With tracing on: the statements of the last run sent more than once,
    // by their beginning, and how often.
    QStringList Repeated;
};
// Tracing of the steps' statements (--trace), off unless set.
void TraceSteps(bool on);
// Times runs of the step (each returns an empty text, or why it failed),
// with prepare (untimed, same answer) before each; a failed run ends them.
StepFigures TimeStep(int runs, const std::function<QString()>& step, const std::function<QString()>& prepare = {});
// The runs of a step taken one at a time among other work: Begin before each
// run, End after it with why it failed (empty when it did not).
class StepRuns {
public:
    void Begin();
    void End(const QString& error = QString());
    StepFigures Figures() const;

private:
    QElapsedTimer timer_;
    quint64 trips_ = 0, waited_ = 0;
    QHash<QString, int> statements_;
    std::vector<std::pair<double, double>> times_;  // each run's time and drawing
    StepFigures figures_;
};

// The steps of a benchmark on the camp (0) and on the camp twice its size
// (1), each line printed as it is noted; Print ends with the table of both
// camps beside the goals, an "over goal:" line for every step slower than its
// goal, a printout over twice its drawing, or more round trips on the camp
// twice the size than on the camp.
class CampTable {
public:
    explicit CampTable(QTextStream& out) : out_(out) {}
    void Note(int camp, const QString& step, Goal goal, const StepFigures& figures);
    // The count of steps that failed on either camp.
    int Print();

private:
    struct Row {
        QString Step;
        Goal Kind = Goal::Interactive;
        std::optional<StepFigures> Figures[2];
    };
    QTextStream& out_;
    std::vector<Row> rows_;
};

// Runs body on the camp of the arguments (adjust, when given, changes it
// first), made as database with Admin (password "bench", every right) logged
// in, and then, unless --no-double is given, on the camp twice its size
// (database + "_x2"); body gets 0 or 1 and returns false when it could not
// run. Drops each database unless --keep; --trace traces the steps'
// statements. The exit code: 0 when everything ran, 1 when something failed,
// 2 when the benchmark could not start.
int RunOnBothCamps(const QStringList& args, const QString& database, const std::function<bool(int camp)>& body,
                   const std::function<void(CampGen::CampSpec&)>& adjust = {});
// The name of a saved result: name itself for the camp, name with "-x2"
// before its extension for the camp twice the size.
QString ResultName(int camp, const QString& name);
// What the benchmarks of steps read from their arguments: --repeat (the runs
// of a step, 5 unless told), --save-results and --compare-results (folders).
struct StepOptions {
    explicit StepOptions(const QStringList& args);
    int Repeat = 5;
    QString SaveTo, CompareWith;
    // Saves or compares the result of the camp as ResultName(camp, name)
    // (SaveOrCompareText); false when it could not be saved or differs.
    bool Keep(QTextStream& out, int camp, const QString& name, const QByteArray& result) const;
};
// The exit code of a benchmark on both camps: RunOnBothCamps' code when it is
// not 0, else 1 when a step failed or a result differed.
int BothCampsExit(int code, int failedSteps, bool same);

// Two medications for every active person, enciphered under the person's
// key: one after breakfast and at bedtime, one as needed. False when they
// could not be written.
bool GiveEveryoneMedications();

// Leaves out the offscreen platform's warnings of what it does not support
// (bringing a window to the front, size hints); other messages are written as
// usual.
void QuietenOffscreen();

// The journal rows after logId, one a line (function, item type, record, text
// and image), with today's dates and times masked, so that two runs of the
// same work compare.
QByteArray JournalSince(qint64 logId);
qint64 LastLogId();
// The round trips the journal rows after logId take at the least when written
// together (Batch::LogRoundTrips): those of a piece of work that may grow with
// the rows it journals, as a statement carries only so many.
qint64 JournalRoundTripsSince(qint64 logId);
// The rows of the query (every value bound), one a line with its columns
// joined by "|", so that two runs of the same work compare.
QByteArray RowsText(const QString& sql, const QVariantList& values = {});

// How the pages of two PDF files of the report engine compare: empty when each
// page draws the same but for its time stamps (a grid's footer, a report's
// "Printed" line), else the first difference.
QString PdfDifference(const QByteArray& before, const QByteArray& after);
// Saves the PDF file as name into saveTo, or compares its pages with the one
// saved as name in compareWith, telling the outcome; an empty folder leaves
// that out. False when it could not be saved or differs.
bool SaveOrComparePdf(QTextStream& out, const QString& saveTo, const QString& compareWith, const QString& name,
                      const QByteArray& pdf);

// The usual start of a benchmark: the printing prompter, the server named in
// the environment, the camp of the arguments made as database, and a user 1
// with the update right and no department. 0 when all is ready; otherwise the
// exit code (after saying why). keep: --keep was given.
int StartOnGeneratedCamp(const QStringList& args, const QString& database, bool& keep);

}  // namespace BenchSupport
