// The camper import: checks, then one transaction under the barcode lock.

#include "integration/CamperImport.h"

#include "data/Data.h"
#include "data/Debug.h"
#include "data/JobLock.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "integration/PeopleImportPlan.h"
#include "model/People.h"
#include "people/CamperBarcodes.h"
#include "session/Globals.h"

#include <QHash>
#include <QSet>

#include <map>

namespace Integration {

namespace {

// The file's columns (after them, any further cells are dropped).
enum CamperColumn { kCamperID, kCamperLast, kCamperFirst, kCamperGender, kCamperBirth, kCamperStart, kCamperEnd, kCamperBunk };

struct CamperBunk {
    qint64 BunkID = 0;
    qint64 UnitID = 0;
    qint64 Trainee = 0;
    bool operator==(const CamperBunk&) const = default;
};

// The bunks of the sessions overlapping the active day range, by external
// name, and the names held by more than one bunk (a bunk that several of
// those sessions hold is one bunk: the import still knows where to put its
// campers).
struct CamperBunks {
    QHash<QString, CamperBunk> ByName;
    QStringList Duplicates;  // "Cabin Name (2)" lines, in name order
};

// One query; false after a reported failure.
bool ReadCamperBunks(CamperBunks& bunks)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT bunk.BunkID, bunk.UnitID, bunk.Trainee, bunk.ExternalName FROM (bunk "
                                        "INNER JOIN bunksession ON bunk.BunkID = bunksession.BunkID) INNER JOIN "
                                        "session ON bunksession.SessionID = session.SessionID WHERE "
                                        "session.DayBegin<=? AND session.DayEnd>=? ORDER BY bunk.ExternalName, "
                                        "bunk.BunkID"),
                         {Data::Id(Data::DayEnd), Data::Id(Data::DayBegin)}))
        return false;
    std::map<QString, std::pair<QString, QSet<qint64>>> counts;  // key: (name as stored first, its bunks)
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const QString name = rows.Column(QStringLiteral("ExternalName")).StringValue();
        const QString key = NameKey(name);
        auto& count = counts[key];
        if (count.second.isEmpty()) count.first = name;
        count.second.insert(rows.Column(QStringLiteral("BunkID")).IntegerValue());
        if (!bunks.ByName.contains(key))
            bunks.ByName.insert(key, {rows.Column(QStringLiteral("BunkID")).IntegerValue(),
                                      rows.Column(QStringLiteral("UnitID")).IntegerValue(),
                                      rows.Column(QStringLiteral("Trainee")).IntegerValue()});
    }
    for (const auto& [key, count] : counts)
        if (count.second.size() > 1)
            bunks.Duplicates << Data::BunkWord + QLatin1Char(' ') + count.first + QStringLiteral(" (") +
                                    QString::number(count.second.size()) + QLatin1Char(')');
    return true;
}

bool MayImportCampers()
{
    if (Data::AdminPriv && Data::UpdatePriv) return true;
    MessageBox(kIconStop, QStringLiteral("You are not allowed to import campers."),
               QStringLiteral("Importing needs the Data Administrator and the Update rights."), QString(), QString(),
               QString(), 1);
    return false;
}

// False (after telling the list) when two bunks of the active sessions share an external name.
bool CamperBunkNamesUnique(const CamperBunks& bunks)
{
    if (bunks.Duplicates.isEmpty()) return true;
    MessageBox(kIconStop,
               QStringLiteral("The following External ") + Data::BunkWord +
                   QStringLiteral(" Names appear more than once, cannot import campers."),
               bunks.Duplicates.join(QLatin1Char('\n')) + QLatin1Char('\n'), QString(), QString(), QString(), 1);
    return false;
}

// Holds the database's barcode lock (the one People::DrawBarcode takes) for
// its life, giving it back before any message; Held() false when it could not
// be had in time (told) or the query failed (reported).
class CamperImportBarcodeLock {
public:
    CamperImportBarcodeLock() : lock_(People::BarcodeLockName(), 30)
    {
        if (lock_.Busy())
            MessageBox(kIconStop, QStringLiteral("Another user is giving out barcodes; please try again."), QString(),
                       QString(), QString(), QString(), 1);
    }
    bool Held() const { return lock_.Held(); }
    void Release() { lock_.Release(); }

private:
    Data::WaitedLock lock_;
};

