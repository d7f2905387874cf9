// Names of the records events refer to, and the period-name cache.

#include "data/EventNames.h"

#include "data/Batch.h"
#include "data/Data.h"
#include "data/DatabaseState.h"
#include "data/Debug.h"
#include "data/SQL.h"
#include "data/TextEncoding.h"

#include <QRegularExpression>

namespace Events {

// Null at the start and after ResetTextsState, so code that uses it must check or create it first.
std::unique_ptr<QHash<qint64, QString>> PeriodNameCache;
// Both ids follow DisplayOrder, not the size of the ids.
qint64 FirstPeriodID = 0;
qint64 LastPeriodID = 0;

// These three belong together: the name holds only for that id and flag, so change or reset them
// as a set. The starting values already answer id 0 without the activity: an empty name and no
// query.
qint64 LastActLocID = 0;
bool LastActLocWithAct = false;
QString LastActLocName;

using Data::Id;

namespace {

// One column of the row a one-parameter select finds, as text; empty when the
// query fails (reported) or finds no row.
QString LookUp(const QString& sql, qint64 id, const QString& column)
{
    // The column must be one that the select names; its text is taken out before the rows are
    // closed.
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, {Id(id)})) return QString();
    const QString text = rows.AfterLastRow() ? QString() : rows.Column(column).StringValue();
    rows.Close();
    return text;
}

// The names of the database left: the cache is emptied (not dropped, so that
// a reader in the middle of a refill still finds it) and the memo reset.
void ForgetEventNames()
{
    if (PeriodNameCache) PeriodNameCache->clear();
    FirstPeriodID = 0;
    LastPeriodID = 0;
    ResetNameMemos();
}

// The constant exists for its initialisation, which runs the registration. The globals above stand
// earlier in this file and are therefore initialised before it.
const bool kEventNamesRegistered =
    Data::RegisterDatabaseState("the period names and the activity-location name", &ForgetEventNames);

}  // namespace

void ResetNameMemos()
{
    LastActLocID = 0;
    LastActLocWithAct = false;
    LastActLocName.clear();
}

// ---- Name lookups ----------------------------------------------------------------

QString GetActName(qint64 actId)
{
    return LookUp(QStringLiteral("SELECT `Name` FROM act WHERE ActID=?"), actId, QStringLiteral("Name"));
}

QHash<qint64, QString> GetActNames(const QList<qint64>& actIds)
{
    QHash<qint64, QString> names;
    // Duplicates are removed before the split, so an id is asked for once. 1200 distinct ids take
    // three queries (500, 500 and 200) whose rows gather in one hash; if the second fails, the
    // names from the first are returned.
    for (const QList<qint64>& chunk : Batch::Chunks(Batch::Distinct(actIds))) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT ActID, `Name` FROM act WHERE ActID IN (") + Batch::Marks(chunk.size()) +
                                 QLatin1Char(')'),
                             Batch::IdParams(chunk)))
            return names;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            names.insert(rows.Column(QStringLiteral("ActID")).IntegerValue(),
                         rows.Column(QStringLiteral("Name")).StringValue());
        rows.Close();
    }
    return names;
}

QString GetActAbbrev(qint64 actId)
{
    return LookUp(QStringLiteral("SELECT Abbrev FROM act WHERE ActID=?"), actId, QStringLiteral("Abbrev"));
}

QString GetActDescription(qint64 actId)
{
    return LookUp(QStringLiteral("SELECT `Description` FROM act WHERE ActID=?"), actId, QStringLiteral("Description"));
}

QString GetETypeName(qint64 eTypeId)
{
    return LookUp(QStringLiteral("SELECT `Name` FROM etype WHERE ETypeID=?"), eTypeId, QStringLiteral("Name"));
}

QString GetETypeDescription(qint64 eTypeId)
{
    return LookUp(QStringLiteral("SELECT `Description` FROM etype WHERE ETypeID=?"), eTypeId,
                  QStringLiteral("Description"));
}

QString GetBunkName(qint64 bunkId)
{
    // Unlike the other lookups through LookUp, this name also passes through ToUTF8, as the period
    // names do.
    return ToUTF8(LookUp(QStringLiteral("SELECT `Name` FROM bunk WHERE `BunkID`=?"), bunkId, QStringLiteral("Name")));
}

QString GetDeptDescription(qint64 deptId)
{
    return LookUp(QStringLiteral("SELECT `Description` FROM dept WHERE DeptID=?"), deptId,
                  QStringLiteral("Description"));
}

