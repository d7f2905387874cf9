// The staff import: checks and one question, then one transaction.

#include "integration/StaffImport.h"

#include "data/Data.h"
#include "data/Debug.h"
#include "data/JobLock.h"
#include "data/MessageBox.h"
#include "data/Numbers.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "integration/PeopleImportPlan.h"
#include "session/Globals.h"

#include <QHash>

#include <optional>

namespace Integration {

namespace {

// Checks a staff file, puts the values that match nothing to the user in one question and writes
// the people in one run. ImportStaffNames gets the file's bytes and hands them to ImportStaff,
// which reads the known bunks, departments and plans, then gives RunImportOn a format that checks
// lines and a writer that gathers them in a PeopleImportPlan. These callbacks share ImportStaff's
// locals by reference: the lookups, the remarks, the plan and the flags that tell why nothing was
// written. Cells are addressed by StaffColumn, so its order must stay that of the format's
// columns, each percent right after its department.
enum StaffColumn {
    kStaffID, kStaffLast, kStaffFirst, kStaffGender, kStaffBirth, kStaffStart, kStaffEnd, kStaffBunk, kStaffEMail,
    kStaffDept1, kStaffPercent1, kStaffDept2, kStaffPercent2, kStaffDept3, kStaffPercent3, kStaffType,
    kStaffPlan, kStaffDayOff, kStaffNitOff, kStaffColumnCount
};

// The zero defaults matter: WriteStaffLine uses a default StaffBunk for a person without a bunk,
// which stores BunkID 0 and UnitID 0.
struct StaffBunk {
    qint64 BunkID = 0;
    qint64 UnitID = 0;
    qint64 Gender = 0;
    bool operator==(const StaffBunk&) const = default;
};

// The names the file's cells are matched with, read once each.
struct StaffLookups {
    QHash<QString, StaffBunk> Bunks;    // by ExternalName
    QHash<QString, qint64> Depts;       // DeptID by Name
    QHash<QString, qint64> Plans;       // TimeOffPlanID by Name
    // Compares contents, not the order of entries. ImportStaff uses it to learn whether a name,
    // key, unit or bunk gender changed between the check and the writing.
    bool operator==(const StaffLookups& other) const
    {
        return Bunks == other.Bunks && Depts == other.Depts && Plans == other.Plans;
    }
};

// One query; the lowest key of a name wins. False after a reported failure.
template <typename Take>
bool ReadStaffNames(const QString& sql, Take take)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql)) return false;
    // An empty table is no failure: take is never called, the map stays empty and every name of
    // that kind in the file counts as unknown.
    for (; !rows.AfterLastRow(); rows.MoveNext()) take(rows);
    return true;
}

// Expects empty lookups, as an entry already there would be kept over the one just read. The three
// reads are joined by &&, so a failure skips the rest and leaves the maps half filled; the callers
// drop them then.
bool ReadStaffLookups(StaffLookups& lookups)
{
    const QString name = QStringLiteral("Name");
    return ReadStaffNames(QStringLiteral("SELECT BunkID, UnitID, Gender, ExternalName FROM bunk ORDER BY BunkID"),
                          [&](const Data::RowSet& rows) {
                              // The maps are keyed by NameKey, so each search in them must pass
                              // its cell through NameKey as well.
                              const QString key = NameKey(rows.Column(QStringLiteral("ExternalName")).StringValue());
                              // Rows come in BunkID order and insert would replace an earlier
                              // entry, so this test is what lets the lowest key win: of bunks 4
                              // and 9 with the same key, 4 stays.
                              if (!lookups.Bunks.contains(key))
                                  lookups.Bunks.insert(key, {rows.Column(QStringLiteral("BunkID")).IntegerValue(),
                                                             rows.Column(QStringLiteral("UnitID")).IntegerValue(),
                                                             rows.Column(QStringLiteral("Gender")).IntegerValue()});
                          }) &&
           ReadStaffNames(QStringLiteral("SELECT DeptID, `Name` FROM dept ORDER BY DeptID"),
                          [&](const Data::RowSet& rows) {
                              const QString key = NameKey(rows.Column(name).StringValue());
                              if (!lookups.Depts.contains(key))
                                  lookups.Depts.insert(key, rows.Column(QStringLiteral("DeptID")).IntegerValue());
                          }) &&
           ReadStaffNames(QStringLiteral("SELECT TimeOffPlanID, `Name` FROM timeoffplan ORDER BY TimeOffPlanID"),
                          [&](const Data::RowSet& rows) {
                              const QString key = NameKey(rows.Column(name).StringValue());
                              if (!lookups.Plans.contains(key))
                                  lookups.Plans.insert(key, rows.Column(QStringLiteral("TimeOffPlanID")).IntegerValue());
                          });
}

