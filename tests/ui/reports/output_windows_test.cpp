// The engine's Qt dialogs offscreen, answered in place of the user (no
// dialog is shown): the save dialog opens in the folder the engine offers
// with the report's name and file type, and the print dialog offers the
// printer and paper chosen at the last print of the run.

#include "data/Data.h"
#include "orvo/Orvo.h"
#include "orvo/OutputKind.h"
#include "ui/reports/OutputWindows.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Keeps the global print kind, save folder and print right, and restores them after each test. The
// temporary folder receives the files the tests write and is removed with the fixture.
class OutputWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        keptKind = Data::PrintTo;
        keptFolder = orvo::SaveFolder;
        keptPrintRight = Data::PrintPriv;
        Data::PrintPriv = true;
    }
    void TearDown() override
    {
        orvo::InstallOutputDialogs(previous);
        Data::PrintTo = keptKind;
        orvo::SaveFolder = keptFolder;
        Data::PrintPriv = keptPrintRight;
    }

    QTemporaryDir dir;
    // Filled only by the save dialog test, which installs its dialogs in the engine. The print
    // dialog test calls its own object directly and leaves this null.
    std::shared_ptr<orvo::OutputDialogs> previous;
    qint64 keptKind = 0;
    QString keptFolder;
    bool keptPrintRight = false;
};

