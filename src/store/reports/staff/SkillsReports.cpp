// The skills reports: a page per chosen activity listing who holds a skill in
// it, and the list of every skill at or above a level. The activity pages
// read all chosen activities with one query each for the activities and the
// people, and print the pages from memory.

#include "reports/staff/SkillsReports.h"

#include "reports/DayTable.h"
#include "reports/staff/StaffLine.h"

#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"
#include "model/EventTexts.h"
#include "model/People.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <array>
#include <functional>
#include <vector>

namespace Reports {

namespace {

constexpr qint64 kCamperType = 14;
constexpr qint64 kAnyDept = -1;
// Keys bound in one statement at most.
constexpr qsizetype kIdsPerQuery = 500;

const QString kActivitySelect =
    QStringLiteral("SELECT ActID, `Name`, Description FROM act WHERE ActID IN (%1)");
const QString kPeopleSelect = QStringLiteral(
    "SELECT skills.ActID AS SkillActID, skills.Level, skills.Interest, skills.Permission, skills.AltSkillActAbbrev, "
    "staff.StaffType, staff.Firstname, staff.Lastname, staff.UseNickname, staff.Nickname, staff.Veteran, staff.XCIT, "
    "staff.BunkID, staff.Dept1ID, staff.Dept2ID, staff.Dept3ID, staff.Dept1Target, staff.Dept2Target, "
    "staff.Dept3Target, staff.StartDate, staff.EndDate, bunk.`Name` AS BunkName, unit.`Name` AS UnitName, d1.`Name` "
    "AS Dept1Name, d2.`Name` AS Dept2Name, d3.`Name` AS Dept3Name FROM (((((staff INNER JOIN skills ON "
    "staff.StaffID = skills.StaffID) LEFT JOIN bunk ON staff.BunkID=bunk.BunkID) LEFT JOIN unit ON "
    "staff.UnitID=unit.UnitID) LEFT JOIN dept AS d1 ON staff.Dept1ID=d1.DeptID) LEFT JOIN dept AS d2 ON "
    "staff.Dept2ID=d2.DeptID) LEFT JOIN dept AS d3 ON staff.Dept3ID=d3.DeptID WHERE %1staff.Active<>0 AND "
    "staff.StaffType<>? AND skills.ActID IN (%2) AND skills.Permission=0 ORDER BY skills.Level DESC, "
    "skills.Interest DESC, staff.Lastname, staff.Firstname, staff.StaffID, skills.AltSkillActID");
const QString kDeptFilter =
    QStringLiteral("(staff.Dept1ID=? OR staff.Dept2ID=? OR staff.Dept3ID=?) AND ");
const QString kLevelSelect = QStringLiteral(
    "SELECT Firstname, Lastname, UseNickname, Nickname, act.`Name` AS ActName, Level FROM skill INNER JOIN act ON "
    "skill.ActID=act.ActID INNER JOIN staff ON skill.StaffID=staff.StaffID WHERE staff.Active<>0 AND skill.Level>=? "
    "ORDER BY act.Name, skill.Level DESC, staff.Lastname, staff.Firstname, staff.StaffID");

// ---- The person line of the skills page ----
// What the line shows of a person, read from the row once; the texts below
// build its columns.

struct DeptSlot {
    qint64 ID = 0;
    qint64 Target = 0;
    QString Name;
};

struct PersonLine {
    QString Firstname, Lastname, Nickname;
    bool UseNickname = false;
    bool Veteran = false, XCIT = false;
    qint64 StaffType = 0;
    qint64 BunkID = 0;
    QString BunkName, UnitName;
    std::array<DeptSlot, 3> Depts;
    QDateTime StartDate, EndDate;
};

PersonLine ReadPersonLine(const Data::RowSet& rows)
{
    PersonLine p;
    p.Firstname = rows.Column(QStringLiteral("Firstname")).StringValue();
    p.Lastname = rows.Column(QStringLiteral("Lastname")).StringValue();
    p.Nickname = rows.Column(QStringLiteral("Nickname")).StringValue();
    p.UseNickname = rows.Column(QStringLiteral("UseNickname")).BooleanValue();
    p.Veteran = rows.Column(QStringLiteral("Veteran")).IntegerValue() != 0;
    p.XCIT = rows.Column(QStringLiteral("XCIT")).IntegerValue() != 0;
    p.StaffType = rows.Column(QStringLiteral("StaffType")).IntegerValue();
    p.BunkID = rows.Column(QStringLiteral("BunkID")).IntegerValue();
    p.BunkName = rows.Column(QStringLiteral("BunkName")).StringValue();
    p.UnitName = rows.Column(QStringLiteral("UnitName")).StringValue();
    for (int slot = 0; slot < 3; ++slot) {
        const QString n = QString::number(slot + 1);
        p.Depts[size_t(slot)] = {rows.Column(QStringLiteral("Dept") + n + QStringLiteral("ID")).IntegerValue(),
                                 rows.Column(QStringLiteral("Dept") + n + QStringLiteral("Target")).IntegerValue(),
                                 rows.Column(QStringLiteral("Dept") + n + QStringLiteral("Name")).StringValue()};
    }
    p.StartDate = rows.Column(QStringLiteral("StartDate")).DateTimeValue();
    p.EndDate = rows.Column(QStringLiteral("EndDate")).DateTimeValue();
    return p;
}

// "First Last", then " (Nick)" when the person goes by the nickname.
QString NameText(const QString& firstname, const QString& lastname, const QString& nickname, bool useNickname)
{
    QString text = firstname + QLatin1Char(' ') + lastname;
    if (useNickname) text += QStringLiteral(" (") + nickname + QLatin1Char(')');
    return text;
}

// "Vet", or "x-" and the senior trainee word for a former trainee.
QString VeteranMark(const PersonLine& p)
{
    if (p.Veteran) return QStringLiteral("Vet");
    if (p.XCIT) return QStringLiteral("x-") + Data::CITWord;
    return QString();
}

// The person type, with the unit for unit staff and the bunk for trainees and campers.
QString TypeText(const PersonLine& p)
{
    QString text = People::StaffTypeName(p.StaffType);
    switch (p.StaffType) {
    case 1:
    case 2:
    case 7: text += QLatin1Char(' ') + p.UnitName; break;
    case 12:
    case 13:
    case 14: text += QLatin1Char(' ') + p.BunkName; break;
    default: break;
    }
    return text;
}

// The filled department slots as "Name" and the share in percent, joined by
// " / " ("Waterfront50% / Arts50%"; " / Arts50%" when only the second is set).
QString DeptShares(const PersonLine& p)
{
    QString text;
    for (size_t slot = 0; slot < p.Depts.size(); ++slot) {
        const DeptSlot& d = p.Depts[slot];
        if (d.ID == 0) continue;
        if (slot > 0) text += QStringLiteral(" / ");
        text += d.Name + QString::number(d.Target) + QLatin1Char('%');
    }
    return text;
}

// Whether the person comes after the camp's first day or leaves before its
// last, by the day of the year alone.
bool PartSeason(const PersonLine& p)
{
    if (!p.StartDate.isValid() || !p.EndDate.isValid() || !Data::OpenDate.isValid() || !Data::CloseDate.isValid())
        return false;
    return Data::OpenDate.date().dayOfYear() < p.StartDate.date().dayOfYear() ||
           p.EndDate.date().dayOfYear() < Data::CloseDate.date().dayOfYear();
}

// " (7/7/2024-8/3/2024)".
QString PersonStayText(const PersonLine& p)
{
    return QStringLiteral(" (") + DateText(p.StartDate) + QLatin1Char('-') + DateText(p.EndDate) + QLatin1Char(')');
}

// ---- The skills page ----

struct SkillEntry {
    qint64 Level = 0, Interest = 0, Permission = 0;
    QString AltSkillActAbbrev;
    PersonLine Person;
};

struct Activity {
    QString Name, Description;
};

// One entry: the skill, the name and marks, bunk and type unless they are
// kept from the user, the departments, and the dates on a line of their own
// when the person is not in camp for the whole season. Every column is
// printed on every entry, one text each, empty where the entry has nothing
// for it, so that a CSV file of several activities has one set of fields.
void PrintEntry(orvo::Graphics& g, const SkillEntry& e, bool confidential)
{
    const PersonLine& p = e.Person;
    orvo::Print(g, QString::number(e.Level) + QLatin1Char('/') + People::InterestMark(e.Interest, e.Permission));
    // Each held to the page: the departments at 80 % wrap within the room
    // the page leaves them.
    const auto column = [&g](qint64 stop, const QString& text) {
        orvo::Tab(g, stop);
        PrintPiece(g, text, stop);
    };
    column(7, e.AltSkillActAbbrev);
    column(15, NameText(p.Firstname, p.Lastname, p.Nickname, p.UseNickname));
    column(35, VeteranMark(p));
    if (!confidential) {
        column(45, p.BunkID != 0 ? p.BunkName : QString());
        column(55, TypeText(p));
    }
    column(80, DeptShares(p));
    if (PartSeason(p)) column(15, PersonStayText(p));
    orvo::NewLine(g, 1);
}

// The activity's page: heading, its people and the footer.
void PrintActivityPage(orvo::Graphics& g, const Activity& act, const QString& deptDescription, bool deptChosen,
                       const std::vector<SkillEntry>& entries, bool confidential)
{
    orvo::NewPage(g);
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    orvo::Center(g, QStringLiteral("Skill ") + act.Name + QStringLiteral(" (") + act.Description + QLatin1Char(')'),
                 false);
    if (deptChosen) {
        orvo::NewLine(g, 1);
        orvo::Center(g, QStringLiteral("In Deparment ") + deptDescription, false);
    }
    orvo::NewLine(g, 2);
    orvo::RestoreFontSize(g);
    for (const SkillEntry& e : entries) PrintEntry(g, e, confidential);
    orvo::NewLine(g, 1);
    orvo::Print(g, orvo::ReportFooter);
}

// "?,?,?" for count keys.
QString Marks(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i) marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Runs the statement for the keys, a share of them at a time; %1 in sql stands
// for the marks of the share's keys, bound after leading. False after a
// reported failure.
bool SelectForKeys(const QString& sql, const QVariantList& leading, const QList<qint64>& keys,
                   const std::function<void(const Data::RowSet&)>& take)
{
    for (qsizetype from = 0; from < keys.size(); from += kIdsPerQuery) {
        const QList<qint64> share = keys.mid(from, kIdsPerQuery);
        QVariantList values = leading;
        for (const qint64 key : share) values << Data::Id(key);
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, sql.arg(Marks(share.size())), values)) return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) take(rows);
        rows.Close();
    }
    return true;
}

}  // namespace