// Needs both rights and tells the refusal itself, so callers just return Refused without a message
// of their own.
bool MayImportStaff()
{
    if (Data::AdminPriv && Data::UpdatePriv) return true;
    MessageBox(kIconStop, QStringLiteral("You are not allowed to import staff."),
               QStringLiteral("Importing needs the Data Administrator and the Update rights."), QString(), QString(),
               QString(), 1);
    return false;
}

// The staff-type code of a cell, compared with the camp's words in order
// (letter case ignored); nothing when no word equals it.
std::optional<qint64> StaffTypeCode(const QString& cell)
{
    // Built on each call because some words are taken from Data. The first match wins, so the
    // order decides when two words are alike: with "Other" as BunkWord, the cell "Other" gives 1,
    // not 6. A UnitWord of "Unit" makes "UnitLeader", without a space.
    const std::pair<QString, qint64> words[] = {
        {Data::BunkWord, 1},  {Data::CALWord, 2},   {Data::CAL2Word, 7},         {Data::UnitWord + QStringLiteral("Leader"), 3},
        {QStringLiteral("DeptHead"), 4}, {QStringLiteral("DeptSpec"), 5}, {QStringLiteral("Other"), 6},
    };
    for (const auto& [word, code] : words)
        if (cell.compare(word, Qt::CaseInsensitive) == 0) return code;
    // No code means a remark in StaffLineRemarks, and in WriteStaffLine that StaffType is not set.
    return std::nullopt;
}

// Sun 1 ... Sat 7 (letter case ignored); nothing for any other text.
std::optional<qint64> StaffWeekday(const QString& cell)
{
    // The position gives the code, so the order is fixed: "Tue" at index 2 returns 3.
    const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (qint64 i = 0; i < 7; ++i)
        if (cell.compare(QLatin1String(days[i]), Qt::CaseInsensitive) == 0) return i + 1;
    return std::nullopt;
}

// Holds the name columns only; the percent of a department is found at the name's column plus one.
constexpr StaffColumn kStaffDeptColumns[] = {kStaffDept1, kStaffDept2, kStaffDept3};

// A line's values that match nothing, in the words the user reads.
std::vector<QString> StaffLineRemarks(const QStringList& cells, const StaffLookups& lookups)
{
    // One line can give up to six remarks: one for the bunk, three for departments, one for the
    // type and one for the plan.
    std::vector<QString> remarks;
    const QString& bunkName = cells.at(kStaffBunk);
    if (!bunkName.isEmpty()) {
        const auto bunk = lookups.Bunks.constFind(NameKey(bunkName));
        const qint64 gender = GenderCode(cells.at(kStaffGender));
        // The test for the end must come first, since the next branch reads through the iterator.
        // A bunk with Gender 0 takes anybody; otherwise its code must equal that of the gender
        // cell.
        if (bunk == lookups.Bunks.constEnd())
            remarks.push_back(QStringLiteral("Invalid ") + Data::BunkWord + QStringLiteral(" name (") + bunkName +
                              QLatin1Char(')'));
        else if (bunk->Gender != 0 && bunk->Gender != gender)
            remarks.push_back(QStringLiteral("Mismatched gender for ") + cells.at(kStaffFirst) + QLatin1Char(' ') +
                              cells.at(kStaffLast) + QStringLiteral(" in ") + Data::BunkWord + QLatin1Char(' ') +
                              bunkName);
    }
    for (StaffColumn column : kStaffDeptColumns) {
        const QString& dept = cells.at(column);
        if (!dept.isEmpty() && !lookups.Depts.contains(NameKey(dept)))
            remarks.push_back(QStringLiteral("Invalid Department name (") + dept + QLatin1Char(')'));
    }
    // Unlike the names around it, the type has no test for an empty cell: it is remarked whenever
    // StaffTypeCode finds no word for it.
    if (!StaffTypeCode(cells.at(kStaffType)))
        remarks.push_back(QStringLiteral("Invalid Staff type (") + cells.at(kStaffType) + QLatin1Char(')'));
    const QString& plan = cells.at(kStaffPlan);
    if (!plan.isEmpty() && !lookups.Plans.contains(NameKey(plan)))
        remarks.push_back(QStringLiteral("Invalid Time Off Plan (") + plan + QLatin1Char(')'));
    return remarks;
}

