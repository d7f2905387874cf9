/*
 * Answers questions about people from the staff, bunk, act and skill tables, and draws their
 * barcodes. Most lookups give empty text, 0 or false both for a failed query and for a missing
 * row; PersonNames, through ok, and PersonBunkID, through nullopt, let a caller tell the two
 * apart. The single and the batch lookups share their row formatting, so a person or bunk reads
 * the same either way. Drawing a barcode goes from DrawBarcode, which checks the connection and
 * reports errors, to DrawBarcodeOn, which does the work under a database lock.
 */
#include "model/People.h"

#include "data/Batch.h"
#include "data/Cipher.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "model/PeopleInternal.h"
#include "session/Globals.h"

namespace People {

using Detail::Id;

namespace {

// Campers and camper-like trainees have a type of 10 and above.
constexpr qint64 kFirstCamperType = 10;

// With UseNickname set, Robert Hill with nickname Bo becomes "Bo (Robert Hill)", otherwise "Robert
// Hill". NameFromParts repeats this layout for values already in hand, so change both together.
QString NameOf(const Data::RowSet& rows)
{
    const QString first = rows.Column(QStringLiteral("Firstname")).StringValue();
    const QString last = rows.Column(QStringLiteral("Lastname")).StringValue();
    if (rows.Column(QStringLiteral("UseNickname")).IntegerValue() != 0)
        return rows.Column(QStringLiteral("Nickname")).StringValue() + QStringLiteral(" (") + first +
               QLatin1Char(' ') + last + QLatin1Char(')');
    return first + QLatin1Char(' ') + last;
}

// The person text of the current row of a person query.
QString PersonText(const Data::RowSet& rows, bool withBirthDate, bool withNotesMark)
{
    QString text = NameOf(rows);
    // The parentheses depend on the type alone, so they are added for a camper without a bunk too.
    if (rows.Column(QStringLiteral("StaffType")).IntegerValue() >= kFirstCamperType)
        text += QStringLiteral(" (") + rows.Column(QStringLiteral("BunkName")).StringValue() + QLatin1Char(')');
    if (withBirthDate) {
        // A birth date that is missing or unreadable adds nothing.
        const QDateTime born = rows.Column(QStringLiteral("BirthDate")).DateTimeValue();
        if (born.isValid()) text += QStringLiteral("  ") + DateText(born);
    }
    if (withNotesMark && !rows.Column(QStringLiteral("Notes")).StringValue().isEmpty()) text += QStringLiteral("  *");
    return text;
}

// Holds the middle of a statement: callers put SELECT, and further columns if needed, in front and
// the WHERE behind. The LEFT JOIN keeps people who have no bunk, whom an inner join would drop.
const QString kPersonColumns = QStringLiteral(
    "Firstname, Lastname, UseNickname, Nickname, StaffType, BirthDate, bunk.`Name` AS BunkName, Notes "
    "FROM staff LEFT JOIN bunk ON staff.BunkID=bunk.BunkID");

}  // namespace

// ---------------------------------------------------------------- person texts

QString PersonName(qint64 staffId, bool withBirthDate, bool withNotesMark)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT ") + kPersonColumns + QStringLiteral(" WHERE StaffID=?"),
                         {Id(staffId)}))
        return QString();
    const QString text = rows.AfterLastRow() ? QString() : PersonText(rows, withBirthDate, withNotesMark);
    rows.Close();
    return text;
}

// Ids are made distinct and split into chunks, so that no statement carries more than
// kMaxBoundValues marks. An id without a staff row gets no entry in the hash; looking it up with
// value() gives empty text, as PersonName does.
QHash<qint64, QString> PersonNames(const QList<qint64>& staffIds, bool withBirthDate, bool withNotesMark, bool* ok)
{
    QHash<qint64, QString> names;
    if (ok) *ok = true;
    for (const QList<qint64>& chunk : Batch::Chunks(Batch::Distinct(staffIds), Batch::kMaxBoundValues)) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT staff.StaffID, ") + kPersonColumns +
                                 QStringLiteral(" WHERE staff.StaffID IN (") + Batch::Marks(chunk.size()) +
                                 QLatin1Char(')'),
                             Batch::IdParams(chunk))) {
            // Names from the chunks already read are still returned, so ok is the one sign that
            // the result is incomplete.
            if (ok) *ok = false;
            return names;
        }
        for (; !rows.AfterLastRow(); rows.MoveNext())
            names.insert(rows.Column(QStringLiteral("StaffID")).IntegerValue(),
                         PersonText(rows, withBirthDate, withNotesMark));
        rows.Close();
    }
    return names;
}

