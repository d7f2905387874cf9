/*
 * Turns a stored statement's events into printed blocks, reading everything the blocks need before
 * the first one is printed. The event ids are kept twice: as the statement returned them, which
 * drives the printing, and without duplicates, which feeds the batch reads. Each batch result is
 * keyed by event id and looked up while printing. The ticket counts also set the minimum length of
 * each staff list.
 */
#include "reports/events/MealTimeList.h"

#include "data/Batch.h"
#include "data/SQL.h"
#include "model/CamperCount.h"
#include "model/EventTexts.h"
#include "reports/EventBatches.h"
#include "reports/launchers/Statements.h"

namespace Reports {

// Counts straight from stkt without joining staff, so a ticket whose person is gone still counts;
// the printing relies on this to pad its staff list.
std::optional<QHash<qint64, qint64>> StaffTicketCounts(const QList<qint64>& eventIds)
{
    QHash<qint64, qint64> counts;
    // Removing duplicates before cutting keeps an event from landing in two pieces.
    for (const QList<qint64>& piece : ::Batch::Chunks(::Batch::Distinct(eventIds))) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT EventID, Count(StaffID) AS StaffCount FROM stkt WHERE EventID IN (") +
                                 ::Batch::Marks(piece.size()) + QStringLiteral(") GROUP BY EventID"),
                             ::Batch::IdParams(piece)))
            return std::nullopt;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            counts.insert(rows.Column(QStringLiteral("EventID")).IntegerValue(),
                          rows.Column(QStringLiteral("StaffCount")).IntegerValue());
        rows.Close();
    }
    return counts;
}

bool PrintSpecialMeals(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const QString heading = params.Value(QStringLiteral("Heading")).toString();
    const BoundStatement statement = StoredStatement(params);

    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, heading, false);
    orvo::NewLine(g, 2);
    orvo::RestoreFontSize(g);

    // An event returned twice stays twice here and prints two blocks.
    QList<qint64> ids;
    {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, statement.Sql, statement.Values)) return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) ids << rows.Column(QStringLiteral("EventID")).IntegerValue();
        rows.Close();
    }
    const QList<qint64> distinct = ::Batch::Distinct(ids);
    bool read = true;
    const QHash<qint64, QString> descriptions = Events::LevelTwoDescriptions(distinct, true, false, &read);
    if (!read) return false;
    const auto campers = Events::CamperCounts(distinct);
    const auto staff = StaffTicketCounts(distinct);
    const auto staffLists = Batch::StaffListsWithBunkAndUnit(distinct, true, false);
    // The block loop dereferences all three results, so this check must come first.
    if (!campers || !staff || !staffLists) return false;

    for (const qint64 id : ids) {
        // An id absent from a result gives an empty text or 0.
        orvo::Print(g, descriptions.value(id));
        orvo::NewLine(g, 1);
        orvo::Print(g, QString::number(campers->value(id)) + QStringLiteral(" Campers"));
        orvo::NewLine(g, 1);
        orvo::Print(g, QString::number(staff->value(id)) + QStringLiteral(" Staff"));
        orvo::NewLine(g, 1);
        // Each staff member on a line of its own at the 10 % stop; a ticket
        // whose person is gone stands as an empty line, and the empty entry
        // that closes the list leaves one empty line under the block.
        QStringList lines = staffLists->value(id);
        while (lines.size() < staff->value(id)) lines << QString();
        // With 3 tickets and 2 names, one empty entry is padded and this makes four.
        lines << QString();
        for (const QString& line : lines) {
            orvo::Tab(g, 10);
            orvo::Print(g, line);
        }
        orvo::NewLine(g, 1);
    }
    // With no events, the heading is followed directly by the footer.
    orvo::NewLine(g, 2);
    orvo::Print(g, orvo::ReportFooter);
    return true;
}

}  // namespace Reports