// Every barcode in use with its number of holders (0 among them); one query.
bool ReadCamperImportBarcodes(std::map<qint64, qint64>& used)
{
    used.clear();
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT Barcode, COUNT(*) AS Holders FROM staff GROUP BY Barcode")))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        used[rows.Column(QStringLiteral("Barcode")).IntegerValue()] = rows.Column(QStringLiteral("Holders")).IntegerValue();
    return true;
}

// The number the database would draw next for a person holding barcode 0,
// taken: as People::DrawBarcode gives it (GetNextBarcode).
qint64 DrawCamperImportBarcode(std::map<qint64, qint64>& used)
{
    const qint64 next = CamperBarcodes::NumbersRowByRow(used, {{0, 0}}).at(0);
    if (--used[0] == 0) used.erase(0);
    ++used[next];
    return next;
}

ImportFormat CamperImportFormat(const CamperBunks& bunks)
{
    ImportFormat format;
    format.HasHeading = true;
    format.ExtraColumnsAllowed = true;
    format.Columns = {
        {QStringLiteral("Unique ID"), 0, ExternalIDCell()},
        {QStringLiteral("Last Name"), 0, StaffTextCell(QStringLiteral("Lastname"), QStringLiteral("Last Name"))},
        {QStringLiteral("First Name"), 0, StaffTextCell(QStringLiteral("Firstname"), QStringLiteral("First Name"))},
        {QStringLiteral("Gender"), 0, {}},
        {QStringLiteral("Birthdate"), 0, DateCell()},
        {QStringLiteral("Start Date"), 0, DateCell()},
        {QStringLiteral("End Date"), 0, DateCell()},
        {Data::BunkWord + QStringLiteral(" External Name"), 0, {}},
    };
    format.Check = [&bunks](const ImportLine& line) -> QString {
        const QString& name = line.Cells.at(kCamperBunk);
        if (bunks.ByName.contains(NameKey(name))) return {};
        return QStringLiteral("Cannot find ") + Data::BunkWord + QStringLiteral(" External Name ") + name;
    };
    return format;
}

// The person row of one line, as the import leaves it. A gender the program
// does not know is stored as not specified and noted in unknownGenders.
void WriteCamperLine(const ImportLine& line, const CamperBunks& bunks, PeopleImportPlan& plan,
                     std::map<qint64, qint64>& used, std::vector<BadLine>& unknownGenders)
{
    const QStringList& cells = line.Cells;
    bool added = false;
    ImportedPerson& person =
        plan.PersonFor(ExternalIDOf(cells.at(kCamperID)), cells.at(kCamperFirst), cells.at(kCamperLast), added);
    if (Data::DebugInfo)
        Debug::Print((added ? QStringLiteral("Importing ") : QStringLiteral("Updating ")) + cells.at(kCamperFirst) +
                     QLatin1Char(' ') + cells.at(kCamperLast));
    if (added) ++used[0];  // a new row holds barcode 0 until it draws one
    const CamperBunk bunk = bunks.ByName.value(NameKey(cells.at(kCamperBunk)));
    const qint64 gender = GenderCode(cells.at(kCamperGender));
    if (gender == 0 && !cells.at(kCamperGender).trimmed().isEmpty())
        unknownGenders.push_back({line.Number, cells.at(kCamperGender).trimmed() + QStringLiteral(" (") +
                                                   cells.at(kCamperFirst) + QLatin1Char(' ') + cells.at(kCamperLast) +
                                                   QLatin1Char(')')});
    person.Set(QStringLiteral("Gender"), Data::Id(gender));
    person.Set(QStringLiteral("Pname"),
               Data::MakePName(cells.at(kCamperFirst), cells.at(kCamperLast), cells.at(kCamperBunk)));
    person.Set(QStringLiteral("BunkID"), Data::Id(bunk.BunkID));
    person.Set(QStringLiteral("UnitID"), Data::Id(bunk.UnitID));
    // A printed barcode keeps scanning: only a person without one draws one.
    if (person.Barcode == 0) {
        person.Barcode = DrawCamperImportBarcode(used);
        person.Set(QStringLiteral("Barcode"), Data::Id(person.Barcode));
    }
    person.Set(QStringLiteral("Active"), Data::Id(1));
    switch (bunk.Trainee) {
    case 0: person.Set(QStringLiteral("StaffType"), Data::Id(14)); break;
    case 1: person.Set(QStringLiteral("StaffType"), Data::Id(12)); break;
    case 2: person.Set(QStringLiteral("StaffType"), Data::Id(13)); break;
    default: break;
    }
    const std::pair<CamperColumn, const char*> dates[] = {
        {kCamperStart, "StartDate"}, {kCamperEnd, "EndDate"}, {kCamperBirth, "BirthDate"}};
    for (const auto& [column, name] : dates)
        if (const auto date = DateOf(cells.at(column))) person.Set(QLatin1String(name), *date);
}

}  // namespace

