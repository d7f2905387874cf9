// The dietary information export: one query over the chosen people, the lines
// written to a QSaveFile.

#include "integration/DietaryExport.h"

#include "data/Batch.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/FileChooser.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"

#include <QFileInfo>
#include <QSaveFile>

namespace Integration {

namespace {

using DietaryOutcome = DietaryExportResult::Outcome;

// Six columns, in the order DietaryLine writes its cells. The dietary import skips the heading and
// reads by position, ID from cell 0 and diet from cell 5, so moving a column here means changing
// DietaryLine and the import's format with it.
QByteArray DietaryHeading()
{
    return (QStringLiteral("ID,\"Last Name\",\"First Name\",\"Date of Birth\",") + Data::BunkWord +
            QStringLiteral(",\"Dietary Information\"\r\n"))
        .toUtf8();
}

// The line of the current row, with its CR LF.
QByteArray DietaryLine(const Data::RowSet& rows)
{
    const auto text = [&rows](const char* column) { return rows.Column(QLatin1String(column)).StringValue(); };
    const Data::DatabaseField externalId = rows.Column(QStringLiteral("ExternalID"));
    const QDateTime born = rows.Column(QStringLiteral("BirthDate")).DateTimeValue();
    // A person without an external ID gets an empty first cell, so the line starts with a comma
    // and the other cells keep their places.
    QString line = externalId.IsNull() ? QString() : QString::number(externalId.IntegerValue());
    // The comma goes in front of each cell, so these five plus the ID make six columns with none
    // trailing. A missing or invalid birth date becomes an empty cell.
    for (const QString& cell : {text("LastName"), text("FirstName"), born.isValid() ? DateText(born) : QString(),
                                text("BunkName"), text("Diet")}) {
        line += QLatin1Char(',');
        line += Data::CSVQuote(cell);
    }
    line += QStringLiteral("\r\n");
    return line.toUtf8();
}

}  // namespace

DietaryExportResult ExportDietaryInformation(const QList<qint64>& staffIds, const QString& path)
{
    DietaryExportResult result;
    if (!Data::PrintPriv) return result;
    // IN drops a repeated ID within one statement but not across two chunks, where the person
    // would get two lines.
    const QList<qint64> people = Batch::Distinct(staffIds);
    if (people.isEmpty()) {
        result.Result = DietaryOutcome::Nothing;
        return result;
    }

    // One statement for any choice the picker can make: the bound values stay
    // far below the server's limit, so the order is the database's own.
    QByteArray contents = DietaryHeading();
    // The sort holds within one chunk only; a second chunk's people would follow the first's,
    // whatever their bunks.
    for (const QList<qint64>& chunk : Batch::Chunks(people, Batch::kMaxBoundValues)) {
        Data::RowSet rows;
        // The LEFT JOIN keeps people without a bunk, and StaffID settles equal names so that
        // repeated exports come out in the same order. An ID with no staff row yields no line, so
        // People can be lower than the number chosen.
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT staff.StaffID, staff.ExternalID, staff.LastName, staff.FirstName, "
                                            "staff.BirthDate, bunk.`Name` AS BunkName, staff.Diet FROM staff "
                                            "LEFT JOIN bunk ON staff.BunkID=bunk.BunkID WHERE staff.StaffID IN (") +
                                 Batch::Marks(chunk.size()) +
                                 QStringLiteral(") ORDER BY bunk.`Name`, staff.LastName, staff.FirstName, staff.StaffID"),
                             Batch::IdParams(chunk))) {
            result.Result = DietaryOutcome::QueryFailed;
            return result;
        }
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            contents += DietaryLine(rows);
            ++result.People;
        }
    }

    QSaveFile file(path);
    // The order matters: QSaveFile writes to a temporary file and commit() puts it in place of the
    // old one, so a failed open or a short write must stop before it. Leaving without a commit
    // discards the temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit()) {
        result.Result = DietaryOutcome::WriteFailed;
        result.Error = file.errorString();
        // The lines were counted while being built in memory, and none of them reached the file.
        result.People = 0;
        return result;
    }
    result.Result = DietaryOutcome::Written;
    return result;
}

void ExportDietaryInformationCommand(const DietaryPeoplePicker& pick)
{
    // Tested ahead of the dialogs because ExportDietaryInformation refuses without a message.
    if (!Data::PrintPriv) {
        MessageBox(kIconStop, QStringLiteral("You are not authorized to print or export data."), QString(),
                   QString(), QString(), QString(), 1);
        return;
    }
    // Calling an empty std::function throws, so a missing picker counts as a cancel.
    const std::optional<QList<qint64>> people = pick ? pick() : std::nullopt;
    if (!people || people->isEmpty()) return;

    FileRequest request;
    request.Saving = true;
    request.ProposedName = QStringLiteral("DietaryInformation.csv");
    request.FileType = QStringLiteral("Comma Separated Values");
    const QString path = ChooseFile(request);
    if (path.isEmpty()) return;

    const DietaryExportResult result = ExportDietaryInformation(*people, path);
    switch (result.Result) {
    case DietaryOutcome::Written:
        MessageBox(kIconNote, QStringLiteral("Dietary Information exported to ") + QFileInfo(path).fileName(),
                   QString(), QString(), QString(), QString(), 1);
        return;
    case DietaryOutcome::WriteFailed:
        MessageBox(kIconStop, QStringLiteral("The file ") + QFileInfo(path).fileName() +
                                  QStringLiteral(" could not be written. Nothing was exported."),
                   result.Error, QString(), QString(), QString(), 1);
        return;
    // The right was held at the start, so Refused comes up here only if it was lost while the
    // dialogs were open.
    case DietaryOutcome::Refused:
    case DietaryOutcome::Nothing:
    case DietaryOutcome::QueryFailed:  // the SQL helpers have told it
        return;
    }
}

}  // namespace Integration