TEST_F(OutputWindows, TheSaveDialogOpensWhereTheEngineSaysWithTheReportsNameAndType)
{
    struct Seen {
        QString Folder, Proposed, Suffix;
        bool Saving = false;
    };
    std::vector<Seen> seen;
    QStringList answers;
    // The install call returns the dialogs used until now, which TearDown puts back. The print
    // runner is left empty since only files are saved here; the second function stands in for the
    // user, noting how the dialog was set up before it answers.
    previous = orvo::InstallOutputDialogs(std::make_shared<Reports::QtOutputDialogs>(
        Reports::QtOutputDialogs::PrintDialogRunner(), [&](QFileDialog& dialog) {
            seen.push_back({dialog.directory().absolutePath(),
                            dialog.selectedFiles().value(0), dialog.defaultSuffix(),
                            dialog.acceptMode() == QFileDialog::AcceptSave});
            // With the answers used up, a further dialog gets an empty name, and the count of
            // dialogs below would show it.
            return answers.isEmpty() ? QString() : answers.takeFirst();
        }));
    const QString chosen = dir.filePath(QStringLiteral("reports"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    orvo::SaveFolder.clear();
    // Read before the reports run, because choosing a file changes the folder offered next.
    const QString first = orvo::SaveFolderOffered();
    // The answers are in lower case while the report is named "Roster", so a proposed name can't
    // be mistaken for one chosen earlier.
    answers << QDir(chosen).filePath(QStringLiteral("roster.txt")) << QDir(chosen).filePath(QStringLiteral("roster.csv"));

    orvo::ReportParams params;
    params.SetCallback([](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
        orvo::Print(g, QStringLiteral("roster"));
        return true;
    });
    // The order matters: the text file is saved to the chosen folder first, and the CSV run then
    // shows that this folder is offered again.
    for (const qint64 kind : {orvo::kTextFile, orvo::kCSVFile})
        orvo::RunReport(QStringLiteral("Roster"), orvo::kOrientationPortrait, false, params, true, kind);
    ASSERT_EQ(seen.size(), 2u);
    // Canonical paths are compared because one folder can be reached by different paths, through a
    // symbolic link for example.
    EXPECT_EQ(QDir(seen[0].Folder).canonicalPath(), QDir(first).canonicalPath()) << "the folder offered at first";
    EXPECT_EQ(QFileInfo(seen[0].Proposed).fileName(), QStringLiteral("Roster.txt")) << "the report's name proposed";
    EXPECT_EQ(QFileInfo(seen[0].Proposed).dir().canonicalPath(), QDir(first).canonicalPath());
    EXPECT_EQ(seen[0].Suffix, QStringLiteral("txt"));
    EXPECT_TRUE(seen[0].Saving);
    EXPECT_TRUE(QFile::exists(QDir(chosen).filePath(QStringLiteral("roster.txt"))));
    EXPECT_EQ(seen[1].Folder, chosen) << "the folder chosen last";
    // The name again comes from the report's title, with the new file type; only the folder is
    // taken from the last choice.
    EXPECT_EQ(seen[1].Proposed, QDir(chosen).filePath(QStringLiteral("Roster.csv")));
    EXPECT_EQ(seen[1].Suffix, QStringLiteral("csv"));
}

TEST_F(OutputWindows, ThePrintDialogOffersThePrinterAndPaperChosenLast)
{
    // The paper a new printer has here, and another one to choose.
    const QPageSize fresh = QPrinter(QPrinter::HighResolution).pageLayout().pageSize();
    // Always a paper unlike the default: Letter where a new printer has A4, otherwise A4. A
    // remembered choice can then be told from the default on any machine.
    const QPageSize other(fresh.id() == QPageSize::A4 ? QPageSize::Letter : QPageSize::A4);
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));

    struct Offered {
        QPageSize Paper;
        QPrinter::OutputFormat Format;
        QString File;
        QPageLayout::Orientation Orientation;
    };
    std::vector<Offered> offered;
    // What the user does in each dialog: choose and accept, or cancel.
    std::vector<std::function<bool(QPrinter&)>> user{
        [&](QPrinter& printer) {
            // Printing to a PDF file keeps the test off real printers, and gives a format and file
            // name that later dialogs must offer again.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            printer.setPageSize(other);
            return true;
        },
        [](QPrinter&) { return true; },
        [](QPrinter& printer) {
            // Changes the paper and then cancels. The dialog after this one must still offer the
            // paper accepted before, not A5.
            printer.setPageSize(QPageSize(QPageSize::A5));
            return false;
        },
        [](QPrinter&) { return true; },
    };
    size_t next = 0;
    Reports::QtOutputDialogs dialogs([&](QPrinter& printer) {
        // Noted before the user's step runs, so this holds what the dialog offered and not what
        // was chosen in it.
        offered.push_back({printer.pageLayout().pageSize(), printer.outputFormat(), printer.outputFileName(),
                           printer.pageLayout().orientation()});
        // Each dialog takes the next step; at() throws if more dialogs open than there are steps.
        return user.at(next++)(printer);
    });

    std::unique_ptr<orvo::PrintJob> job = dialogs.OpenPrinter(QStringLiteral("Roster"), false);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->SheetPoints(), other.sizePoints()) << "the job on the paper chosen";
    // Each job is released before the next is opened, as they all print to the same file.
    job.reset();
    job = dialogs.OpenPrinter(QStringLiteral("Roster"), true);
    ASSERT_TRUE(job);
    // Width and height change places: Letter, 612 by 792 points, becomes 792 by 612.
    EXPECT_EQ(job->SheetPoints(), other.sizePoints().transposed()) << "and turned for a landscape report";
    job.reset();
    EXPECT_FALSE(dialogs.OpenPrinter(QStringLiteral("Roster"), false)) << "cancelled";
    job = dialogs.OpenPrinter(QStringLiteral("Roster"), false);
    ASSERT_TRUE(job);
    job.reset();

    ASSERT_EQ(offered.size(), 4u);
    EXPECT_TRUE(offered[0].Paper.isEquivalentTo(fresh));
    // Starts at 1 because the first dialog had no earlier choice to offer. The last round covers
    // the dialog that follows the cancelled one.
    for (size_t i = 1; i < offered.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(offered[i].Paper.isEquivalentTo(other)) << offered[i].Paper.name().toStdString();
        EXPECT_EQ(offered[i].Format, QPrinter::PdfFormat);
        EXPECT_EQ(offered[i].File, file);
    }
    EXPECT_EQ(offered[1].Orientation, QPageLayout::Landscape) << "the report's own orientation";
    // The second dialog was landscape, so portrait here shows that orientation follows the
    // report's flag and is not remembered like the paper.
    EXPECT_EQ(offered[3].Orientation, QPageLayout::Portrait);
}

}  // namespace
