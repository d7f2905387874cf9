// The report buttons of the reports window that no other benchmark runs, each
// pressed as the window presses it (Reports::Launch with the window's
// options, every bunk, unit, department or camper chosen) on a generated camp
// and on one twice its size, against the server named by BRELLWICK_DB_*: the
// activity summaries of bunks, sign-up types, units and departments, the
// department schedules by time and by staff, the camper schedules bunk by
// bunk, the sociograms, the sign-up sheets, the events without bunk
// counselors, the event list, the missing people and the available
// facilities of a day, the overloaded locations (with and without staff), the
// bunk gender issues, the medical events of a day, the three medication lists
// and each row of "Staff with no". Schedules, sheets and sociograms run over
// the first week, the rest over the season. Each button's report goes to a
// PDF file, once to warm up and then timed; goals: a printout (the schedules,
// the sheets and the sociograms) within 1.5 s and twice its drawing, any
// other report within 1 s, and no more round trips on the camp twice the size.
//
// The text output of every report can be saved (--save-text=folder) and
// compared with a saved one (--compare-text=folder), and so can the PDF files
// (--save-pdf, --compare-pdf), so that a change to a report is shown to print
// the same pages. --only=cmdName presses one button.
//
//   bench_report_buttons [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--no-double] [--only=cmdName]
//                        [--save-text=folder] [--compare-text=folder] [--save-pdf=folder] [--compare-pdf=folder]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "orvo/Orvo.h"
#include "orvo/Seams.h"
#include "reports/launchers/Launch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

