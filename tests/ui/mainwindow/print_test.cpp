// File > Print: the schedule of the shown bunk, person or activity-location
// through each output kind (PDF files and a printer that prints to a file,
// the preview, text and CSV files), the staff-confidentiality rule, the
// camper's question, the day range and orientation, the window's own grid
// left as it was, and a preview that runs its report again after the window
// has closed.

#include "mainwindow/MainWindowTestSupport.h"
#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include "data/DBParams.h"
#include "data/ItemTypes.h"
#include "maintenance/DatabaseCheck.h"
#include "model/EventTexts.h"
#include "orvo/Orvo.h"
#include "orvo/Seams.h"
#include "support/ScriptedOutput.h"
#include "ui/controls/MainControls.h"
#include "ui/controls/TabStrip.h"
#include "ui/reports/OutputWindows.h"
#include "ui/reports/frmViewer.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace EventsFixture;

QByteArray ReadFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int PdfPages(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

// The width and height of the first page's media box, in points.
QSizeF MediaBox(const QByteArray& pdf)
{
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)"));
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(pdf));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}
bool Landscape(const QByteArray& pdf) { return qRound(MediaBox(pdf).width()) == 792 && qRound(MediaBox(pdf).height()) == 612; }
bool Portrait(const QByteArray& pdf) { return qRound(MediaBox(pdf).width()) == 612 && qRound(MediaBox(pdf).height()) == 792; }

// A camp of two weeks with the bunk "Cabin 1" (its counselor Dana, campers
// Ann and Bob), an Archery event at the Range for the bunk, the counselor and
// Ann on day 1, period 1, and one on day 8, period 2.
class PrintTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        UseOpenDate(kOpenDate(), 14);
        LogIn();
        Data::DBConnected = true;
        Data::PrintPriv = true;
        Data::StaffPriv = false;
        Data::BunkWord = QStringLiteral("Cabin");
        Data::BunkWordPlural = QStringLiteral("Cabins");
        bunk = camp.Bunks[0];
        counselor = Staff(QStringLiteral("Dana"), QStringLiteral("Lee"), {{QStringLiteral("BunkID"), bunk}});
        ann = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), bunk);
        bob = Camper(QStringLiteral("Bob"), QStringLiteral("Brook"), bunk);
        first = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
        second = Event(camp.ActLoc, camp.EType, 8, camp.Periods[1]);
        for (qint64 e : {first, second}) {
            BunkTicket(e, bunk);
            StaffTicket(e, counselor);
        }
        CamperTicket(first, ann);

        dialogs = std::make_unique<ScopedOutput>();

        window = frmMain::NewWindow();
        window->Grid->resize(700, 400);
    }
    void TearDown() override
    {
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::ClearOpeners();
        frmMain::SetDatabaseCheck(nullptr);
        dialogs.reset();
        DatabaseTest::TearDown();
    }

    void Show(qint64 itemType, qint64 id, bool camper = false)
    {
        window->tabMain->SetCurrentButton(window->FindTab(itemType, id));
        window->radCamper[camper ? 1 : 0]->setChecked(true);
    }
    QString Text() { return QString::fromUtf8(ReadFile((*dialogs)->FileName)); }
    int Uses() const { return (*dialogs)->Printers + (*dialogs)->Saves + int((*dialogs)->Previews.size()); }

    Camp camp;
    qint64 bunk = 0, counselor = 0, ann = 0, bob = 0, first = 0, second = 0;
    QTemporaryDir dir;
    std::unique_ptr<ScopedOutput> dialogs;
    frmMain* window = nullptr;
};

