// The camper schedule issues: each section's stored SELECT is read whole,
// then the texts of its people and events are read in batches, and the
// findings are written.

#include "reports/analysis/CamperIssues.h"

#include "reports/launchers/Statements.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "data/WaitCursor.h"
#include "model/EventTexts.h"
#include "model/People.h"

#include <QHash>
#include <QList>

#include <vector>

namespace Reports {

namespace {

// Runs a fixed series of schedule checks and writes what each one finds, either as printed lines
// or as rows of the issue list. PrintCamperScheduleIssues walks kSections in order; for each entry
// ReadFindings turns the rows of its statement into Finding records, and WriteSection looks up the
// names and descriptions they need and words them. The section's kind steers both steps, so a new
// kind needs a case in each of the two switches. Data::PrintTo is the shared setting that Write
// consults to choose between the two forms of output.
enum class Section { Unscheduled, Multi, DifferentCampers, TooMuch, Gender, OverMaxCampers };

// Key finds the statement in the report's parameters, while Kind decides which columns are read
// from it and how they are worded, so the two must agree within an entry.
struct SectionInfo {
    Section Kind;
    const char* Key;
    const char* Caption;
    qint64 LinesAfter;  // line ends after the section's last finding
};

// The order here is the order of the output, and the number of entries is the total the progress
// counts up to.
const SectionInfo kSections[] = {
    {Section::Unscheduled, "sql_unscheduled", "Unscheduled:", 3},
    {Section::Multi, "sql_multi", "Multiple events at the same time:", 3},
    {Section::DifferentCampers, "sql_different_campers", "Continued event has different campers:", 3},
    {Section::TooMuch, "sql_toomuch", "Too many of the same activty:", 0},
    {Section::Gender, "sql_gender", "Wrong gender in event:", 0},
    {Section::OverMaxCampers, "sql_overmaxcampers", "Too many campers (over safety or equipment limits):", 3},
};

// One row of a section as the report reads it; which fields count depends
// on the section.
struct Finding {
    // 0 stands for no person, and likewise no event below; WriteSection leaves such IDs out of its
    // lookups.
    qint64 PersonID = 0;
    qint64 EventID = 0;
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
    QString Count;     // Cnt or CamperCount, as the database gives it
    QString Limit;     // MaxPerDayCamper or MaxCampers
    QString ActName;
};

QString Text(const Data::RowSet& rows, const char* column)
{
    return rows.Column(QLatin1String(column)).StringValue();
}
qint64 Integer(const Data::RowSet& rows, const char* column)
{
    return rows.Column(QLatin1String(column)).IntegerValue();
}

// The section's findings in the order of its rows; false when the query failed.
bool ReadFindings(const SectionInfo& section, const orvo::ReportParams& params, std::vector<Finding>& findings)
{
    const BoundStatement statement = StoredStatement(params, QLatin1String(section.Key));
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, statement.Sql, statement.Values)) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        // A fresh record for each row keeps the fields a section doesn't set at 0 or empty, which
        // WriteSection relies on.
        Finding f;
        switch (section.Kind) {
        case Section::Unscheduled:
        case Section::Gender:
            f.PersonID = Integer(rows, "StaffID");
            f.EventID = Integer(rows, "EventID");
            findings.push_back(f);
            break;
        // The row stands for a time slot and not for one event, so EventID stays 0 and no
        // description is looked up.
        case Section::Multi:
            f.PersonID = Integer(rows, "CamperStaffID");
            f.Count = Text(rows, "Cnt");
            f.DayOfCamp = Integer(rows, "DayOfCamp");
            f.PeriodID = Integer(rows, "PeriodID");
            findings.push_back(f);
            break;
        case Section::DifferentCampers:
            // Every camper who stands in only one of the two events.
            f.EventID = Integer(rows, "EventID");
            // One row can give several findings or none. Each push_back stores a copy, so only
            // PersonID has to change between campers.
            for (const qint64 camper : CombineIDLists(Text(rows, "E1List"), Text(rows, "E2List"))) {
                f.PersonID = camper;
                findings.push_back(f);
            }
            break;
        case Section::TooMuch:
            // A count that just reaches the limit is no issue: with a limit of 2, a count of 2 is
            // dropped and a count of 3 is kept. The break leaves the switch only, so reading goes
            // on with the next row.
            if (Integer(rows, "MaxPerDayCamper") >= Integer(rows, "Cnt")) break;
            f.PersonID = Integer(rows, "CamperStaffID");
            f.Count = Text(rows, "Cnt");
            f.Limit = Text(rows, "MaxPerDayCamper");
            f.ActName = Text(rows, "ScheduledActName");
            f.DayOfCamp = Integer(rows, "DayOfCamp");
            findings.push_back(f);
            break;
        case Section::OverMaxCampers:
            f.EventID = Integer(rows, "EventID");
            f.Count = Text(rows, "CamperCount");
            f.Limit = Text(rows, "MaxCampers");
            findings.push_back(f);
            break;
        }
    }
    rows.Close();
    return true;
}

// Writes one finding: a line split at 30 % of the page (second empty: no
// tab), or the issue row.
void Write(orvo::Graphics& g, orvo::IssueSink* issues, qint64 itemType, qint64 recordId, const QString& issue,
           const QString& first, const QString& second = QString())
{
    // Only the issue list uses itemType, recordId and issue; only the printed line uses first and
    // second.
    if (Data::PrintTo == orvo::kIssueList) {
        orvo::AddIssue(issues, itemType, recordId, issue);
        return;
    }
    orvo::Print(g, first, 0, false);
    // The test is for a null string, not an empty one. A description missing from the lookup is
    // null too, so that line ends after the name.
    if (!second.isNull()) {
        orvo::Tab(g, 30);
        orvo::Print(g, second, 0, false);
    }
    orvo::NewLine(g, 1);
}

