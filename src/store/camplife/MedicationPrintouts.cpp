// The medication printouts of the health centre: times by bunk, the list by
// bunk, the list by date range and the meal-time lists.

#include "camplife/MedicationPrintouts.h"

#include "data/Cipher.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"
#include "model/People.h"
#include "reports/DayTable.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <vector>

namespace Reports {

namespace {

// The report's range, read from the options; valid only when both read as
// dates.
struct MedPrintRange {
    QDate Begin;
    QDate End;
    bool Valid() const { return Begin.isValid() && End.isValid(); }
    // The bound values of "start<=DATE(?) AND end>=DATE(?)".
    QVariantList Values() const
    {
        return {Begin.toString(Qt::ISODate), End.toString(Qt::ISODate)};
    }
};

MedPrintRange ReadMedPrintRange(const orvo::ReportParams& params)
{
    const auto date = [&](const char* key) {
        // Blanks around the date are trimmed before reading; text that is no ISO date gives an
        // invalid QDate, which makes Valid() false and lets the callers end without an error.
        return QDate::fromString(params.Value(QLatin1String(key)).toString().trimmed(), Qt::ISODate);
    };
    MedPrintRange range;
    range.Begin = date("BeginDate");
    range.End = date("EndDate");
    return range;
}

QString MedPrintText(const Data::RowSet& rows, const char* column)
{
    return rows.Column(QLatin1String(column)).StringValue();
}

qint64 MedPrintNumber(const Data::RowSet& rows, const char* column)
{
    return rows.Column(QLatin1String(column)).IntegerValue();
}

// The date as M/d/yyyy; nothing for an empty date.
QString MedPrintDate(const Data::RowSet& rows, const char* column)
{
    // The text is tested before the conversion, so a null or blank column gives an empty string,
    // and so does a value that converts to no valid date. PrintMedBirthDate relies on that to
    // leave its column out.
    const Data::DatabaseField field = rows.Column(QLatin1String(column));
    if (field.IsNull() || field.StringValue().trimmed().isEmpty()) return QString();
    const QDateTime date = field.DateTimeValue();
    return date.isValid() ? DateText(date) : QString();
}

// First and last name, then the nickname in parentheses when it is used.
QString MedPrintName(const Data::RowSet& rows)
{
    QString text = MedPrintText(rows, "Firstname") + QLatin1Char(' ') + MedPrintText(rows, "Lastname");
    if (rows.Column(QStringLiteral("UseNickname")).BooleanValue())
        text += QStringLiteral(" (") + MedPrintText(rows, "Nickname") + QLatin1Char(')');
    return text;
}

// The birth date at the column, when there is one.
void PrintMedBirthDate(orvo::Graphics& g, const Data::RowSet& rows, qint64 tab)
{
    const QString birth = MedPrintDate(rows, "BirthDate");
    if (birth.isEmpty()) return;
    orvo::Tab(g, tab);
    orvo::Print(g, birth, 0, false);
}

// The times of day a medication is marked for, each label with its blanks.
QString MedPrintTimes(const Data::RowSet& rows)
{
    // Each nonzero flag counts. The labels bring their own trailing blanks, so the PRN
    // instructions can be appended directly: Lunch and PRN set give "Lunch", four blanks, "PRN",
    // two blanks, then the instructions.
    QString text;
    if (MedPrintNumber(rows, "Breakfast") != 0) text += QStringLiteral("Breakfast    ");
    if (MedPrintNumber(rows, "Lunch") != 0) text += QStringLiteral("Lunch    ");
    if (MedPrintNumber(rows, "Dinner") != 0) text += QStringLiteral("Dinner    ");
    if (MedPrintNumber(rows, "BedTime") != 0) text += QStringLiteral("Bedtime    ");
    if (MedPrintNumber(rows, "PRN") != 0) text += QStringLiteral("PRN  ");
    return text;
}

// A stored text deciphered under the key; an empty one stays empty.
QString MedPrintDeciphered(const Data::RowSet& rows, const char* column, const QString& key, bool padded)
{
    const QString stored = MedPrintText(rows, column);
    // The padded flag has to be the one the text was enciphered with: MedicationStore.cpp uses
    // true for Medication and false for Dose, PRNInfo and Notes, and the calls in the printouts do
    // the same.
    return stored.isEmpty() ? QString() : Data::DecipherText(stored, key, padded);
}

// The heading of a bunk's page: report heading and the bunk line.
void PrintMedBunkHeading(orvo::Graphics& g, const QString& bunkName)
{
    orvo::NewPage(g);
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 0);
    orvo::Center(g, Data::BunkWord + QLatin1Char(' ') + bunkName, false);
    orvo::NewLine(g, 2);
    orvo::RestoreFontSize(g);
}

void PrintMedFooter(orvo::Graphics& g)
{
    orvo::NewLine(g, 0);
    orvo::Print(g, orvo::ReportFooter, 0, false);
}

// The times printout's rows of one bunk (row numbers of the result), in
// query order.
void PrintMedTimesBunk(orvo::Graphics& g, Data::RowSet& rows, const std::vector<qsizetype>& bunkRows)
{
    // Expects at least one row, since front() on an empty vector is undefined.
    // PrintMedicationTimes meets this because its hash gets an entry only when a row is pushed
    // into it.
    rows.MoveTo(bunkRows.front());
    PrintMedBunkHeading(g, MedPrintText(rows, "BunkName"));
    qint64 lastTime = 0;
    qint64 lastPerson = 0;
    for (const qsizetype row : bunkRows) {
        rows.MoveTo(row);
        const qint64 time = MedPrintNumber(rows, "MedTimeSort");
        if (time != lastTime) {
            orvo::NewLine(g, 0);
            orvo::Print(g, MedPrintText(rows, "MedTimeInfo"), 0, false);
            orvo::NewLine(g, 0);
            lastTime = time;
            // Forgetting the person lets somebody who closes one time block and also opens the
            // next be printed in both.
            lastPerson = 0;
        }
        const qint64 person = MedPrintNumber(rows, "StaffID");
        // Within a time the rows are sorted by name and StaffID, so a person's rows stand
        // together. Someone with three medications at lunch gets one line: the first row prints
        // it, the other two are skipped.
        if (person == lastPerson) continue;
        orvo::Tab(g, 20);
        orvo::Print(g, MedPrintName(rows), 0, false);
        PrintMedBirthDate(g, rows, 55);
        orvo::NewLine(g, 0);
        lastPerson = person;
    }
    PrintMedFooter(g);
}

// One block of the meal-time select: its code, label and flag column.
struct MedMealTime {
    // Sorts the united blocks and marks the page breaks. It must differ from 0, the value
    // PrintCampersWithMedications starts lastTime with, or the first page would lose its heading.
    int Code;
    const char* Label;
    const char* Flag;
};

// As-needed medication has no entry, so a person whose records carry only the PRN flag appears on
// none of these pages.
constexpr MedMealTime kMedMealTimes[] = {
    {1, "Breakfast", "Breakfast"},
    {2, "Lunch", "Lunch"},
    {3, "Dinner", "Dinner"},
    {4, "BedTime", "BedTime"},
};

}  // namespace