TEST_F(PrintTest, ABunkPrintsItsGridToPdfInLandscapeAndTheGridStaysAsItWas)
{
    Show(ItemType::Bunk, bunk);
    const qint64 drawings = window->GridDrawings();
    Data::PrintTo = orvo::kPDFFile;
    EXPECT_TRUE(window->FilePrint_Action());
    const QByteArray pdf = ReadFile((*dialogs)->FileName);
    EXPECT_EQ(PdfPages(pdf), 1) << "days 0..13 in one grid";
    EXPECT_TRUE(Landscape(pdf)) << MediaBox(pdf).width() << " x " << MediaBox(pdf).height();
    // The window's own grid is not touched.
    EXPECT_EQ(window->GridDrawings(), drawings);
    EXPECT_EQ(window->ShownItemType(), ItemType::Bunk);
    EXPECT_EQ(window->ShownRecordID(), bunk);

    // The user's orientation wins over the report's landscape.
    orvo::Orientation = orvo::kOrientationPortrait;
    Data::DayEnd = 6;
    EXPECT_TRUE(window->FilePrint_Action());
    const QByteArray portrait = ReadFile((*dialogs)->FileName);
    EXPECT_TRUE(Portrait(portrait));
    EXPECT_EQ(PdfPages(portrait), 1);
}

TEST_F(PrintTest, ThePrinterPrintsUnlessItsDialogIsCancelled)
{
    Show(ItemType::ActActLoc, camp.ActLoc);
    Data::PrintTo = orvo::kPrinter;
    (*dialogs)->PrinterAccepted = false;
    EXPECT_FALSE(window->FilePrint_Action());
    EXPECT_FALSE(QFile::exists((*dialogs)->PrinterFile));

    (*dialogs)->PrinterAccepted = true;
    EXPECT_TRUE(window->FilePrint_Action());
    EXPECT_EQ(PdfPages(ReadFile((*dialogs)->PrinterFile)), 1);

    // A cancelled save dialog writes nothing either.
    Data::PrintTo = orvo::kPDFFile;
    (*dialogs)->FileName.clear();
    EXPECT_FALSE(window->FilePrint_Action());
}

TEST_F(PrintTest, WithoutThePrintRightTheOutputGoesToThePreviewWhichRunsAgainAfterTheWindowClosed)
{
    Show(ItemType::Bunk, bunk);
    Data::PrintTo = orvo::kPDFFile;
    Data::PrintPriv = false;
    window->tbPDF->setChecked(true);
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("You are not authorized to print, output is being redirected to the screen."));
        EXPECT_TRUE(window->FilePrint_Action());
    }
    EXPECT_EQ((*dialogs)->Saves, 0);
    ASSERT_EQ((*dialogs)->Previews.size(), 1u);
    ScriptedOutput::Preview& preview = *(*dialogs)->Previews[0];
    EXPECT_EQ(preview.CurrentPage + 1, 1);
    EXPECT_EQ(preview.Shown, QStringLiteral("1 Page"));
    EXPECT_EQ(Data::PrintTo, orvo::kScreen);
    EXPECT_EQ((*dialogs)->ShownOutputKinds, 1) << "every main window's buttons follow";

    // The preview runs the report again on the printer once the right is
    // there, also when the main window that printed it has closed.
    delete window;
    window = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Data::PrintPriv = true;
    preview.Rerun(true);
    EXPECT_EQ(PdfPages(ReadFile((*dialogs)->PrinterFile)), 1);
    EXPECT_EQ(Data::PrintTo, orvo::kScreen);
    preview.Rerun(false);
    EXPECT_EQ(preview.Shown, QStringLiteral("1 Page"));
}