// The returned format keeps references to both arguments in its Check, so they must outlive it.
// Each pass of Check over a line appends to remarks.
ImportFormat StaffImportFormat(const StaffLookups& lookups, std::vector<BadLine>& remarks)
{
    ImportFormat format;
    format.HasHeading = true;
    // The entries stand in the order of StaffColumn. Gender and the bunk name have no cell check
    // here, so their text alone cannot make a line bad.
    format.Columns = {
        {QStringLiteral("Unique ID"), 0, ExternalIDCell()},
        {QStringLiteral("Last Name"), 0, StaffTextCell(QStringLiteral("Lastname"), QStringLiteral("Last Name"))},
        {QStringLiteral("First Name"), 0, StaffTextCell(QStringLiteral("Firstname"), QStringLiteral("First Name"))},
        {QStringLiteral("Gender"), 0, {}},
        {QStringLiteral("Birthdate"), 0, DateCell()},
        {QStringLiteral("Start Date"), 0, DateCell()},
        {QStringLiteral("End Date"), 0, DateCell()},
        {Data::BunkWord + QStringLiteral(" Name"), 0, {}},
        {QStringLiteral("EMail"), 0, StaffTextCell(QStringLiteral("EMail"), QStringLiteral("EMail"))},
    };
    // Appends name and percent in turn, which puts them at the positions from kStaffDept1 to
    // kStaffPercent3: for d = 2 these are 11 and 12, counted from 0.
    for (int d = 1; d <= 3; ++d) {
        format.Columns.push_back({QStringLiteral("Department %1 Name").arg(d), 0, {}});
        format.Columns.push_back({QStringLiteral("Department %1 Percent").arg(d), 0, [](const QString& cell) {
                                      const qint64 percent = Data::LeadingInteger(cell);
                                      // An empty string accepts the cell. The upper bound is the
                                      // one used for external IDs, and the three percents are not
                                      // added up or compared with each other.
                                      if (percent >= 0 && percent <= kMaxExternalID) return QString();
                                      return QStringLiteral("\"%1\" is not a percent").arg(cell);
                                  }});
    }
    format.Columns.push_back({QStringLiteral("Staff Type"), 0, {}});
    format.Columns.push_back({QStringLiteral("Time Off Plan"), 0, {}});
    format.Columns.push_back({QStringLiteral("Day Off"), 0, {}});
    format.Columns.push_back({QStringLiteral("Night Off"), 0, {}});
    // Values that match nothing do not make a line bad: they are kept to be
    // put to the user before anything is written.
    format.Check = [&lookups, &remarks](const ImportLine& line) -> QString {
        for (const QString& remark : StaffLineRemarks(line.Cells, lookups)) remarks.push_back({line.Number, remark});
        return {};
    };
    return format;
}

