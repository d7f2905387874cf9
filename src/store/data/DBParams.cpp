/*
 * Reads and writes rows of table db, keyed by ParamName. GetDBParam turns the outcomes of
 * FindDBParam (a value, no row, a failed query) into one text, and StaffConfidential takes its
 * number from that text. SetDBParam first checks the value against the column, then looks the name
 * up and either edits the row found or inserts a new one.
 */
#include "data/DBParams.h"

#include "data/ColumnFit.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/Numbers.h"
#include "data/SQL.h"
#include "data/TextEncoding.h"

namespace Data {

std::optional<QString> FindDBParam(const QString& name, bool* queryFailed)
{
    // Cleared before the query, so the caller's flag is definite on every path, whatever it held
    // before.
    if (queryFailed) *queryFailed = false;
    RowSet rows;
    if (!SQLSelect(rows, QStringLiteral("SELECT `ParamValue` FROM db WHERE `ParamName` = ? ORDER BY `ID`"), {name})) {
        if (queryFailed) *queryFailed = true;
        return std::nullopt;
    }
    // No row and a failed query both return nothing; only the flag tells them apart.
    if (rows.AfterLastRow()) return std::nullopt;
    return ToUTF8(rows.Column(QStringLiteral("ParamValue")).StringValue());
}

QString GetDBParam(const QString& name, const QString& defaultValue)
{
    bool failed = false;
    if (auto value = FindDBParam(name, &failed)) return *value;
    // The default stands only for a name known to have no row, so a failed query must not return
    // it.
    if (failed) return QString();
    if (!defaultValue.isEmpty()) return defaultValue;
    return QStringLiteral("ERROR: Database parameter '") + name + QStringLiteral("' not found");
}

bool SetDBParam(const QString& name, const QString& value)
{
    // A value the column cannot hold is refused before anything is written,
    // named by the parameter (never quoting the value).
    Misfit misfit;
    switch (CheckValueFits(QStringLiteral("db"), {QStringLiteral("ParamValue"), value, name}, misfit)) {
    case FitResult::Fits: break;
    case FitResult::Refused:
        MessageBox(kIconCaution, QStringLiteral("Unable to set Database Parameter ") + name,
                   misfit.Message + QLatin1Char(' ') + misfit.Explanation, QString(), QString(), QString(), 1);
        return false;
    case FitResult::Failed: return false;
    }
    RowSet rows;
    // The same order as in FindDBParam, so if a name has several rows, the one edited here is the
    // one read there.
    if (!SQLSelect(rows, QStringLiteral("SELECT * FROM db WHERE `ParamName`=? ORDER BY `ID`"), {name})) return false;
    bool stored;
    if (rows.AfterLastRow()) {
        stored = SQLExecute(QStringLiteral("INSERT INTO db (`ParamName`, `ParamValue`) VALUES (?,?)"), {name, value});
    } else {
        rows.Edit();
        rows.SetColumn(QStringLiteral("ParamValue"), value);
        stored = SaveRecord(rows);
    }
    rows.Close();
    // The name only: parameters hold secrets (tokens, keys), and the message is traced.
    if (!stored) {
        MessageBox(kIconCaution, QStringLiteral("Unable to set Database Parameter ") + name, QString(), QString(),
                   QString(), QString(), 1);
    }
    return stored;
}

bool StaffConfidential()
{
    // StaffPriv is tested first, so a user with the right causes no query. A missing parameter
    // yields the "ERROR: ..." text, which has no leading number and so counts as 0.
    return !StaffPriv && LeadingNumber(GetDBParam(QStringLiteral("StaffConfidential"), QString())) != 0;
}

}  // namespace Data
