/*
 * Gathers the parameters of each printout and passes them to orvo::RunReport with the matching
 * print routine as callback. The two printouts per event type share one loop that probes the
 * statement first, so a type without events is told and skipped. CheckBarcodes and LabelRefusal
 * are for the caller to ask before PrintCamperLabels, which repeats neither check.
 */
#include "people/SignupPrintouts.h"

#include "people/CamperBarcodes.h"
#include "reports/launchers/Statements.h"
#include "reports/signup/CamperLabels.h"
#include "reports/signup/SignupSheets.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/EventTexts.h"
#include "orvo/Orvo.h"

#include <QStringList>

namespace SignupPrep {

namespace {

void SignupStop(const QString& message)
{
    MessageBox(kIconStop, message, QString(), QString(), QString(), QString(), 1);
}

// Failed and Empty are kept apart because a failed query ends the whole run, while an empty one
// only skips its event type.
enum class Probe { Failed, Empty, Rows };

// Whether the statement gives a row, reading its first row only (a list's
// stored functions then run once at most).
Probe ProbeStatement(const Reports::BoundStatement& statement)
{
    Data::RowSet rows;
    // The limit is added to the end of the text, so a statement passed in must not have a LIMIT or
    // a closing semicolon of its own.
    if (!Data::SQLSelect(rows, statement.Sql + QStringLiteral(" LIMIT 1"), statement.Values)) return Probe::Failed;
    return rows.AfterLastRow() ? Probe::Empty : Probe::Rows;
}

using StatementOf = Reports::BoundStatement (*)(qint64 eTypeId, qint64 dayBegin, qint64 dayEnd);

// One output per event type that has events, each with options of its own.
void PrintPerEventType(const QList<qint64>& eTypeIds, qint64 dayBegin, qint64 dayEnd, StatementOf statementOf,
                       const orvo::ReportCallback& routine, const QString& title,
                       const std::function<QString(qint64)>& nothingFound)
{
    for (const qint64 eTypeId : eTypeIds) {
        orvo::ReportParams params;
        params.SetCallback(routine);
        params.Insert(QStringLiteral("ETypeID"), eTypeId);
        const Reports::BoundStatement statement = statementOf(eTypeId, dayBegin, dayEnd);
        // The statement stored for the printout is the same one that is probed below, so both ask
        // for the same events and day range.
        Reports::StoreStatement(params, statement);
        params.Insert(QStringLiteral("DaysInfo"), Data::CountedDaysText(dayBegin, dayEnd));
        const Probe probe = ProbeStatement(statement);
        // Leaves the function, not just this round: the remaining types would be asked with much
        // the same statement.
        if (probe == Probe::Failed) return;
        if (probe == Probe::Empty) {
            SignupStop(nothingFound(eTypeId));
            continue;
        }
        // When an output was not made, the types after it are not printed either; those already
        // printed stay.
        if (!orvo::RunReport(title, orvo::kOrientationPortrait, false, params, true)) return;
    }
}

QString BunkListText(const QList<qint64>& bunkIds)
{
    QStringList pieces;
    // Keys 3, 7 and 12 become "3,7,12"; an empty list becomes an empty text.
    for (const qint64 id : bunkIds) pieces << QString::number(id);
    return pieces.join(QLatin1Char(','));
}

}  // namespace

void PrintSignupSheets(const QList<qint64>& eTypeIds, qint64 dayBegin, qint64 dayEnd)
{
    PrintPerEventType(eTypeIds, dayBegin, dayEnd, Reports::SignupSheetEvents, Reports::PrintSignupSheetsWithBarcodes,
                      QStringLiteral("Activity Signup Sheets"),
                      [](qint64) { return QStringLiteral("No events found"); });
}

void PrintActivityLists(const QList<qint64>& eTypeIds, qint64 dayBegin, qint64 dayEnd)
{
    PrintPerEventType(eTypeIds, dayBegin, dayEnd, Reports::ActivitySignupListEvents, Reports::PrintActivitySignupList,
                      QStringLiteral("Activity Signup List"), [](qint64 eTypeId) {
                          // The type's description is looked up only when the message is needed,
                          // since this function runs just for a type without events.
                          return QStringLiteral("No ") + Events::GetETypeDescription(eTypeId) +
                                 QStringLiteral(" events found");
                      });
}

bool CheckBarcodes()
{
    const CamperBarcodes::Status status = CamperBarcodes::ReadStatus();
    // The counts mean something only when both reads worked, so a Missing of 0 is not enough
    // without MissingRead. A failed read is thus treated like badly assigned barcodes.
    if (status.MissingRead && status.DuplicatesRead && status.Missing == 0 && !status.Duplicates) return true;
    SignupStop(QStringLiteral("Barcodes are not properly assigned"));
    return false;
}

QString LabelRefusal(const LabelChoice& choice)
{
    const qint64 count = choice.LabelsPerCamper;
    // Tested first so that a count of 0 gets its own message instead of the one about the range.
    if (count == 0) return QStringLiteral("Enter number of labels for each camper");
    const QString typed = choice.LabelsPerCamperText.trimmed();
    bool whole = true;
    // An empty text skips this test and leaves only the number to be judged. Otherwise the whole
    // text must read as that same number and begin with a digit: "5x" fails to convert, "+5"
    // converts but starts with a sign, and "4" beside a count of 5 does not match.
    if (!typed.isEmpty()) {
        const qint64 read = typed.toLongLong(&whole);
        whole = whole && read == count && typed.at(0).isDigit();
    }
    if (!whole || count < 1 || count > kMaxLabelsPerCamper)
        return QStringLiteral("The number of labels for each camper must be a whole number from 1 to ") +
               QString::number(kMaxLabelsPerCamper);
    switch (choice.Identify) {
    case LabelIdentity::Number:
        if (count > 99) return QStringLiteral("You can print at most 99 labels per camper when identifying by number");
        break;
    case LabelIdentity::Letter:
        if (count > 26) return QStringLiteral("You can print at most 26 labels per camper when identifying by letter");
        break;
    case LabelIdentity::Custom: {
        // Must come before the count of marks, because an empty sequence has no comma and would
        // pass as one mark.
        if (choice.CustomSequence.isEmpty()) return QStringLiteral("Enter your custom label identity sequence");
        // One mark more than there are commas: "A,B,C" has two commas and so three marks, which
        // fits only a count of 3. "A,,C" also counts as three.
        const qint64 marks = choice.CustomSequence.count(QLatin1Char(',')) + 1;
        if (marks != count)
            return QStringLiteral("You must print exactly ") + QString::number(marks) + QLatin1Char(' ') +
                   Plural(QStringLiteral("label"), marks) +
                   QStringLiteral(" per camper because that is the number of identifiers you have specified");
        break;
    }
    case LabelIdentity::None: break;
    }
    return QString();
}

bool PrintCamperLabels(const QList<qint64>& bunkIds, const LabelChoice& choice, qint64 dayBegin, qint64 dayEnd)
{
    orvo::ReportParams params;
    params.SetCallback(Reports::PrintBarcodeLabels);
    params.Insert(QStringLiteral("BunkList"), BunkListText(bunkIds));
    params.Insert(QStringLiteral("CustomSequence"), choice.CustomSequence);
    params.Insert(QStringLiteral("LabelsPerCamper"), choice.LabelsPerCamper);
    // The choice travels as its plain number, so the values of LabelIdentity must stay in step
    // with what the print routine reads.
    params.Insert(QStringLiteral("Identify"), qint64(choice.Identify));
    params.Insert(QStringLiteral("Advance"), choice.Advance);
    params.Insert(QStringLiteral("Skip"), choice.Skip);
    params.Insert(orvo::kDayBeginKey, dayBegin);
    params.Insert(orvo::kDayEndKey, dayEnd);
    return orvo::RunReport(QStringLiteral("Camper Labels"), orvo::kOrientationPortrait, true, params, true);
}

bool PrintCamperBarcodeLists(const QList<qint64>& bunkIds, qint64 dayBegin, qint64 dayEnd)
{
    orvo::ReportParams params;
    params.SetCallback(Reports::PrintBarcodeLists);
    params.Insert(QStringLiteral("BunkList"), BunkListText(bunkIds));
    params.Insert(orvo::kDayBeginKey, dayBegin);
    params.Insert(orvo::kDayEndKey, dayEnd);
    return orvo::RunReport(Data::BunkWord + QStringLiteral(" Lists with Barcodes"), orvo::kOrientationPortrait, false,
                           params, true);
}

bool PrintPeriodEventList(qint64 eTypeId, qint64 dayBegin, qint64 dayEnd)
{
    orvo::ReportParams params;
    params.SetCallback(Reports::PrintPeriodSignupSheets);
    // The statement is stored without a probe, so a type without events still goes on to RunReport
    // and no message is shown here.
    Reports::StoreStatement(params, Reports::PeriodSignupSheetEvents(eTypeId, dayBegin, dayEnd));
    params.Insert(QStringLiteral("ETypeDesc"), Events::GetETypeDescription(eTypeId));
    return orvo::RunReport(QStringLiteral("Events"), orvo::kOrientationLandscape, false, params, true);
}

}  // namespace SignupPrep
