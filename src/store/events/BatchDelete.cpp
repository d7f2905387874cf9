// Deleting many events together: a statement per table for all of them, the
// events' keys bound as one array.

#include "events/BatchPieces.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/SQL.h"
#include "model/EventTexts.h"
#include "model/People.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <vector>

namespace BatchEvents::Detail {

namespace {

// Names by key from a small lookup table (bunks, units), read whole.
bool ReadNames(const QString& sql, QHash<qint64, QString>& names)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql)) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) names.insert(rows.Column(0).IntegerValue(), rows.Column(1).StringValue());
    rows.Close();
    return true;
}

// "FROM <the ids' table> AS ids INNER JOIN `table` ON `table`.`column`=ids.Id":
// the rows of the table that name one of the ids bound as one IdArray, found
// through the column's index, however many ids there are.
QString JoinedToIds(const char* table, const char* column)
{
    return QStringLiteral(" FROM ") + QLatin1String(Batch::kIdArrayTable) +
           QStringLiteral(" AS ids INNER JOIN `%1` ON `%1`.`%2`=ids.Id").arg(QLatin1String(table), QLatin1String(column));
}

// The rows of the select, its one bound value the ids, each handed to take.
bool SelectForIds(const QString& sql, const QList<qint64>& ids, const std::function<void(const Data::RowSet&)>& take)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, {Batch::IdArray(ids)})) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) take(rows);
    rows.Close();
    return true;
}

// Deletes the rows of the table whose column names one of the ids.
bool DeleteForIds(const char* table, const char* column, const QList<qint64>& ids)
{
    return Data::SQLExecute(QStringLiteral("DELETE `%1`").arg(QLatin1String(table)) + JoinedToIds(table, column),
                            {Batch::IdArray(ids)});
}

// The short names (PName) of the people.
bool ReadShortNames(const QList<qint64>& staffIds, QHash<qint64, QString>& names)
{
    return SelectForIds(QStringLiteral("SELECT staff.StaffID, staff.PName") + JoinedToIds("staff", "StaffID"),
                        Batch::Distinct(staffIds), [&names](const Data::RowSet& rows) {
                            names.insert(rows.Column(0).IntegerValue(), rows.Column(1).StringValue());
                        });
}

// A table of rows that hang on events, with its key and item type.
struct Dependent {
    const char* Table;
    const char* Key;
    qint64 ItemType;
};
const Dependent kDependents[] = {
    {"gowith", "GoWithID", ItemType::GoWith},  {"request", "RequestID", ItemType::Request},
    {"missingperson", "MPID", ItemType::MissingPerson}, {"btkt", "BtktID", ItemType::Btkt},
    {"stkt", "StktID", ItemType::Stkt},        {"ctkt", "CtktID", ItemType::Ctkt},
    {"signupunit", "SignupUnitID", ItemType::SignupUnit},
};

// A dependent row as its journal entry needs it: its key, event, the person,
// bunk or unit it names, and its image.
struct DependentRow {
    qint64 Key = 0, EventID = 0, Names = 0;
    QString Image;
};

// The journal lists a deletion's rows by groups of this many events, in the
// selection's order: each group's rows kind by kind in key order, then the
// events whose link into the group ends, then the group's events.
constexpr qsizetype kJournalGroup = 200;

}  // namespace