QString NameFromParts(const QString& firstname, const QString& lastname, const QString& nickname, bool useNickname)
{
    const QString whole = firstname + QLatin1Char(' ') + lastname;
    return useNickname ? nickname + QStringLiteral(" (") + whole + QLatin1Char(')') : whole;
}

// Types without a case, such as 8 or the 0 that GetStaffType returns for a missing person, read
// "Unknown". The configurable words are fetched at each call, so a changed word shows at once.
QString StaffTypeName(qint64 staffType)
{
    switch (staffType) {
    case 1: return Data::BunkWord + QStringLiteral(" Counselor");
    case 2: return Data::CALWord;
    case 3: return Data::UnitWord + QStringLiteral(" Leader");
    case 4: return QStringLiteral("Department Head");
    case 5: return QStringLiteral("Department Specialist");
    case 6: return QStringLiteral("Other");
    case 7: return Data::CAL2Word;
    case 12: return Data::CITWord;
    case 13: return Data::CAWord;
    case 14: return QStringLiteral("Camper");
    default: return QStringLiteral("Unknown");
    }
}

qint64 GetStaffType(qint64 staffId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT StaffType FROM staff WHERE StaffID=?"), {Id(staffId)})) return 0;
    const qint64 type = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("StaffType")).IntegerValue();
    rows.Close();
    return type;
}

// nullopt means the query failed; 0 means there is no such person or a stored bunk of 0. Callers
// that act on "no bunk" should test for nullopt first.
std::optional<qint64> PersonBunkID(qint64 staffId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT BunkID FROM staff WHERE StaffID=?"), {Id(staffId)}))
        return std::nullopt;
    const qint64 bunkId = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("BunkID")).IntegerValue();
    rows.Close();
    return bunkId;
}

QString InterestMark(qint64 interest, qint64 permission)
{
    // Tested first, so it hides the interest: interest 1 with permission 1 gives "Q", not "+". An
    // interest outside -1 to 1 gives an empty mark.
    if (permission == 1) return QStringLiteral("Q");
    if (interest == -1) return QStringLiteral("-");
    if (interest == 0) return QStringLiteral("0");
    if (interest == 1) return QStringLiteral("+");
    return QString();
}

// Works in two steps: an activity that requires no permission is open to everyone, without a look
// at skill; otherwise the person needs a skill row with a Permission above 0. An unknown activity
// or a failed query counts as not permitted.
bool HasPermission(qint64 staffId, qint64 actId)
{
    Data::RowSet act;
    if (!Data::SQLSelect(act, QStringLiteral("SELECT PermissionRequired FROM act WHERE ActID=?"), {Id(actId)}))
        return false;
    if (act.AfterLastRow()) return false;
    const bool required = act.Column(QStringLiteral("PermissionRequired")).IntegerValue() != 0;
    act.Close();
    if (!required) return true;

    Data::RowSet skill;
    if (!Data::SQLSelect(skill,
                         QStringLiteral("SELECT Permission FROM act INNER JOIN skill ON act.ActID=skill.ActID "
                                        "WHERE skill.StaffID=? AND act.ActID=?"),
                         {Id(staffId), Id(actId)}))
        return false;
    const bool permitted = !skill.AfterLastRow() && skill.Column(QStringLiteral("Permission")).IntegerValue() > 0;
    skill.Close();
    return permitted;
}