// Answers from the memo when both arguments match. Otherwise it reads the row and, for the
// activity's name, runs a second query through GetActName while the first row set is still open.
// Activity "Swim" and location "Lake" give "Swim Lake".
QString GetActLocName(qint64 actLocId, bool withActivity)
{
    if (actLocId == LastActLocID && withActivity == LastActLocWithAct) return LastActLocName;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT `Name`,ActID FROM actloc WHERE ActLocID=?"), {Id(actLocId)}))
        return QString();
    QString name;
    if (!rows.AfterLastRow()) {
        if (withActivity)
            name = GetActName(rows.Column(QStringLiteral("ActID")).IntegerValue()) + QLatin1Char(' ');
        name += rows.Column(QStringLiteral("Name")).StringValue();
    }
    rows.Close();
    // Reached only when the location's query succeeded, so a failed one leaves the memo as it was.
    // An id without a row is remembered too, with an empty text.
    LastActLocID = actLocId;
    LastActLocWithAct = withActivity;
    LastActLocName = name;
    return name;
}

// ---- Period names ------------------------------------------------------------------

void UpdatePeriodNameCache()
{
    if (Data::DebugInfo) Debug::Print(QStringLiteral("Update Period Name Cache"));
    Data::RowSet rows;
    // Returning before the clear keeps the old names and ids when the query fails; the cache may
    // then still be null.
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT `PeriodID`,`Name` FROM period ORDER BY DisplayOrder"))) return;
    if (!PeriodNameCache) PeriodNameCache = std::make_unique<QHash<qint64, QString>>();
    PeriodNameCache->clear();
    // 0 marks that no row has been read yet, which lets the loop recognise the first one.
    FirstPeriodID = 0;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 periodId = rows.Column(QStringLiteral("PeriodID")).IntegerValue();
        PeriodNameCache->insert(periodId, ToUTF8(rows.Column(QStringLiteral("Name")).StringValue()));
        // Rows arrive by DisplayOrder: for the ids 7, 3, 5 the first stays 7 and the last ends as
        // 5.
        if (FirstPeriodID == 0) FirstPeriodID = periodId;
        LastPeriodID = periodId;
    }
    rows.Close();
}

void RefillPeriodNameCache() { UpdatePeriodNameCache(); }

QString GetPeriodName(qint64 periodId)
{
    if (periodId < 1) return QStringLiteral("<Invalid PeriodID>");
    // Needed although the refill creates a cache too: the refill returns early when its query
    // fails, and the search after it would then go through a null pointer.
    if (!PeriodNameCache) PeriodNameCache = std::make_unique<QHash<qint64, QString>>();
    auto it = PeriodNameCache->constFind(periodId);
    if (it == PeriodNameCache->constEnd()) {
        UpdatePeriodNameCache();
        // The refill clears and fills the hash, which invalidates the old iterator, so the search
        // starts anew. A period still missing is not stored, and the next call for it queries
        // again.
        it = PeriodNameCache->constFind(periodId);
        if (it == PeriodNameCache->constEnd()) return QStringLiteral("?");
    }
    return *it;
}

QString PeriodWords(const QString& periodName)
{
    // The word boundary keeps "Periodic" and "Period1" from counting as the word; they become
    // "Period Periodic" and "Period Period1".
    static const QRegularExpression kLeadingWord(QStringLiteral("^period\\b"), QRegularExpression::CaseInsensitiveOption);
    // Trimming serves the test only; a matching name is returned with its blanks.
    if (kLeadingWord.match(periodName.trimmed()).hasMatch()) return periodName;
    return QStringLiteral("Period ") + periodName;
}

QString PeriodHeaders(qint64 periodId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT Header1, Header2, Header3, Header4, Header5 FROM period WHERE PeriodID=?"),
                         {Id(periodId)}))
        return QString();
    // A period that does not exist has no headers.
    if (rows.AfterLastRow()) return QString();
    QStringList headers;
    // An empty header keeps its place in the join: "Swim", "", "Lake", "", "" leaves two blanks
    // between the words, while those at the end are trimmed.
    for (const char* column : {"Header1", "Header2", "Header3", "Header4", "Header5"})
        headers << rows.Column(QLatin1String(column)).StringValue().trimmed();
    rows.Close();
    return headers.join(QLatin1Char(' ')).trimmed();
}

// ---- Module state ------------------------------------------------------------------------

void ResetTextsState()
{
    ResetNameMemos();
    // Unlike ForgetEventNames, this drops the cache object itself, so no reference or iterator
    // into it may be in use.
    PeriodNameCache.reset();
    FirstPeriodID = 0;
    LastPeriodID = 0;
}

}  // namespace Events