bool DeleteTogether(const QList<qint64>& ids, qint64& written, qint64& gone)
{
    QHash<qint64, QString> eventImages;
    if (!SelectForIds(QStringLiteral("SELECT event.*") + JoinedToIds("event", "EventID") +
                          QStringLiteral(" ORDER BY event.EventID FOR UPDATE"),
                      ids, [&eventImages](const Data::RowSet& rows) {
                          eventImages.insert(rows.Column(QStringLiteral("EventID")).IntegerValue(), JournalRecord(rows));
                      }))
        return false;
    QList<qint64> present;
    QHash<qint64, qsizetype> groupOf;  // each present event's journal group
    for (qsizetype at = 0; at < ids.size(); ++at) {
        if (eventImages.contains(ids[at])) {
            present << ids[at];
            groupOf.insert(ids[at], at / kJournalGroup);
        } else {
            ++gone;
        }
    }
    if (present.isEmpty()) return true;
    const qsizetype groups = (ids.size() + kJournalGroup - 1) / kJournalGroup;
    const QSet<qint64> deleting(present.begin(), present.end());
    const QHash<qint64, QString> withDate = Events::EventDescriptions(present, true);
    const QHash<qint64, QString> withoutDate = Events::EventDescriptions(present, false);
    if (Data::DB->TransactionFailed()) return false;

    // Every dependent row, read whole for its journal image, by kind and group.
    std::vector<std::vector<std::vector<DependentRow>>> rows(std::size(kDependents),
                                                             std::vector<std::vector<DependentRow>>(groups));
    QList<qint64> people;
    for (size_t k = 0; k < std::size(kDependents); ++k) {
        const Dependent& d = kDependents[k];
        const QString key = QLatin1String(d.Key);
        const QString names = QLatin1String(d.ItemType == ItemType::Stkt ? "StaffID"
                                            : (d.ItemType == ItemType::Ctkt || d.ItemType == ItemType::GoWith)
                                                ? "CamperStaffID"
                                            : d.ItemType == ItemType::Btkt       ? "BunkID"
                                            : d.ItemType == ItemType::SignupUnit ? "UnitID"
                                                                                 : "");
        const bool person = d.ItemType == ItemType::Stkt || d.ItemType == ItemType::Ctkt || d.ItemType == ItemType::GoWith;
        if (!SelectForIds(QStringLiteral("SELECT `%1`.*").arg(QLatin1String(d.Table)) + JoinedToIds(d.Table, "EventID") +
                              QStringLiteral(" ORDER BY `%1`.`%2` FOR UPDATE").arg(QLatin1String(d.Table), key),
                          present, [&](const Data::RowSet& set) {
                              DependentRow row{set.Column(key).IntegerValue(),
                                               set.Column(QStringLiteral("EventID")).IntegerValue(),
                                               names.isEmpty() ? 0 : set.Column(names).IntegerValue(), JournalRecord(set)};
                              if (person) people << row.Names;
                              rows[k][groupOf.value(row.EventID)].push_back(std::move(row));
                          }))
            return false;
    }
    QHash<qint64, QString> shortNames, bunkNames, unitNames;
    if (!ReadShortNames(people, shortNames)) return false;
    if (!ReadNames(QStringLiteral("SELECT BunkID, `Name` FROM bunk"), bunkNames)) return false;
    if (!ReadNames(QStringLiteral("SELECT UnitID, `Name` FROM unit"), unitNames)) return false;
    const QHash<qint64, QString> fullNames = People::PersonNames(people);
    if (Data::DB->TransactionFailed()) return false;

    // Events that continue into a deleted one (and stay) lose the link.
    QList<qint64> unlinked;
    std::vector<QList<qint64>> unlinkedOf(groups);
    QHash<qint64, QString> unlinkedImages;
    if (!SelectForIds(QStringLiteral("SELECT event.*") + JoinedToIds("event", "ChainEventID") +
                          QStringLiteral(" ORDER BY event.EventID FOR UPDATE"),
                      present, [&](const Data::RowSet& before) {
                          const qint64 id = before.Column(QStringLiteral("EventID")).IntegerValue();
                          if (deleting.contains(id)) return;
                          unlinked << id;
                          unlinkedOf[groupOf.value(before.Column(QStringLiteral("ChainEventID")).IntegerValue())] << id;
                          unlinkedImages.insert(id, JournalRecord(before));
                      }))
        return false;
    const QHash<qint64, QString> unlinkedTexts = Events::EventDescriptions(unlinked, true);
    if (Data::DB->TransactionFailed()) return false;

    std::vector<Batch::LogEntry> entries;
    for (qsizetype group = 0; group < groups; ++group) {
        for (size_t k = 0; k < std::size(kDependents); ++k) {
            const Dependent& d = kDependents[k];
            for (const DependentRow& row : rows[k][group]) {
                const QString fromEvent = QStringLiteral(" from Event ") + withoutDate.value(row.EventID);
                QString text;
                switch (d.ItemType) {
                case ItemType::GoWith: text = QStringLiteral(" Deleted GoWith ") + fullNames.value(row.Names); break;
                case ItemType::Request: text = QStringLiteral("Deleted Request for  ") + withDate.value(row.EventID); break;
                case ItemType::MissingPerson: text = QStringLiteral("Missing Person Record"); break;
                case ItemType::Btkt:
                    text = QStringLiteral("Removed ") + Data::BunkWord + QLatin1Char(' ') + bunkNames.value(row.Names) +
                           fromEvent;
                    break;
                case ItemType::Stkt: text = QStringLiteral("Removed Staff ") + shortNames.value(row.Names) + fromEvent; break;
                case ItemType::Ctkt: text = QStringLiteral("Removed Camper ") + shortNames.value(row.Names) + fromEvent; break;
                case ItemType::SignupUnit:
                    text = QStringLiteral("Removed Signup ") + Data::UnitWord + QLatin1Char(' ') +
                           unitNames.value(row.Names) + fromEvent;
                    break;
                }
                entries.push_back({kLogDelete, d.ItemType, row.Key, text, row.Image});
            }
        }
        for (qint64 id : unlinkedOf[group])
            entries.push_back({kLogUpdate, ItemType::Event, id,
                               QStringLiteral("Updated Event ") + unlinkedTexts.value(id) +
                                   QStringLiteral("; Event does not continue"),
                               unlinkedImages.value(id)});
        for (qsizetype at = group * kJournalGroup; at < std::min(ids.size(), (group + 1) * kJournalGroup); ++at)
            if (deleting.contains(ids[at]))
                entries.push_back({kLogDelete, ItemType::Event, ids[at],
                                   QStringLiteral("Deleted Event ") + withDate.value(ids[at]), eventImages.value(ids[at])});
    }
    if (!Batch::WriteLogEntries(entries)) return false;

    if (!DeleteForIds("evq", "EventID", present)) return false;
    for (const Dependent& d : kDependents)
        if (!DeleteForIds(d.Table, "EventID", present)) return false;
    if (!unlinked.isEmpty() && !EndLinks(unlinked)) return false;
    for (const char* table : {"medprep", "livecheck", "event"})
        if (!DeleteForIds(table, "EventID", present)) return false;
    written += present.size();
    return true;
}

}  // namespace BatchEvents::Detail