// Gathers one line's values in the plan, where plan.Write picks them up later. It relies on
// ReadPeople having run before, and on lookups being the ones the line was checked with.
void WriteStaffLine(const ImportLine& line, const StaffLookups& lookups, PeopleImportPlan& plan)
{
    const QStringList& cells = line.Cells;
    bool added = false;
    ImportedPerson& person =
        plan.PersonFor(ExternalIDOf(cells.at(kStaffID)), cells.at(kStaffFirst), cells.at(kStaffLast), added);
    if (Data::DebugInfo)
        Debug::Print((added ? QStringLiteral("Importing ") : QStringLiteral("Updating ")) + cells.at(kStaffFirst) +
                     QLatin1Char(' ') + cells.at(kStaffLast));
    person.Set(QStringLiteral("Gender"), Data::Id(GenderCode(cells.at(kStaffGender))));
    // Set for people already there as well as for new ones, so being in the file makes a person
    // active.
    person.Set(QStringLiteral("Active"), Data::Id(1));
    person.Set(QStringLiteral("Pname"), Data::MakePName(cells.at(kStaffFirst), cells.at(kStaffLast), QString()));
    // An empty or unknown bunk (ignored) leaves the person in none.
    const StaffBunk bunk = cells.at(kStaffBunk).isEmpty() ? StaffBunk{}
                                                          : lookups.Bunks.value(NameKey(cells.at(kStaffBunk)));
    // Unit and bunk come from the same record and are set together, so the unit follows the bunk:
    // a bunk 12 of unit 3 gives 12 and 3.
    person.Set(QStringLiteral("BunkID"), Data::Id(bunk.BunkID));
    person.Set(QStringLiteral("UnitID"), Data::Id(bunk.UnitID));
    const std::pair<StaffColumn, const char*> dates[] = {
        {kStaffBirth, "BirthDate"}, {kStaffStart, "StartDate"}, {kStaffEnd, "EndDate"}};
    // A cell that yields no date sets nothing, whereas the bunk above is set in every case.
    for (const auto& [column, name] : dates)
        if (const auto date = DateOf(cells.at(column))) person.Set(QLatin1String(name), *date);
    person.Set(QStringLiteral("EMail"), cells.at(kStaffEMail));
    for (int d = 0; d < 3; ++d) {
        const QString& dept = cells.at(kStaffDeptColumns[d]);
        // An empty name leaves the whole slot alone, and the percent beside it is not used.
        if (dept.isEmpty()) continue;
        // An unknown department (ignored) clears the slot.
        const auto found = lookups.Depts.constFind(NameKey(dept));
        // Tested once, because the iterator may be read only when the name was found.
        const bool known = found != lookups.Depts.constEnd();
        person.Set(QStringLiteral("Dept%1ID").arg(d + 1), Data::Id(known ? *found : 0));
        // ID and target are cleared together, so no percent stays behind without its department.
        // For d = 1 the name is in cell 11, the percent in cell 12, and the fields are Dept2ID and
        // Dept2Target.
        person.Set(QStringLiteral("Dept%1Target").arg(d + 1),
                   Data::Id(known ? Data::LeadingInteger(cells.at(kStaffDeptColumns[d] + 1)) : 0));
    }
    if (const auto type = StaffTypeCode(cells.at(kStaffType))) person.Set(QStringLiteral("StaffType"), Data::Id(*type));
    // An empty or unknown plan sets nothing, while an unknown department above sets its slot to 0.
    const QString& planName = cells.at(kStaffPlan);
    if (!planName.isEmpty()) {
        const auto found = lookups.Plans.constFind(NameKey(planName));
        if (found != lookups.Plans.constEnd()) person.Set(QStringLiteral("TimeOffPlanID"), Data::Id(*found));
    }
    // Here and for the night off, a cell that names no weekday leaves the field unset.
    if (const auto day = StaffWeekday(cells.at(kStaffDayOff))) person.Set(QStringLiteral("DayOff"), Data::Id(*day));
    if (const auto night = StaffWeekday(cells.at(kStaffNitOff))) person.Set(QStringLiteral("NitOff"), Data::Id(*night));
}

}  // namespace

// The numbers shown are one higher than the StaffColumn values, as kStaffType is 15 and listed as
// 16. A change of columns must be made here, in the enum and in StaffImportFormat alike.
QString StaffImportColumns()
{
    return QStringList{
        QStringLiteral("1. Unique ID (numeric)"),
        QStringLiteral("2. Last Name"),
        QStringLiteral("3. First Name"),
        QStringLiteral("4. Gender (Male/Female or M/F) "),
        QStringLiteral("5. Birthdate"),
        QStringLiteral("6. Start Date"),
        QStringLiteral("7. End Date"),
        QStringLiteral("8. ") + Data::BunkWord + QStringLiteral(" Name"),
        QStringLiteral("9. EMail"),
        QStringLiteral("10. Department 1 Name"),
        QStringLiteral("11. Department 1 Percent"),
        QStringLiteral("12. Department 2 Name"),
        QStringLiteral("13. Department 2 Percent"),
        QStringLiteral("14. Department 3 Name"),
        QStringLiteral("15. Department 3 Percent"),
        QStringLiteral("16. Staff Type: ") + Data::BunkWord + QStringLiteral(", ") + Data::CALWord +
            QStringLiteral(", ") + Data::CAL2Word + QStringLiteral(", ") + Data::UnitWord +
            QStringLiteral("Leader, DeptHead, DeptSpec, Other"),
        QStringLiteral("17. Time Off Plan"),
        QStringLiteral("18. Day Off: Sun,Mon,Tue,Wed,Thu,Fri,Sat"),
        QStringLiteral("19. Night Off: Sun,Mon,Tue,Wed,Thu,Fri,Sat"),
    }
        .join(QLatin1Char('\n'));
}