namespace {

// Ends at bunk.BunkID so that the caller can add "=?" or an IN list. The conditions on staff
// columns drop the empty row the RIGHT JOIN makes for a bunk without staff, so such a bunk returns
// nothing. The 10 has to agree with kFirstCamperType.
const QString kBunkStaffQuery = QStringLiteral(
    "SELECT bunk.BunkID, bunk.`Name` AS BunkName, staff.Firstname, staff.Lastname, staff.UseNickname, staff.Nickname, "
    "staff.StaffType FROM staff RIGHT JOIN bunk ON staff.BunkID = bunk.BunkID WHERE staff.Active<>0 AND "
    "staff.StaffType<10 AND bunk.BunkID");

// Puts the full name first, unlike NameOf: "Robert Hill (Bo), ". The closing comma and space are
// part of each entry, and callers cut the last two characters once the list is complete.
QString BunkStaffEntry(const Data::RowSet& rows)
{
    const QString full =
        rows.Column(QStringLiteral("Firstname")).StringValue() + QLatin1Char(' ') + rows.Column(QStringLiteral("Lastname")).StringValue();
    if (rows.Column(QStringLiteral("UseNickname")).IntegerValue() != 0)
        return full + QStringLiteral(" (") + rows.Column(QStringLiteral("Nickname")).StringValue() + QStringLiteral("), ");
    return full + QStringLiteral(", ");
}

}  // namespace

QString BunkStaffNames(qint64 bunkId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, kBunkStaffQuery + QStringLiteral("=? ORDER BY staff.Lastname, staff.Firstname"),
                         {Id(bunkId)}))
        return QString();
    QString text;
    for (; !rows.AfterLastRow(); rows.MoveNext()) text += BunkStaffEntry(rows);
    rows.Close();
    // On an empty text this does nothing, so a bunk without staff stays empty.
    text.chop(2);
    return text;
}

QHash<qint64, QString> BunkStaffNamesOf(const QList<qint64>& bunkIds)
{
    QHash<qint64, QString> texts;
    const QList<qint64> ids = Batch::Distinct(bunkIds);
    // Gives each requested bunk an entry up front, since the query returns no row for a bunk
    // without staff.
    for (qint64 id : ids) texts.insert(id, QString());
    for (const QList<qint64>& chunk : Batch::Chunks(ids)) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             kBunkStaffQuery + QStringLiteral(" IN (") + Batch::Marks(chunk.size()) +
                                 QStringLiteral(") ORDER BY bunk.BunkID, staff.Lastname, staff.Firstname"),
                             Batch::IdParams(chunk)))
            return texts;
        // Distinct ids put all rows of a bunk in one chunk, and the query sorts them by name
        // within the bunk, so appending gives the same order as BunkStaffNames.
        for (; !rows.AfterLastRow(); rows.MoveNext())
            texts[rows.Column(QStringLiteral("BunkID")).IntegerValue()] += BunkStaffEntry(rows);
        rows.Close();
    }
    for (QString& text : texts) text.chop(2);
    return texts;
}

bool GetStaffDepts(qint64 staffId, qint64 deptId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT Dept1ID, Dept2ID, Dept3ID FROM staff WHERE StaffID=?;"),
                         {Id(staffId)}))
        return false;
    bool member = false;
    // Compares with all three department fields, so a deptId of 0 matches anyone who has one of
    // them at 0.
    if (!rows.AfterLastRow())
        member = rows.Column(QStringLiteral("Dept1ID")).IntegerValue() == deptId ||
                 rows.Column(QStringLiteral("Dept2ID")).IntegerValue() == deptId ||
                 rows.Column(QStringLiteral("Dept3ID")).IntegerValue() == deptId;
    rows.Close();
    return member;
}

// ---------------------------------------------------------------- barcodes

qint64 NextBarcode()
{
    // No lock is taken and no staff row updated here, so the number is not tied to a person;
    // DrawBarcode is the way to assign one.
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT GetNextBarcode() AS NextBarcode;"))) return 0;
    const qint64 next = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("NextBarcode")).IntegerValue();
    rows.Close();
    return next;
}

// This is an SQL expression the server evaluates, so it goes into statements without quotes. Lock
// names are shared across a whole server; the database name keeps two databases on it from waiting
// for each other.
QString BarcodeLockName() { return QStringLiteral("CONCAT('brellwick-barcode-', DATABASE())"); }