bool PrintMedicationTimes(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const MedPrintRange range = ReadMedPrintRange(params);
    const QList<qint64> bunks = ListIds(params, QStringLiteral("BunkList"));
    if (!range.Valid() || bunks.isEmpty()) return true;

    // All chosen bunks at once; each page takes its bunk's rows.
    QStringList marks;
    QVariantList values;
    for (const qint64 bunk : bunks) {
        // A bunk chosen twice gets one placeholder and one value: 4,7,4 gives two marks and the
        // ids 4 and 7.
        if (values.contains(Data::Id(bunk))) continue;
        marks << QStringLiteral("?");
        values << Data::Id(bunk);
    }
    // The range's end is bound first, against MedStartDate, and its begin second, against
    // MedEndDate. For a range of the 3rd to the 7th, a medication of the 7th to the 12th counts,
    // since 7<=7 and 12>=3, while one starting on the 8th does not. Swapped, the test would accept
    // only medications that cover the whole range.
    values << range.End.toString(Qt::ISODate) << range.Begin.toString(Qt::ISODate);
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT * FROM medtimes WHERE Active<>0 AND StaffType>=10 AND BunkID IN (") +
                             marks.join(QLatin1Char(',')) +
                             QStringLiteral(") AND MedStartDate<=DATE(?) AND MedEndDate>=DATE(?) "
                                            "ORDER BY MedTimeSort, Lastname, Firstname, StaffID"),
                         values))
        return false;
    // Only row numbers are kept, counted from 0 in step with MoveNext; PrintMedTimesBunk goes back
    // to them with MoveTo, so the result has to stay open until the last page is printed. Pushing
    // in query order keeps each bunk sorted by time and name.
    QHash<qint64, std::vector<qsizetype>> byBunk;
    for (qsizetype row = 0; !rows.AfterLastRow(); rows.MoveNext(), ++row)
        byBunk[MedPrintNumber(rows, "BunkID")].push_back(row);

    for (const qint64 bunk : bunks) {
        const auto it = byBunk.constFind(bunk);
        if (it == byBunk.constEnd()) continue;
        PrintMedTimesBunk(g, rows, *it);
    }
    rows.Close();
    return true;
}