// Writes the findings of one section under its caption; false when the
// names or descriptions could not be read (reported), before any line.
bool WriteSection(orvo::Graphics& g, orvo::IssueSink* issues, const SectionInfo& section,
                  const std::vector<Finding>& findings)
{
    // An ID is added once per finding, so a camper with three findings stands in the list three
    // times.
    QList<qint64> people, events;
    for (const Finding& f : findings) {
        if (f.PersonID != 0) people << f.PersonID;
        if (f.EventID != 0) events << f.EventID;
    }
    bool namesRead = true, descriptionsRead = true;
    // Without people the query is skipped and namesRead keeps its true, so an empty list doesn't
    // count as a failure.
    const QHash<qint64, QString> names =
        people.isEmpty() ? QHash<qint64, QString>() : People::PersonNames(people, false, false, &namesRead);
    if (!namesRead) return false;
    QHash<qint64, QString> descriptions;
    if (!events.isEmpty())
        descriptions = section.Kind == Section::DifferentCampers
                           ? Events::LevelTwoDescriptions(events, true, false, &descriptionsRead)
                           : Events::EventDescriptions(events, true, &descriptionsRead);
    if (!descriptionsRead) return false;

    // The caption is written even when the section has no findings.
    orvo::Print(g, QLatin1String(section.Caption), 0, false);
    orvo::NewLine(g, 1);
    const qint64 camper = ItemType::Camper;
    const qint64 event = ItemType::Event;
    for (const Finding& f : findings) {
        // An ID that the lookup didn't return gives an empty text here; the finding is still
        // written.
        const QString person = names.value(f.PersonID);
        const QString description = descriptions.value(f.EventID);
        switch (section.Kind) {
        case Section::Unscheduled:
            Write(g, issues, camper, f.PersonID, person + QStringLiteral(" Unscheduled ") + description, person,
                  description);
            break;
        case Section::Multi: {
            const QString slot =
                f.Count + QStringLiteral(" Events ") + Data::DayPeriodText(f.DayOfCamp, f.PeriodID, QString());
            Write(g, issues, camper, f.PersonID, person + QLatin1Char(' ') + slot, person, slot);
            break;
        }
        // No second text is passed, so person and description stand together on the printed line
        // without a tab. The issue row puts the description first instead.
        case Section::DifferentCampers:
            Write(g, issues, camper, f.PersonID,
                  description + QLatin1Char(' ') + person + QStringLiteral(" Continued event has different campers"),
                  person + QLatin1Char(' ') + description);
            break;
        case Section::TooMuch: {
            // Count comes before limit: 3 events against a limit of 2 begin the text with "3/2",
            // followed by the activity and the date.
            const QString count = f.Count + QLatin1Char('/') + f.Limit + QLatin1Char(' ') + f.ActName +
                                  QStringLiteral("  ") + WeekdayDateText(Data::DateOfDayOfCamp(0, f.DayOfCamp));
            Write(g, issues, camper, f.PersonID, person + QLatin1Char(' ') + count, person, count);
            break;
        }
        // The finding has both a person and an event, but its issue row is filed under the event.
        case Section::Gender:
            Write(g, issues, event, f.EventID, person + QStringLiteral(" incorrect gender in ") + description, person,
                  description);
            break;
        case Section::OverMaxCampers: {
            const QString counts = f.Count + QStringLiteral(" / ") + f.Limit;
            Write(g, issues, event, f.EventID,
                  QStringLiteral("Too many campers: ") + counts + QStringLiteral("   ") + description,
                  description + QStringLiteral("  ") + counts);
            break;
        }
        }
    }
    // Each finding has already ended its own line, so 3 leaves three blank lines, and 0 puts the
    // next caption directly below.
    if (section.LinesAfter > 0) orvo::NewLine(g, section.LinesAfter);
    return true;
}

}  // namespace

bool PrintCamperScheduleIssues(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues)
{
    orvo::NewPage(g);
    // The larger size covers the two heading lines only; RestoreFontSize must come before the
    // sections are written.
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    orvo::Center(g, QStringLiteral("Camper Schedule Issues"), false);
    orvo::RestoreFontSize(g);
    orvo::NewLine(g, 2);
    // Held until the function returns, so every early return below also gives the cursor back.
    const Globals::WaitCursor wait;

    const std::unique_ptr<ProgressRun> progress =
        BeginProgress(QStringLiteral("Camper Schedule Issues"), QStringLiteral("Checking camper schedules..."));
    const qint64 total = static_cast<qint64>(std::size(kSections));
    qint64 done = 0;
    for (const SectionInfo& section : kSections) {
        // The user's stop is noticed here, between sections. The value reported is the number of
        // finished sections, so the first call reports 0.
        if (!progress->Report(done, total)) return false;
        // ReadFindings appends, so the list has to start empty for each section.
        std::vector<Finding> findings;
        if (!ReadFindings(section, params, findings)) return false;
        if (!WriteSection(g, issues, section, findings)) return false;
        ++done;
    }
    // Reports the full total, 6 of 6; a stop at this point still ends the report without its
    // footer.
    if (!progress->Report(done, total)) return false;
    orvo::Print(g, orvo::ReportFooter, 0, false);
    return true;
}

}  // namespace Reports