QString CamperImportColumns()
{
    return QStringList{QStringLiteral("1. Unique ID (numeric)"), QStringLiteral("2. Last Name"),
                       QStringLiteral("3. First Name"), QStringLiteral("4. Gender (Male/Female or M/F) "),
                       QStringLiteral("5. Birthdate"), QStringLiteral("6. Start Date"), QStringLiteral("7. End Date"),
                       QStringLiteral("8. ") + Data::BunkWord + QStringLiteral(" External Name")}
        .join(QLatin1Char('\n'));
}

PeopleImportResult ImportCampers(const QByteArray& contents)
{
    PeopleImportResult result;
    if (!MayImportCampers()) {
        result.End = PeopleImportEnd::Refused;
        return result;
    }
    CamperBunks bunks;
    if (!ReadCamperBunks(bunks)) return result;
    if (!CamperBunkNamesUnique(bunks)) {
        result.End = PeopleImportEnd::Refused;
        return result;
    }

    PeopleImportPlan plan;
    std::map<qint64, qint64> used;
    ImportWriter writer;
    // The bunks the lines were checked against are read again inside the
    // transaction: a change made meanwhile ends the import unwritten.
    bool changed = false;
    writer.Prepare = [&](const std::vector<ImportLine>& lines) {
        CamperBunks now;
        if (!ReadCamperBunks(now)) return false;
        if (now.ByName != bunks.ByName || !now.Duplicates.isEmpty()) {
            changed = true;
            return false;
        }
        return plan.ReadPeople(lines, kCamperID) && ReadCamperImportBarcodes(used);
    };
    std::vector<BadLine> unknownGenders;
    writer.Write = [&](const ImportLine& line, ImportChanges&) {
        WriteCamperLine(line, bunks, plan, used, unknownGenders);
        return true;
    };
    writer.Finish = [&](ImportChanges& changes) { return plan.Write(changes); };

    ImportResult run;
    {
        Data::JobLock job(Data::kCamperImportJob);
        if (!job.Held()) {
            Data::TellJobRefusal(job);
            result.End = PeopleImportEnd::Refused;
            return result;
        }
        // Numbers drawn are committed before the lock is given back.
        CamperImportBarcodeLock lock;
        if (!lock.Held()) return result;
        Globals::SetWaitCursor();
        run = RunImportOn(contents, CamperImportFormat(bunks), writer, QStringLiteral("Importing campers"));
        lock.Release();
        Globals::SetPointerCursor();
    }
    result.Bad = run.Bad;
    if (!unknownGenders.empty())
        result.Remarks = QStringLiteral("Gender stored as not specified:\n") + BadLinesText(unknownGenders);
    EndPeopleImport(run, plan, changed, false, QStringLiteral("campers"), result);
    return result;
}

PeopleImportResult ImportCamperNames()
{
    PeopleImportResult result;
    if (!MayImportCampers()) {
        result.End = PeopleImportEnd::Refused;
        return result;
    }
    CamperBunks bunks;
    if (!ReadCamperBunks(bunks)) return result;
    if (!CamperBunkNamesUnique(bunks)) {
        result.End = PeopleImportEnd::Refused;
        return result;
    }
    result.End = PeopleImportEnd::NotStarted;
    QByteArray contents;
    if (!AskForPeopleFile(CamperImportColumns(), contents)) return result;
    return ImportCampers(contents);
}

}  // namespace Integration