qint64 Detail::DrawBarcodeOn(Data::Connection& connection, qint64 staffId)
{
    // One drawer at a time per database, across all workstations: the number is
    // written before the lock is given back, so the next drawer sees it taken.
    const QString lockName = BarcodeLockName();
    // Waits up to 30 seconds. GET_LOCK gives 1 when the lock is held, 0 on a timeout and null on
    // an error, so anything but 1 ends the draw before a number is written.
    Data::RowSet lock = connection.Select(QStringLiteral("SELECT GET_LOCK(") + lockName + QStringLiteral(", 30) AS Got"), {});
    if (lock.AfterLastRow() || lock.Column(QStringLiteral("Got")).IntegerValue() != 1)
        throw Data::DatabaseError(0, QStringLiteral("Another user is drawing a barcode; please try again."));
    // Created after the lock is held, so a failed wait releases nothing. It then runs on every way
    // out, including an exception from the statements below. The destructor swallows database
    // errors because one leaving it would end the program.
    struct Release {
        Data::Connection& c;
        QString name;
        ~Release()
        {
            try {
                c.Select(QStringLiteral("SELECT RELEASE_LOCK(") + name + QStringLiteral(") AS Released"), {});
            } catch (const Data::DatabaseError&) {
                // The lock goes with the session.
            }
        }
    } release{connection, lockName};
    connection.Execute(QStringLiteral("UPDATE staff SET Barcode=GetNextBarcode(), Seq=Seq+1 WHERE StaffID=?"),
                       {Id(staffId)});
    // Seq changes along with the barcode, so no affected row means there is no such person.
    if (connection.AffectedRows() < 1) return 0;
    Data::RowSet rows = connection.Select(QStringLiteral("SELECT Barcode FROM staff WHERE StaffID=?"), {Id(staffId)});
    return rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("Barcode")).IntegerValue();
}

qint64 DrawBarcode(qint64 staffId)
{
    if (!Data::DB) return 0;
    // The number must be committed before the lock is given back, so never
    // inside a caller's transaction (whose locks a message would also hold).
    if (Data::DB->TransactionDepth() > 0) {
        if (Data::DebugInfo)
            Debug::Print(QStringLiteral("DrawBarcode(%1) refused inside an open transaction").arg(staffId));
        return 0;
    }
    try {
        // A lock timeout arrives here as a DatabaseError like any failed statement. By the time
        // the message shows, Release has already run, so other workstations do not wait while the
        // user reads it.
        return Detail::DrawBarcodeOn(*Data::DB, staffId);
    } catch (const Data::DatabaseError& error) {
        Globals::SetPointerCursor();
        MessageBox(kIconStop, QStringLiteral("Database error ") + error.Message(), QStringLiteral("Drawing a barcode"),
                   QString(), QString(), QString(), 1);
        return 0;
    }
}

// True means all is in order: no active person of type 10 or above lacks a barcode, and no number
// is held twice. The second check covers inactive people and staff as well, so with nobody missing
// one, a number shared by two inactive people still gives false. So does a failed query.
bool CountMissingBarcodes()
{
    Data::RowSet missing;
    if (!Data::SQLSelect(missing,
                         QStringLiteral("SELECT COUNT(*) AS Count FROM staff WHERE Active<>0 AND Barcode=0 AND StaffType>=?"),
                         {Id(kFirstCamperType)}))
        return false;
    bool answer = !missing.AfterLastRow() && missing.Column(QStringLiteral("Count")).IntegerValue() == 0;
    missing.Close();

    Data::RowSet shared;
    if (!Data::SQLSelect(shared,
                         QStringLiteral("SELECT COUNT(*) c FROM staff WHERE Barcode<>0 GROUP BY Barcode HAVING c > 1;")))
        return false;
    if (answer && !shared.AfterLastRow()) answer = false;
    shared.Close();
    return answer;
}

qint64 StaffIDFromBarcode(qint64 barcode)
{
    // 0 marks a person without a barcode, so a search for it could return any one of them.
    if (barcode == 0) return 0;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT StaffID FROM staff WHERE Barcode=?;"), {Id(barcode)})) return 0;
    const qint64 id = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("StaffID")).IntegerValue();
    rows.Close();
    return id;
}

void ResetState()
{
    ResetCipherKey();
    MissingPersonsShown = false;
}

}  // namespace People