TEST_F(PrintTest, TextAndCsvOutputsHoldTheGridOfTheRange)
{
    Show(ItemType::Bunk, bunk);
    Data::PrintTo = orvo::kTextFile;
    Data::DayBegin = 7;
    EXPECT_TRUE(window->FilePrint_Action());
    const QString text = Text();
    EXPECT_TRUE(text.contains(QStringLiteral("Cabin Cabin 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Dana"))) << "the bunk's staff";
    EXPECT_EQ(text.count(QStringLiteral("Archery")), 1) << "only day 8 lies in the range: " << text.toStdString();

    Data::PrintTo = orvo::kCSVFile;
    EXPECT_TRUE(window->FilePrint_Action());
    EXPECT_TRUE(Text().contains(QStringLiteral("\"Cabin Cabin 1     "))) << Text().toStdString();
    EXPECT_TRUE(Text().contains(QStringLiteral("Archery"))) << Text().toStdString();

    // An activity-location prints its roster.
    Show(ItemType::ActActLoc, camp.ActLoc);
    Data::PrintTo = orvo::kTextFile;
    EXPECT_TRUE(window->FilePrint_Action());
    EXPECT_TRUE(Text().contains(QStringLiteral("Archery Range    "))) << Text().toStdString();
    EXPECT_TRUE(Text().contains(QStringLiteral("Cabin 1"))) << "the event's bunks";
}

TEST_F(PrintTest, ConfidentialStaffInformation)
{
    struct Case {
        const char* What;
        QString Param;  // null: no row in table db
        bool StaffRight;
        bool Confidential;
    };
    const Case cases[] = {
        {"set", QStringLiteral("1"), false, true},
        {"set, user with the Staff right", QStringLiteral("1"), true, false},
        {"0", QStringLiteral("0"), false, false},
        {"empty", QStringLiteral(""), false, false},
        {"not a number", QStringLiteral("yes"), false, false},
        {"leading number", QStringLiteral("2x"), false, true},
        {"missing", QString(), false, false},
    };
    Data::PrintTo = orvo::kTextFile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Data::SQLExecute(QStringLiteral("DELETE FROM db WHERE ParamName='StaffConfidential'"));
        if (!c.Param.isNull()) Data::SetDBParam(QStringLiteral("StaffConfidential"), c.Param);
        Data::StaffPriv = c.StaffRight;
        EXPECT_EQ(frmMain::StaffConfidential(), c.Confidential);

        // A bunk prints without its staff after the notice.
        Show(ItemType::Bunk, bunk);
        {
            ScopedPrompter prompter;
            if (c.Confidential)
                prompter->Expect(QStringLiteral("Staff information is confidential and will not be included"), 1,
                                 kIconCaution);
            EXPECT_TRUE(window->FilePrint_Action());
        }
        EXPECT_EQ(Text().contains(QStringLiteral("Dana")), !c.Confidential) << Text().toStdString();

        // A staff member's schedule is refused outright.
        Show(ItemType::Staff, counselor);
        QFile::remove((*dialogs)->FileName);
        const int uses = Uses();
        {
            ScopedPrompter prompter;
            if (c.Confidential)
                prompter->Expect(
                    QStringLiteral("Staff information is confidential, you cannot view or print staff schedules"), 1,
                    kIconStop);
            EXPECT_EQ(window->FilePrint_Action(), !c.Confidential);
        }
        EXPECT_EQ(Uses(), uses + (c.Confidential ? 0 : 1)) << "no output at all when refused";
        EXPECT_EQ(QFile::exists((*dialogs)->FileName), !c.Confidential);
    }
}

