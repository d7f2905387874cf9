/*
 * Gives the record editor its table of sign-up descriptions and lists the events that refer to one
 * of them. Both parts rest on the same link, event.SignupDescID: the guard query uses it to refuse
 * a deletion, and LoadEvents uses it to show which events stand in the way.
 */
#include "supportdata/SignupDescs.h"

#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"

namespace SignupDescs {

namespace {

using RecordEditor::Compare;
using RecordEditor::Label;

RecordEditor::RecordTable MakeSignupDescTable()
{
    RecordEditor::RecordTable table;
    table.ItemType = ItemType::SignupDesc;
    table.Table = QStringLiteral("signupdesc");
    table.KeyColumn = QStringLiteral("SignupDescID");
    table.ListSql = QStringLiteral("SELECT `SignupDescID`,`Name` FROM signupdesc ORDER BY `Name`");
    table.Fields = {
        {QStringLiteral("Name"), Label(QStringLiteral("Name: ")), Compare::Text, RecordEditor::Write::Always, true},
        {QStringLiteral("Description"), Label(QStringLiteral("Description: ")), Compare::Text},
    };
    table.RecordWord = QStringLiteral("Signup Description");
    // A row found by this query blocks the deletion, so that no event is left pointing to a
    // description that is gone.
    table.Guards = {{QStringLiteral("SELECT EventID FROM event WHERE `SignupDescID`=?"), [] {
                         return QStringLiteral("This Description cannot be deleted because there are events using it.");
                     }}};
    return table;
}

}  // namespace

const RecordEditor::RecordTable& Table()
{
    // Built at the first call and then shared, so the reference stays valid until the program
    // ends.
    static const RecordEditor::RecordTable table = MakeSignupDescTable();
    return table;
}

bool LoadEvents(qint64 signupDescId, std::vector<EventRow>& rows)
{
    Data::RowSet result;
    // The LEFT JOIN keeps events that have no activity; the INNER JOIN drops an event whose period
    // no longer exists.
    if (!Data::SQLSelect(result,
                         QStringLiteral("SELECT event.EventID, event.DayOfCamp, period.Name AS PeriodName, "
                                        "act.Name AS ActName FROM event INNER JOIN period ON "
                                        "event.PeriodID=period.PeriodID LEFT JOIN act ON event.ActID=act.ActID "
                                        "WHERE SignupDescID=? ORDER BY act.Name, event.DayOfCamp, "
                                        "period.DisplayOrder"),
                         {Data::Id(signupDescId)}))
        return false;
    // Cleared only once the query has succeeded, so a failure leaves the caller's rows as they
    // were.
    rows.clear();
    for (; !result.AfterLastRow(); result.MoveNext()) {
        rows.push_back({result.Column(QStringLiteral("EventID")).IntegerValue(),
                        result.Column(QStringLiteral("ActName")).StringValue() + QStringLiteral(" ") +
                            Data::DayPeriodText(result.Column(QStringLiteral("DayOfCamp")).IntegerValue(), 0,
                                                result.Column(QStringLiteral("PeriodName")).StringValue())});
    }
    return true;
}

}  // namespace SignupDescs