namespace {

using BenchSupport::Goal;

// Report files numbered in the order a press writes them (the available
// facilities write one a period).
struct NumberedOutput : BenchSupport::FileOutput {
    QString Folder, Stem;
    QStringList Written;
    QString SaveFileName(const QString&, const QString&, const QString& filter) override
    {
        const QString extension = filter.contains(QLatin1String("pdf"), Qt::CaseInsensitive) ? QStringLiteral(".pdf")
                                                                                              : QStringLiteral(".txt");
        const QString file = QDir(Folder).filePath(QStringLiteral("%1-%2%3").arg(Stem).arg(Written.size() + 1).arg(extension));
        QFile::remove(file);
        Written << file;
        return file;
    }
};

struct Button {
    QString Name;   // the button, "cmdBunkActSum"
    QString Label;  // the step as the table names it
    Goal Kind = Goal::CampWork;
    bool FirstWeek = false;  // else the season
    Reports::LaunchOptions Options;
};

std::vector<Button> Buttons()
{
    Reports::LaunchOptions plain;
    Reports::LaunchOptions day = plain;  // the Events page: the second day, every period
    day.EventDayOfCamp = 1;
    day.FirstPeriodID = BenchSupport::FirstValue(QStringLiteral("SELECT PeriodID FROM period ORDER BY DisplayOrder LIMIT 1"));
    day.LastPeriodID =
        BenchSupport::FirstValue(QStringLiteral("SELECT PeriodID FROM period ORDER BY DisplayOrder DESC LIMIT 1"));
    day.IncludeCampersEventList = true;
    Reports::LaunchOptions medical = plain;
    medical.MedDateText = DateText(Data::OpenDate.addDays(1));

    std::vector<Button> list = {
        {QStringLiteral("cmdBunkActSum"), QStringLiteral("Bunk Activity Summary, season"), Goal::CampWork, false, plain},
        {QStringLiteral("cmdETypeActSum"), QStringLiteral("Signup Event Type Activity Summary, season"), Goal::CampWork,
         false, plain},
        {QStringLiteral("cmdUnitActSum"), QStringLiteral("Unit Activity Summary, season"), Goal::CampWork, false, plain},
        {QStringLiteral("cmdDeptActivitySummary"), QStringLiteral("Department Activity Summary, season"), Goal::CampWork,
         false, plain},
        {QStringLiteral("cmdDeptSchedulesTime"), QStringLiteral("Department Schedules by time, week 1"), Goal::Printout,
         true, plain},
        {QStringLiteral("cmdDeptSchedulesStaff"), QStringLiteral("Department Schedules by staff, week 1"),
         Goal::Printout, true, plain},
        {QStringLiteral("cmdCamperBunkSchedule"), QStringLiteral("Camper Schedules bunk by bunk, week 1"),
         Goal::Printout, true, plain},
        {QStringLiteral("cmdSociogram"), QStringLiteral("Sociograms, every bunk, week 1"), Goal::Printout, true, plain},
        {QStringLiteral("cmdSignupSheets"), QStringLiteral("Signup Sheets, every camper, week 1"), Goal::Printout, true,
         plain},
        {QStringLiteral("cmdNoBunkCounselor"), QStringLiteral("Events without Bunk Counselors, season"), Goal::CampWork,
         false, plain},
        {QStringLiteral("cmdEventList"), QStringLiteral("Event List, day 1, every period"), Goal::CampWork, false, day},
        {QStringLiteral("cmdMissingPeople"), QStringLiteral("Missing People, day 1, every period"), Goal::CampWork, false,
         day},
        {QStringLiteral("cmdAvailableFacilities"), QStringLiteral("Available Facilities, day 1, every period"),
         Goal::CampWork, false, day},
        {QStringLiteral("cmdOverloadedLoc"), QStringLiteral("Overloaded Locations, season"), Goal::CampWork, false,
         plain},
        {QStringLiteral("cmdOverloadedLocNoStaff"), QStringLiteral("Overloaded Locations without staff, season"),
         Goal::CampWork, false, plain},
        {QStringLiteral("cmdBunkGender"), QStringLiteral("Bunk Gender Issues, season"), Goal::CampWork, false, plain},
        {QStringLiteral("cmdEventsWithMeds"), QStringLiteral("Medical Events, day 1"), Goal::CampWork, false, medical},
        {QStringLiteral("cmdAllMeds"), QStringLiteral("Medication List, season"), Goal::CampWork, false, plain},
        {QStringLiteral("cmdAllMeds1"), QStringLiteral("Medication List by date, season"), Goal::CampWork, false, plain},
        {QStringLiteral("cmdMedsByTime"), QStringLiteral("Campers with Medications, season"), Goal::CampWork, false,
         plain},
    };
    for (const char* row : {"Birth Date", "Department", "EMail Address", "Skills", "Time Off", "Gender", "Slack ID"}) {
        Button b{QStringLiteral("cmdNo"), QStringLiteral("Staff with no %1").arg(QLatin1String(row)), Goal::CampWork,
                 false, plain};
        b.Options.StaffWithNoText = QLatin1String(row);
        list.push_back(b);
    }
    return list;
}

// The file stem of a button's output: the button, and the row for "Staff with no".
QString Stem(const Button& b)
{
    return b.Options.StaffWithNoText.isEmpty() ? b.Name
                                               : b.Name + QLatin1Char('-') + QString(b.Options.StaffWithNoText).remove(' ');
}

// One press to files of the kind; the files' bytes, or why the press did not run.
QString Press(NumberedOutput& output, const Button& b, qint64 kind, std::vector<QByteArray>* files = nullptr)
{
    Data::PrintTo = kind;
    Data::DayBegin = 0;
    Data::DayEnd = b.FirstWeek ? std::min<qint64>(6, Data::MaxDay) : Data::MaxDay;
    output.Stem = Stem(b);
    output.Written.clear();
    const Reports::LaunchResult result = Reports::Launch(b.Name, b.Options);
    if (result.Outcome != Reports::LaunchOutcome::Ran)
        return QStringLiteral("the press ended with outcome %1").arg(int(result.Outcome));
    if (files) {
        files->clear();
        for (const QString& name : output.Written) {
            QFile file(name);
            files->push_back(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
    }
    return QString();
}

// Chooses every record of the list in the order the lists show them.
std::optional<QList<qint64>> EveryRecord(qint64 listCode)
{
    const auto ids = [](const char* sql) {
        QList<qint64> list;
        for (const QString& id : BenchSupport::Ids(QLatin1String(sql))) list << id.toLongLong();
        return list;
    };
    switch (listCode) {
    case ItemType::Bunk: return ids("SELECT BunkID FROM bunk ORDER BY DisplayOrder, BunkID");
    case ItemType::Unit: return ids("SELECT UnitID FROM unit ORDER BY DisplayOrder, UnitID");
    case ItemType::Dept: return ids("SELECT DeptID FROM dept ORDER BY `Name`, DeptID");
    case ItemType::Act: return ids("SELECT ActID FROM act ORDER BY `Name`, ActID");
    case ItemType::ActActLoc: return ids("SELECT ActLocID FROM actloc ORDER BY ActLocID");
    default: return std::nullopt;
    }
}

// Every person of the picker's kind: 1 staff, 3 campers, else everybody.
std::optional<QList<qint64>> EveryPerson(int kind)
{
    const QString where = kind == 1 ? QStringLiteral(" AND StaffType<10")
                                    : (kind == 3 ? QStringLiteral(" AND StaffType>=10") : QString());
    QList<qint64> list;
    for (const QString& id :
         BenchSupport::Ids(QStringLiteral("SELECT StaffID FROM staff WHERE Active<>0") + where +
                           QStringLiteral(" ORDER BY Lastname, Firstname, StaffID")))
        list << id.toLongLong();
    return list;
}

// What the medical buttons need: medications for everybody and a quarter of
// the activities that need them.
bool PrepareMedical()
{
    return BenchSupport::GiveEveryoneMedications() &&
           Data::SQLExecute(QStringLiteral("UPDATE act SET MedsNeeded=1, Seq=Seq+1 WHERE MOD(ActID, 4)=0"));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const QString only = BenchSupport::Option(args, QStringLiteral("only"), QString());
    const QString saveText = BenchSupport::Option(args, QStringLiteral("save-text"), QString());
    const QString compareText = BenchSupport::Option(args, QStringLiteral("compare-text"), QString());
    const QString savePdf = BenchSupport::Option(args, QStringLiteral("save-pdf"), QString());
    const QString comparePdf = BenchSupport::Option(args, QStringLiteral("compare-pdf"), QString());
    QTemporaryDir dir;
    auto output = std::make_shared<NumberedOutput>();
    output->Folder = dir.path();
    BenchSupport::CampTable table(out);
    bool same = true;

    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_report_buttons"), [&](int camp) {
        BenchSupport::UseReportOptions();
        orvo::InstallOutputDialogs(output);
        const Reports::RecordChooser records = Reports::SetRecordChooser(EveryRecord);
        const Reports::PeopleChooser people = Reports::SetPeopleChooser(EveryPerson);
        const bool prepared = PrepareMedical();
        if (!prepared) out << "The camp could not be given its medications." << Qt::endl;
        for (const Button& b : Buttons()) {
            if (!only.isEmpty() && b.Name != only) continue;
            Press(*output, b, orvo::kPDFFile);  // warm: statements prepared, caches filled
            std::vector<QByteArray> pdf;
            table.Note(camp, b.Label, b.Kind,
                       BenchSupport::TimeStep(1, [&] { return Press(*output, b, orvo::kPDFFile, &pdf); }));
            for (size_t i = 0; i < pdf.size(); ++i)
                same = BenchSupport::SaveOrComparePdf(
                           out, savePdf, comparePdf,
                           BenchSupport::ResultName(camp, QStringLiteral("%1-%2.pdf").arg(Stem(b)).arg(i + 1)), pdf[i]) &&
                       same;
            if (saveText.isEmpty() && compareText.isEmpty()) continue;
            std::vector<QByteArray> text;
            const QString error = Press(*output, b, orvo::kTextFile, &text);
            QByteArray all;
            for (const QByteArray& file : text) all += BenchSupport::WithoutTimes(file);
            same = error.isEmpty() &&
                   BenchSupport::SaveOrCompareText(out, saveText, compareText,
                                                   BenchSupport::ResultName(camp, Stem(b) + QStringLiteral(".txt")), all) &&
                   same;
        }
        Reports::SetRecordChooser(records);
        Reports::SetPeopleChooser(people);
        orvo::InstallOutputDialogs(nullptr);
        return prepared;
    });
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