TEST_F(PrintTest, ACamperPrintsAloneOrWithTheWholeBunkOrNotAtAll)
{
    Data::SetDBParam(QStringLiteral("StaffConfidential"), QStringLiteral("1"));
    Show(ItemType::Staff, ann, true);
    Data::PrintTo = orvo::kTextFile;
    const QString question = QStringLiteral("Print individual or Cabin?");
    for (int answer : {3, 0}) {
        ScopedPrompter prompter;
        prompter->Expect(question, answer, kIconQuestion);
        EXPECT_FALSE(window->FilePrint_Action());
    }
    EXPECT_EQ(Uses(), 0);
    {
        ScopedPrompter prompter;
        prompter->Expect(question, 1);
        EXPECT_TRUE(window->FilePrint_Action());
        ASSERT_EQ(prompter->Seen().size(), 1u);
        EXPECT_EQ(prompter->Seen()[0].ActionCaption, QStringLiteral("Individual"));
        EXPECT_EQ(prompter->Seen()[0].AlternateCaption, QStringLiteral("Cabin"));
        EXPECT_EQ(prompter->Seen()[0].DefaultCode, 2);
    }
    EXPECT_TRUE(Text().contains(QStringLiteral("Ann"))) << Text().toStdString();
    EXPECT_FALSE(Text().contains(QStringLiteral("Bob")));
    EXPECT_TRUE(Text().contains(QStringLiteral("Archery"))) << "her own sign-up";
    CamperTicket(second, bob);
    {
        ScopedPrompter prompter;
        prompter->Expect(question, 2);
        EXPECT_TRUE(window->FilePrint_Action());
    }
    // A day table of her bunk's campers, a row each: the label's lines under
    // each other, its row's cells beside its first.
    EXPECT_TRUE(Text().contains(QStringLiteral("Cabin Cabin 1      "))) << Text().toStdString();
    EXPECT_TRUE(Text().contains(QRegularExpression(QStringLiteral("(^|\\n)Avery[^\\n]*\\r?\\n     Ann"))))
        << Text().toStdString();
    EXPECT_TRUE(Text().contains(QRegularExpression(QStringLiteral("(^|\\n)Brook[^\\n]*\\r?\\n     Bob"))));
    EXPECT_FALSE(Text().contains(QStringLiteral("Dana"))) << "a counselor is no camper";

    // A camper without a bunk has no bunk to print.
    const qint64 loner = Camper(QStringLiteral("Cy"), QStringLiteral("Cole"), 0);
    Show(ItemType::Staff, loner, true);
    ScopedPrompter prompter;
    prompter->Expect(question, 2);
    prompter->ExpectPrefix(QStringLiteral("Cy"));
    EXPECT_FALSE(window->FilePrint_Action());
}

TEST_F(PrintTest, TheDatabaseCheckRunsOnlyOnAnOpenedOutput)
{
    std::vector<bool> runs;
    frmMain::SetDatabaseCheck([&runs](orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*) {
        runs.push_back(params.Value(QStringLiteral("Repair")).toBool());
        EXPECT_TRUE(params.Callback());
        orvo::Print(g, QStringLiteral("No errors found"), 0, false);
        return true;
    });
    Data::AdminPriv = true;
    Data::UpdatePriv = true;

    // The printer dialog cancelled: no check, nothing repaired.
    Data::PrintTo = orvo::kPrinter;
    (*dialogs)->PrinterAccepted = false;
    EXPECT_FALSE(window->ToolsRepairDatabase_Action());
    EXPECT_TRUE(runs.empty());

    Data::PrintTo = orvo::kTextFile;
    EXPECT_TRUE(window->ToolsCheckDatabase_Action());
    EXPECT_TRUE(window->ToolsRepairDatabase_Action());
    EXPECT_EQ(runs, (std::vector<bool>{false, true}));
    EXPECT_EQ((*dialogs)->LastDefaultName, QStringLiteral("Database Errors.txt"));
    EXPECT_EQ(Text(), QStringLiteral("No errors found"));

    // Without a check routine the commands say so and open no output.
    frmMain::SetDatabaseCheck(nullptr);
    const int uses = Uses();
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("This is not available yet."));
    EXPECT_FALSE(window->ToolsCheckDatabase_Action());
    EXPECT_EQ(Uses(), uses);
}

TEST_F(PrintTest, TheStatusLineNamesTheCheckedGroupsAndTheResult)
{
    frmMain::SetDatabaseCheck(Maintenance::CheckDatabase);
    Data::PrintTo = orvo::kTextFile;
    EXPECT_TRUE(window->ToolsCheckDatabase_Action());
    EXPECT_EQ(window->lblStatus->text(), QStringLiteral("Database check complete, 0 errors found"));
    EXPECT_TRUE(Text().startsWith(QStringLiteral("Checking Orphan Event Groups")));
}

