// The report engine's speed: 20,000 Print + NewLine calls, 4,000 pieces
// printed one after the other at one place (one text of a line that a text
// file breaks as it grows), and 2,000 three-line StringHeight measures, each
// to a PDF file, a preview, a text file and a CSV file; the time and the
// pages (lines of a file) made, against a goal of 2 s each.

#include "BenchSupport.h"

#include "data/Data.h"
#include "orvo/Orvo.h"
#include "orvo/Seams.h"
#include "orvo/Viewer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int kLines = 20000;
constexpr int kMeasures = 2000;
constexpr int kPieces = 4000;
constexpr double kGoalSeconds = 2.0;

// Answers the engine's questions without a user, so a run never waits on a dialog. main sets File
// before each run and reads File or Preview back afterwards to count what was made.
class BenchOutput : public orvo::OutputDialogs {
public:
    QString File;
    std::unique_ptr<orvo::Viewer> Preview;
    QPageSize DefaultPageSize() override { return QPageSize(QPageSize::Letter); }
    std::unique_ptr<orvo::PrintJob> OpenPrinter(const QString&, bool) override { return nullptr; }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return File; }
    void OpenFile(const QString&) override {}
    orvo::Viewer* NewViewer() override
    {
        // The caller gets a plain pointer while Preview keeps ownership. The next call deletes the
        // earlier viewer, so its pages have to be counted before another preview run starts.
        Preview = std::make_unique<orvo::Viewer>();
        return Preview.get();
    }
    orvo::IssueList* NewIssueList() override { return nullptr; }
    void ShowOutputKind() override {}
};

int FileLines(const QString& file)
{
    // Counts line feeds, so a last line without one is left out. A file that can't be opened
    // counts as 0.
    QFile text(file);
    if (!text.open(QIODevice::ReadOnly)) return 0;
    return int(text.readAll().count('\n'));
}

int PdfPages(const QString& file)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly)) return 0;
    // The character after Page must not be an s, so "/Type /Page" followed by a line break counts
    // while the page tree's "/Type /Pages" does not. Latin-1 turns each byte into one character,
    // which lets the search run over the binary parts of the file too.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(pdf.readAll()).count(page));
}

}  // namespace

int main(int argc, char** argv)
{
    // Has to come before the application object, which picks its platform plugin when constructed.
    // A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    InstallPrompter(std::make_shared<BenchSupport::PrintingPrompter>());
    BenchSupport::UseReportOptions();
    QTemporaryDir dir;
    auto output = std::make_shared<BenchOutput>();
    output->File = dir.filePath(QStringLiteral("bench.pdf"));
    orvo::InstallOutputDialogs(output);

    const QString line = QStringLiteral("Camper Name, Bunk 12, Archery at the Range, period 3");
    const QString threeLines = QStringLiteral("Archery Lessons\nThe Range\nCabin 1, Cabin 2, Cabin 3");
    struct Work {
        const char* Name;
        std::function<void(orvo::Graphics&)> Calls;
    };
    const Work works[] = {
        {"20,000 Print + NewLine", [&](orvo::Graphics& g) {
             for (int i = 0; i < kLines; ++i) {
                 orvo::Print(g, line);
                 orvo::NewLine(g);
             }
         }},
        {"4,000 pieces of one line", [&](orvo::Graphics& g) {
             // Every sixth piece ends in a space, so the line grows in words of six letters:
             // pieces 0 to 5 give "xxxxxx ". The 4,000 pieces make 666 such words and four letters
             // more, 4,666 characters with no NewLine until the end.
             for (int i = 0; i < kPieces; ++i) orvo::Print(g, i % 6 == 5 ? QStringLiteral("x ") : QStringLiteral("x"));
             orvo::NewLine(g);
         }},
        {"2,000 three-line StringHeight", [&](orvo::Graphics& g) {
             qint64 total = 0;
             for (int i = 0; i < kMeasures; ++i) total += orvo::StringHeight(g, threeLines, 150);
             if (total <= 0) out << "  (no height measured)\n";
         }},
    };
    bool ran = true;
    for (const Work& work : works) {
        for (const qint64 kind : {qint64(orvo::kPDFFile), qint64(orvo::kScreen), qint64(orvo::kTextFile),
                                  qint64(orvo::kCSVFile)}) {
            const bool file = kind == orvo::kTextFile || kind == orvo::kCSVFile;
            // Text and CSV runs share one name, and PDF and preview runs the other, so a file has
            // to be counted before the next run reuses its name.
            output->File = dir.filePath(file ? QStringLiteral("bench.txt") : QStringLiteral("bench.pdf"));
            orvo::ReportParams params;
            // The callback holds work by reference, which is sound because works outlives params.
            params.SetCallback([&work](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
                work.Calls(g);
                return true;
            });
            QElapsedTimer timer;
            timer.start();
            const bool done = orvo::RunReport(QStringLiteral("Bench"), orvo::kOrientationPortrait, false, params, true, kind);
            // Read before the pages are counted, so reading the output back is not part of the
            // time.
            const double seconds = timer.nsecsElapsed() / 1e9;
            const int pages = kind == orvo::kPDFFile ? PdfPages(output->File)
                              : file                 ? FileLines(output->File)
                                                     : int(output->Preview ? output->Preview->CurrentPage + 1 : 0);
            ran = ran && done;
            const QString label = QLatin1String(work.Name) + (kind == orvo::kPDFFile    ? QStringLiteral(" to PDF")
                                                              : kind == orvo::kScreen   ? QStringLiteral(" to the preview")
                                                              : kind == orvo::kTextFile ? QStringLiteral(" to a text file")
                                                                                        : QStringLiteral(" to a CSV file"));
            out << label << ": " << QString::number(seconds, 'f', 3) << " s, " << pages << (file ? " lines" : " pages")
                << (done ? "" : "  (the report did not finish)") << Qt::endl;
            // An unfinished run is not held to the goal, since its time means nothing; it shows up
            // through ran instead. The limit is strict: exactly 2 s misses it.
            BenchSupport::CheckGoal(out, !done || seconds < kGoalSeconds,
                                    label + QStringLiteral(" took %1 s (goal: under 2 s)").arg(seconds, 0, 'f', 3));
        }
    }
    orvo::InstallOutputDialogs(nullptr);
    // Depends only on whether the reports finished; the result of CheckGoal is not used here.
    return ran ? 0 : 1;
}