bool PrintMedicationList(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    // Lacking the right is no failure: the report stays empty and the result is still true.
    if (!Data::MedicalPriv) return true;
    const MedPrintRange range = ReadMedPrintRange(params);
    if (!range.Valid()) return true;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT * FROM meds WHERE Active<>0 AND MedStartDate<=DATE(?) AND "
                                        "MedEndDate>=DATE(?) ORDER BY BunkDisplayOrder, BunkName, Lastname, "
                                        "Firstname, StaffID, MedID"),
                         {range.End.toString(Qt::ISODate), range.Begin.toString(Qt::ISODate)}))
        return false;
    // Leaving here keeps an empty result from printing a footer on its own.
    if (rows.AfterLastRow()) return true;

    // Needed when the first bunk name is empty: it equals the initial lastBunk, so without this
    // flag that page would start without a heading.
    bool headed = false;
    QString lastBunk;
    qint64 lastPerson = 0;
    QString key;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const QString bunk = MedPrintText(rows, "BunkName");
        if (!headed || bunk.compare(lastBunk, Qt::CaseInsensitive) != 0) {
            PrintMedBunkHeading(g, bunk);
            lastBunk = bunk;
            headed = true;
        }
        const qint64 person = MedPrintNumber(rows, "StaffID");
        // The sort puts StaffID before MedID, so one person's records are adjacent, and the person
        // line and the key are made once. The key has to change together with the person, because
        // the texts below are deciphered with it.
        if (person != lastPerson) {
            orvo::NewLine(g, 0);
            orvo::Print(g, MedPrintName(rows), 0, false);
            const qint64 staffType = MedPrintNumber(rows, "StaffType");
            // Types below 10 get their type name after the name; the times printout leaves these
            // people out through StaffType>=10.
            if (staffType < 10)
                orvo::Print(g, QStringLiteral("    (") + People::StaffTypeName(staffType) + QLatin1Char(')'), 0,
                            false);
            PrintMedBirthDate(g, rows, 35);
            orvo::NewLine(g, 0);
            lastPerson = person;
            key = People::BuildCipherKey(person);
        }
        orvo::Tab(g, 10);
        orvo::Print(g,
                    MedPrintDeciphered(rows, "Medication", key, true) + QStringLiteral("    ") +
                        MedPrintDeciphered(rows, "Dose", key, false) + QStringLiteral("    ") + MedPrintTimes(rows) +
                        MedPrintDeciphered(rows, "PRNInfo", key, false),
                    0, false);
        orvo::Tab(g, 70);
        orvo::Print(g, MedPrintDate(rows, "MedStartDate") + QStringLiteral(" - ") + MedPrintDate(rows, "MedEndDate"), 0,
                    false);
        orvo::NewLine(g, 0);
        const QString notes = MedPrintDeciphered(rows, "Notes", key, false);
        if (!notes.isEmpty()) {
            orvo::Tab(g, 30);
            orvo::Print(g, notes, 0, false);
            orvo::NewLine(g, 0);
        }
    }
    rows.Close();
    // The footer comes once, after the last bunk, unlike the times printout, which prints one for
    // each bunk.
    PrintMedFooter(g);
    return true;
}

