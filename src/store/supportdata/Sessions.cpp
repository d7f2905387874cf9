/*
 * Describes the session table to the record editor and holds the rules that a session's weeks,
 * days and order must meet. A save passes through CheckSessionForm, which reads the form by column
 * name and stops at the first rule broken, after one message. The last day of camp depends on the
 * sessions, so it is recomputed within a save and after a deletion. Days of camp are counted from
 * the opening date, and a negative day means that none is set.
 */
#include "supportdata/Sessions.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/Numbers.h"
#include "data/TextHelpers.h"
#include "schema/Connect.h"

namespace Sessions {

namespace {

using RecordEditor::Compare;
using RecordEditor::FieldValue;
using RecordEditor::Label;
using RecordEditor::Write;

QString FormText(const RecordEditor::Values& form, const QString& column)
{
    const FieldValue* value = RecordEditor::Find(form, column);
    return value ? value->Text : QString();
}

// The caller chooses what a missing column yields, so that it can be told apart from a stored 0,
// which is a real day of camp.
qint64 FormKey(const RecordEditor::Values& form, const QString& column, qint64 none)
{
    const FieldValue* value = RecordEditor::Find(form, column);
    return value ? value->Value.toLongLong() : none;
}

// Returns false each time, so that a check can show its message and fail in one return statement.
bool Refuse(const QString& message)
{
    MessageBox(kIconStop, message, QString(), QString(), QString(), QString(), 1);
    return false;
}

bool CheckSessionForm(const RecordEditor::Values& form)
{
    const QString weekBegin = FormText(form, QStringLiteral("WeekBegin"));
    const QString weekEnd = FormText(form, QStringLiteral("WeekEnd"));
    // WeeksValid and DaysValid show nothing themselves and so go through Refuse. CheckWeek and
    // CheckDisplayOrder give their own message, and a second one here would tell the user twice.
    if (!WeeksValid(weekBegin, weekEnd)) return Refuse(QStringLiteral("Invalid Weeks"));
    if (!CheckWeek(weekBegin) || !CheckWeek(weekEnd)) return false;
    if (!CheckDisplayOrder(FormText(form, QStringLiteral("DisplayOrder")))) return false;
    // A missing day is read as -1, which DaysValid takes as not set and lets pass.
    if (!DaysValid(FormKey(form, QStringLiteral("DayBegin"), -1), FormKey(form, QStringLiteral("DayEnd"), -1)))
        return Refuse(QStringLiteral("Invalid Days"));
    return true;
}

RecordEditor::RecordTable MakeSessionTable()
{
    RecordEditor::RecordTable table;
    table.ItemType = ItemType::Session;
    table.Table = QStringLiteral("session");
    table.KeyColumn = QStringLiteral("SessionID");
    table.ListSql = QStringLiteral("SELECT SessionID,`Name` FROM session ORDER BY DisplayOrder, `Name`");
    table.Fields = {
        {QStringLiteral("Name"), Label(QStringLiteral("Name: ")), Compare::Text, Write::Always, true},
        {QStringLiteral("DayBegin"), Label(QStringLiteral("First Day: ")), Compare::Key},
        {QStringLiteral("DayEnd"), Label(QStringLiteral("Last Day: ")), Compare::Key},
        {QStringLiteral("WeekBegin"), Label(QStringLiteral("Week Begin: ")), Compare::Digits},
        {QStringLiteral("WeekEnd"), Label(QStringLiteral("Week End: ")), Compare::Digits},
        {QStringLiteral("DisplayOrder"), Label(QStringLiteral("Display Order: ")), Compare::Digits, Write::Always,
         true},
    };
    table.Check = [](const RecordEditor::EditorState&, const RecordEditor::Values& form) {
        return CheckSessionForm(form);
    };
    // The parameter MaxDay is written with the session, in its transaction.
    table.Within = [](RecordEditor::SaveContext&) {
        RecomputeLastDay();
        return true;
    };
    table.RecordWord = QStringLiteral("Session");
    table.Guards = {{QStringLiteral("SELECT * FROM bunksession WHERE `SessionID`=?"), [] {
                         return QStringLiteral("This Session cannot be deleted because there are ") +
                                Data::BunkWordPlural + QStringLiteral(" in it.");
                     }}};
    // Deleting the session that ends last can move the end of camp forward, so the day is worked
    // out again here as well.
    table.AfterDelete = [](qint64) { RecomputeLastDay(); };
    return table;
}

}  // namespace

const RecordEditor::RecordTable& Table()
{
    static const RecordEditor::RecordTable table = MakeSessionTable();
    return table;
}

bool CheckWeek(const QString& text) { return Data::ValidateWholeNumber(text, QStringLiteral("Number of weeks"), 1, 52); }

bool CheckDisplayOrder(const QString& text)
{
    return Data::ValidateWholeNumber(text, QStringLiteral("Display Order"), 0, 9999);
}

bool WeeksValid(const QString& weekBegin, const QString& weekEnd)
{
    const double begin = Data::LeadingNumber(weekBegin);
    const double end = Data::LeadingNumber(weekEnd);
    // The first week must be above 0 and not after the last, so the last week needs no lower limit
    // of its own. Weeks 3 to 2 fail on the final comparison, while 2 to 2 is a valid session of
    // one week.
    if (begin <= 0) return false;
    if (end > double(Data::MaxWeek)) return false;
    return begin <= end;
}

// Only two set days are compared: 5 and 3 fail, 5 and 5 pass, and 5 with -1 passes because the
// last day is open.
bool DaysValid(qint64 dayBegin, qint64 dayEnd) { return dayBegin < 0 || dayEnd < 0 || dayBegin <= dayEnd; }

std::optional<QDate> DateOfDay(qint64 day)
{
    // Day 0 is the opening date itself and day 3 falls three days later. Without a valid opening
    // date no day can be turned into a date, so the result is empty.
    if (day < 0 || !Data::OpenDate.isValid()) return std::nullopt;
    return Data::OpenDate.date().addDays(day);
}

// The date is passed as its midnight, so no time of day enters into the count.
qint64 DayOfDate(const QDate& date) { return Data::DayOfCampFromWeekDay(0, 0, QDateTime(date, QTime(0, 0))); }

void RecomputeLastDay() { Data::MaxDayFromSessions(); }

}  // namespace Sessions