PeopleImportResult ImportStaff(const QByteArray& contents)
{
    PeopleImportResult result;
    if (!MayImportStaff()) {
        result.End = PeopleImportEnd::Refused;
        return result;
    }
    StaffLookups lookups;
    // The failed query has been reported by then, so the result goes back without another message.
    if (!ReadStaffLookups(lookups)) return result;

    std::vector<BadLine> remarks;
    bool aborted = false;
    // The job's lock, given up while the question waits: an answer to go on
    // goes on only when it could be taken again (else the refusal is told).
    const Data::JobLock* job = nullptr;
    bool lockLost = false;
    ImportFormat format = StaffImportFormat(lookups, remarks);
    // The question about the remarks is put by GoOnWithoutBadLines, so that has to be called for a
    // file without bad lines too.
    format.AskEvenWithoutBadLines = true;
    // Bad lines end the import before any question; without them and without remarks it goes on
    // silently. Only a file that can be read but has remarks leads to the question.
    format.GoOnWithoutBadLines = [&](const std::vector<BadLine>& bad) {
        if (!bad.empty()) return false;  // lines that cannot be read: nothing is written
        if (remarks.empty()) return true;
        Globals::SetPointerCursor();
        // The empty second button counts, so "Abort Import" is answer 3.
        aborted = MessageBox(kIconCaution,
                             QStringLiteral("Some values of the file match nothing. Ignore them (the lines are "
                                            "imported without them) or abort the import?"),
                             BadLinesText(remarks), QStringLiteral("Ignore"), QString(), QStringLiteral("Abort Import"),
                             1) == 3;
        Globals::SetWaitCursor();
        // The lock matters only when the user wants to go on, so it is not asked for after an
        // abort. lockLost keeps this end apart from the user's own.
        if (!aborted && job && !job->StillHeld()) lockLost = true;
        return !aborted && !lockLost;
    };

    // Shared by the three callbacks below: Prepare reads the people into it, Write adds the lines'
    // values and Finish writes it out.
    PeopleImportPlan plan;
    ImportWriter writer;
    // The names the lines were checked against (and the user ignored) are
    // read again inside the transaction: a change made meanwhile, while the
    // question waited say, ends the import unwritten.
    bool changed = false;
    writer.Prepare = [&](const std::vector<ImportLine>& lines) {
        StaffLookups now;
        if (!ReadStaffLookups(now)) return false;
        // Whole maps are compared, so a change to a bunk, department or plan that the file never
        // names ends the import too. Once they are equal, Write can go on using the first lookups.
        if (!(now == lookups)) {
            // Tells this end from a failed read, which returns false as well.
            changed = true;
            return false;
        }
        return plan.ReadPeople(lines, kStaffID);
    };
    // Touches only the plan, which is why the changes argument is unused and no line can fail
    // here; a failure to write shows in Finish.
    writer.Write = [&](const ImportLine& line, ImportChanges&) {
        WriteStaffLine(line, lookups, plan);
        return true;
    };
    writer.Finish = [&](ImportChanges& changes) { return plan.Write(changes); };

    // One staff import at a time, across workstations: a second one is
    // refused plainly rather than meeting the first one's row locks.
    ImportResult run;
    {
        // The block ends the lock's life before EndPeopleImport runs, so the closing message does
        // not keep other workstations waiting.
        Data::JobLock lock(QStringLiteral("Staff Import"));
        if (!lock.Held()) {
            Data::TellJobRefusal(lock);
            result.End = PeopleImportEnd::Refused;
            return result;
        }
        job = &lock;
        Globals::SetWaitCursor();
        run = RunImportOn(contents, format, writer, QStringLiteral("Importing staff"));
        Globals::SetPointerCursor();
        // Cleared before the lock is destroyed, so the callback, which outlives this block, never
        // holds a dangling pointer.
        job = nullptr;
    }
    // Ends like a lock that was never got, and does not pass through EndPeopleImport.
    if (lockLost) {
        result.End = PeopleImportEnd::Refused;
        return result;
    }
    // Bad lines take precedence, as the remarks were not put to the user then. Otherwise the
    // caller gets the remarks, also after an import that ignored them.
    result.Bad = run.Bad.empty() ? remarks : run.Bad;
    EndPeopleImport(run, plan, changed, aborted, QStringLiteral("staff"), result);
    return result;
}

// Checks the rights before asking anything, so nobody chooses a file in vain. ImportStaff checks
// them again because it can be called directly.
PeopleImportResult ImportStaffNames()
{
    PeopleImportResult result;
    if (!MayImportStaff()) {
        result.End = PeopleImportEnd::Refused;
        return result;
    }
    // Set before the question, so that stopping there or at the file choice returns NotStarted.
    result.End = PeopleImportEnd::NotStarted;
    QByteArray contents;
    if (!AskForPeopleFile(StaffImportColumns(), contents)) return result;
    return ImportStaff(contents);
}

}  // namespace Integration