bool PrintSkills(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const QList<qint64> list = ListIds(params, QStringLiteral("SkillList"));
    const qint64 dept = params.Value(QStringLiteral("DeptID")).toLongLong();
    const bool deptChosen = dept != kAnyDept;
    const bool confidential = Data::StaffConfidential();

    QList<qint64> keys;
    QSet<qint64> seen;
    for (const qint64 id : list)
        if (!seen.contains(id)) {
            seen.insert(id);
            keys << id;
        }

    QHash<qint64, Activity> activities;
    if (!SelectForKeys(kActivitySelect, {}, keys, [&activities](const Data::RowSet& rows) {
            activities.insert(rows.Column(QStringLiteral("ActID")).IntegerValue(),
                              {rows.Column(QStringLiteral("Name")).StringValue(),
                               rows.Column(QStringLiteral("Description")).StringValue()});
        }))
        return false;

    QVariantList leading;
    if (deptChosen) leading << Data::Id(dept) << Data::Id(dept) << Data::Id(dept);
    leading << Data::Id(kCamperType);
    QHash<qint64, std::vector<SkillEntry>> entries;
    const QString sql = kPeopleSelect.arg(deptChosen ? kDeptFilter : QString(), QStringLiteral("%1"));
    if (!SelectForKeys(sql, leading, keys, [&entries](const Data::RowSet& rows) {
            SkillEntry e;
            e.Level = rows.Column(QStringLiteral("Level")).IntegerValue();
            e.Interest = rows.Column(QStringLiteral("Interest")).IntegerValue();
            e.Permission = rows.Column(QStringLiteral("Permission")).IntegerValue();
            e.AltSkillActAbbrev = rows.Column(QStringLiteral("AltSkillActAbbrev")).StringValue();
            e.Person = ReadPersonLine(rows);
            entries[rows.Column(QStringLiteral("SkillActID")).IntegerValue()].push_back(std::move(e));
        }))
        return false;

    const QString deptDescription = deptChosen ? Events::GetDeptDescription(dept) : QString();
    for (const qint64 id : list) {
        orvo::NewPage(g);
        PrintActivityPage(g, activities.value(id), deptDescription, deptChosen, entries.value(id), confidential);
    }
    return true;
}

bool PrintSkillLevel(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const qint64 level = params.Value(QStringLiteral("MinLevel")).toLongLong();
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    orvo::Center(g, QStringLiteral("Skills Level at least ") + QString::number(level), false);
    orvo::NewLine(g, 2);
    orvo::RestoreFontSize(g);

    Data::RowSet rows;
    if (!Data::SQLSelect(rows, kLevelSelect, {Data::Id(level)})) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        orvo::Print(g, rows.Column(QStringLiteral("ActName")).StringValue() + QLatin1Char(' ') +
                           QString::number(rows.Column(QStringLiteral("Level")).IntegerValue()));
        orvo::Tab(g, 20);
        orvo::Print(g, NameText(rows.Column(QStringLiteral("Firstname")).StringValue(),
                                rows.Column(QStringLiteral("Lastname")).StringValue(),
                                rows.Column(QStringLiteral("Nickname")).StringValue(),
                                rows.Column(QStringLiteral("UseNickname")).BooleanValue()));
        orvo::NewLine(g, 1);
    }
    rows.Close();
    orvo::NewLine(g, 1);
    orvo::Print(g, orvo::ReportFooter);
    return true;
}

}  // namespace Reports