// On the screen the check shows what the text file lists: its page holds the
// findings' lines, and the preview window shows that page once the check has
// ended, not the blank page it showed while the check ran (the check's
// progress lets windows paint in the middle of the run).
TEST_F(PrintTest, TheDatabaseCheckShowsItsFindingsInThePreview)
{
    // An unused event group and an event without an activity (and so without
    // its period, day and type either).
    ASSERT_GT(TestDB::InsertRecord(ItemType::EGroup), 0);
    ASSERT_GT(TestDB::InsertRecord(ItemType::Event, {{QStringLiteral("ActID"), 0}, {QStringLiteral("Custom"), QString()}}),
              0);
    frmMain::SetDatabaseCheck(Maintenance::CheckDatabase);
    Data::PrintTo = orvo::kTextFile;
    ASSERT_TRUE(window->ToolsCheckDatabase_Action());
    const QStringList lines = Text().split(QLatin1Char('\n'));
    ASSERT_TRUE(lines.contains(QStringLiteral("1 unused Event Group(s) found"))) << Text().toStdString();
    ASSERT_TRUE(lines.contains(QStringLiteral("1 Events without Activity found"))) << Text().toStdString();
    ASSERT_TRUE(lines.last().startsWith(QStringLiteral("Database check complete, "))) << Text().toStdString();

    // The program's own preview windows.
    const auto kept = orvo::InstallOutputDialogs(std::make_shared<Reports::QtOutputDialogs>());
    struct Restore {
        std::shared_ptr<orvo::OutputDialogs> Kept;
        ~Restore()
        {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (qobject_cast<frmViewer*>(widget)) delete widget;
            orvo::InstallOutputDialogs(Kept);
        }
    } restore{kept};
    Data::PrintTo = orvo::kScreen;
    ASSERT_TRUE(window->ToolsCheckDatabase_Action());
    auto* check = dynamic_cast<frmViewer*>(orvo::CurrentViewer);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->lblStatus->text(), QStringLiteral("1 Page"));

    // The same lines printed by a plain routine give the same page.
    orvo::ReportParams params;
    params.SetCallback([&lines](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines[i].isEmpty()) orvo::Print(g, lines[i], 0, false);
            if (i + 1 < lines.size()) orvo::NewLine(g, 1);
        }
        return true;
    });
    ASSERT_TRUE(orvo::RunReport(QStringLiteral("Database Errors"), orvo::kOrientationPortrait, false, params, false));
    auto* plain = dynamic_cast<frmViewer*>(orvo::CurrentViewer);
    ASSERT_NE(plain, check);
    EXPECT_TRUE(check->pictViewer[0] == plain->pictViewer[0]) << "the page holds the findings' lines";

    // What the window shows, as the window system holds it, is that page.
    QCoreApplication::processEvents();
    const QRect area = check->cvViewer->geometry();
    const QImage shown = check->screen()->grabWindow(check->winId(), area.x(), area.y(), area.width(), area.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    QImage page(area.size() * check->devicePixelRatio(), QImage::Format_RGB32);
    page.setDevicePixelRatio(check->devicePixelRatio());
    page.fill(check->cvViewer->palette().window().color());
    {
        QPainter painter(&page);
        check->cvViewer_Paint(painter);
    }
    ASSERT_EQ(shown.size(), page.size());
    EXPECT_TRUE(shown == page) << "the preview shows the page as the check drew it";
}

TEST_F(PrintTest, NothingShownPrintsNothing)
{
    Data::PrintTo = orvo::kPDFFile;
    ScopedPrompter prompter;
    EXPECT_TRUE(window->FilePrint_Action());
    EXPECT_EQ(Uses(), 0);
}

}  // namespace