bool PrintMedicationListByDate(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    if (!Data::MedicalPriv) return true;
    const MedPrintRange range = ReadMedPrintRange(params);
    if (!range.Valid()) return true;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT * FROM medication WHERE StartDate<=DATE(?) AND EndDate>=DATE(?) "
                                        "ORDER BY StartDate, EndDate, MedID"),
                         {range.End.toString(Qt::ISODate), range.Begin.toString(Qt::ISODate)}))
        return false;
    if (rows.AfterLastRow()) return true;

    // The sort is by date, so one person's records may lie apart; remembering only the last
    // person, as the list by bunk does, could build the same key several times.
    QHash<qint64, QString> keys;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 person = MedPrintNumber(rows, "StaffID");
        auto key = keys.find(person);
        if (key == keys.end()) key = keys.insert(person, People::BuildCipherKey(person));
        orvo::Print(g, MedPrintDate(rows, "StartDate"), 0, false);
        orvo::Tab(g, 10);
        orvo::Print(g, MedPrintDate(rows, "EndDate"), 0, false);
        orvo::Tab(g, 20);
        orvo::Print(g, MedPrintDeciphered(rows, "Medication", *key, true), 0, false);
        orvo::Tab(g, 45);
        orvo::Print(g, MedPrintDeciphered(rows, "Dose", *key, false), 0, false);
        orvo::Tab(g, 70);
        orvo::Print(g, MedPrintTimes(rows) + MedPrintDeciphered(rows, "PRNInfo", *key, false), 0, false);
        orvo::NewLine(g, 0);
    }
    rows.Close();
    PrintMedFooter(g);
    return true;
}

bool PrintCampersWithMedications(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    if (!Data::MedicalPriv) return true;
    const MedPrintRange range = ReadMedPrintRange(params);
    if (!range.Valid()) return true;

    // One block per meal time; the person's id keeps namesakes apart.
    QStringList blocks;
    QVariantList values;
    for (const MedMealTime& time : kMedMealTimes) {
        // The first arg fills %1, the second one %2 and %3. Label and flag are inserted as text
        // from the constant table, since a column name cannot be bound. DISTINCT reduces a
        // person's two breakfast medications to one row; the codes differ between blocks, so
        // someone due at breakfast and dinner stands on both pages. The LEFT JOIN keeps people
        // without a bunk.
        blocks << QStringLiteral("SELECT DISTINCT %1 AS mt, '%2' AS mi, staff.StaffID, staff.Firstname, "
                                 "staff.Lastname, bunk.Name AS BunkName, bunk.DisplayOrder FROM medication "
                                 "INNER JOIN staff ON staff.StaffID=medication.StaffID "
                                 "LEFT JOIN bunk ON bunk.BunkID=staff.BunkID "
                                 "WHERE medication.%3=1 AND medication.StartDate<=DATE(?) AND "
                                 "medication.EndDate>=DATE(?) ")
                      .arg(time.Code)
                      .arg(QLatin1String(time.Label), QLatin1String(time.Flag));
        // Each block adds its own pair, end before begin, so the four blocks bind eight values in
        // the order of the placeholders in the joined text.
        values << range.End.toString(Qt::ISODate) << range.Begin.toString(Qt::ISODate);
    }
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         blocks.join(QStringLiteral("UNION ALL ")) +
                             QStringLiteral("ORDER BY mt, DisplayOrder, Lastname, Firstname, StaffID"),
                         values))
        return false;
    if (rows.AfterLastRow()) return true;

    const QString dates = DateText(QDateTime(range.Begin, QTime(0, 0))) + QStringLiteral(" - ") +
                          DateText(QDateTime(range.End, QTime(0, 0)));
    qint64 lastTime = 0;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 time = MedPrintNumber(rows, "mt");
        // The query sorts by mt first, so each code comes as one run with one page heading; a meal
        // time without rows gets no page.
        if (time != lastTime) {
            lastTime = time;
            orvo::NewPage(g);
            orvo::ChangeFontSize(g, 2);
            orvo::Center(g, orvo::ReportHeading, false);
            orvo::NewLine(g, 0);
            orvo::Center(g, QStringLiteral("Campers with ") + MedPrintText(rows, "mi") + QStringLiteral(" Medications"),
                         false);
            orvo::NewLine(g, 0);
            orvo::Center(g, dates, false);
            orvo::NewLine(g, 2);
            orvo::RestoreFontSize(g);
        }
        orvo::Tab(g, 10);
        orvo::Print(g,
                    MedPrintText(rows, "Firstname") + QLatin1Char(' ') + MedPrintText(rows, "Lastname") +
                        QStringLiteral(" (") + MedPrintText(rows, "BunkName") + QLatin1Char(')'),
                    0, false);
        orvo::NewLine(g, 0);
    }
    rows.Close();
    PrintMedFooter(g);
    return true;
}

}  // namespace Reports
