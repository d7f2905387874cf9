// Deleting many events together, a statement per table for each piece.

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

// The short names (PName) of the people.
bool ReadShortNames(const QList<qint64>& staffIds, QHash<qint64, QString>& names)
{
    for (const QList<qint64>& piece : Batch::Chunks(Batch::Distinct(staffIds))) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT StaffID, PName FROM staff WHERE StaffID IN ") + InList(piece),
                             Batch::IdParams(piece)))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) names.insert(rows.Column(0).IntegerValue(), rows.Column(1).StringValue());
        rows.Close();
    }
    return true;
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

}  // namespace

bool DeleteTogether(const QList<qint64>& piece, qint64& written, qint64& gone)
{
    Data::RowSet events;
    if (!Data::SQLSelect(events, QStringLiteral("SELECT * FROM event WHERE EventID IN ") + InList(piece) +
                                     QStringLiteral(" ORDER BY EventID FOR UPDATE"),
                         Batch::IdParams(piece)))
        return false;
    QHash<qint64, QString> eventImages;
    for (; !events.AfterLastRow(); events.MoveNext())
        eventImages.insert(events.Column(QStringLiteral("EventID")).IntegerValue(), JournalRecord(events));
    events.Close();
    QList<qint64> present;
    for (qint64 id : piece) {
        if (eventImages.contains(id))
            present << id;
        else
            ++gone;
    }
    if (present.isEmpty()) return true;
    const QSet<qint64> deleting(present.begin(), present.end());
    const QHash<qint64, QString> withDate = Events::EventDescriptions(present, true);
    const QHash<qint64, QString> withoutDate = Events::EventDescriptions(present, false);
    if (Data::DB->TransactionFailed()) return false;

    // Every dependent row, read whole for its journal image.
    std::vector<Data::RowSet> rows(std::size(kDependents));
    QList<qint64> people;
    for (size_t k = 0; k < std::size(kDependents); ++k) {
        const Dependent& d = kDependents[k];
        if (!Data::SQLSelect(rows[k],
                             QStringLiteral("SELECT * FROM `%1` WHERE EventID IN ").arg(QLatin1String(d.Table)) +
                                 InList(present) + QStringLiteral(" ORDER BY `%1` FOR UPDATE").arg(QLatin1String(d.Key)),
                             Batch::IdParams(present)))
            return false;
        const char* person = d.ItemType == ItemType::Stkt ? "StaffID"
                             : (d.ItemType == ItemType::Ctkt || d.ItemType == ItemType::GoWith) ? "CamperStaffID"
                                                                                                 : nullptr;
        if (person)
            for (rows[k].MoveFirst(); !rows[k].AfterLastRow(); rows[k].MoveNext())
                people << rows[k].Column(QLatin1String(person)).IntegerValue();
    }
    QHash<qint64, QString> shortNames, bunkNames, unitNames;
    if (!ReadShortNames(people, shortNames)) return false;
    if (!ReadNames(QStringLiteral("SELECT BunkID, `Name` FROM bunk"), bunkNames)) return false;
    if (!ReadNames(QStringLiteral("SELECT UnitID, `Name` FROM unit"), unitNames)) return false;
    const QHash<qint64, QString> fullNames = People::PersonNames(people);
    if (Data::DB->TransactionFailed()) return false;

    std::vector<Batch::LogEntry> entries;
    for (size_t k = 0; k < std::size(kDependents); ++k) {
        const Dependent& d = kDependents[k];
        Data::RowSet& set = rows[k];
        for (set.MoveFirst(); !set.AfterLastRow(); set.MoveNext()) {
            auto number = [&set](const char* name) { return set.Column(QLatin1String(name)).IntegerValue(); };
            const qint64 eventId = number("EventID");
            const QString fromEvent = QStringLiteral(" from Event ") + withoutDate.value(eventId);
            QString text;
            switch (d.ItemType) {
            case ItemType::GoWith: text = QStringLiteral(" Deleted GoWith ") + fullNames.value(number("CamperStaffID")); break;
            case ItemType::Request: text = QStringLiteral("Deleted Request for  ") + withDate.value(eventId); break;
            case ItemType::MissingPerson: text = QStringLiteral("Missing Person Record"); break;
            case ItemType::Btkt:
                text = QStringLiteral("Removed ") + Data::BunkWord + QLatin1Char(' ') + bunkNames.value(number("BunkID")) +
                       fromEvent;
                break;
            case ItemType::Stkt: text = QStringLiteral("Removed Staff ") + shortNames.value(number("StaffID")) + fromEvent; break;
            case ItemType::Ctkt:
                text = QStringLiteral("Removed Camper ") + shortNames.value(number("CamperStaffID")) + fromEvent;
                break;
            case ItemType::SignupUnit:
                text = QStringLiteral("Removed Signup ") + Data::UnitWord + QLatin1Char(' ') +
                       unitNames.value(number("UnitID")) + fromEvent;
                break;
            }
            entries.push_back({kLogDelete, d.ItemType, number(d.Key), text, JournalRecord(set)});
        }
        set.Close();
    }

    // Events that continue into a deleted one (and stay) lose the link.
    Data::RowSet before;
    if (!Data::SQLSelect(before, QStringLiteral("SELECT * FROM event WHERE ChainEventID IN ") + InList(present) +
                                     QStringLiteral(" ORDER BY EventID FOR UPDATE"),
                         Batch::IdParams(present)))
        return false;
    QList<qint64> unlinked;
    QHash<qint64, QString> unlinkedImages;
    for (; !before.AfterLastRow(); before.MoveNext()) {
        const qint64 id = before.Column(QStringLiteral("EventID")).IntegerValue();
        if (deleting.contains(id)) continue;
        unlinked << id;
        unlinkedImages.insert(id, JournalRecord(before));
    }
    before.Close();
    const QHash<qint64, QString> unlinkedTexts = Events::EventDescriptions(unlinked, true);
    for (qint64 id : unlinked)
        entries.push_back({kLogUpdate, ItemType::Event, id,
                           QStringLiteral("Updated Event ") + unlinkedTexts.value(id) +
                               QStringLiteral("; Event does not continue"),
                           unlinkedImages.value(id)});
    for (qint64 id : present)
        entries.push_back({kLogDelete, ItemType::Event, id, QStringLiteral("Deleted Event ") + withDate.value(id),
                           eventImages.value(id)});
    if (!Batch::WriteLogEntries(entries)) return false;

    const QVariantList ids = Batch::IdParams(present);
    const QString in = InList(present);
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM evq WHERE EventID IN ") + in, ids)) return false;
    for (const Dependent& d : kDependents)
        if (!Data::SQLExecute(QStringLiteral("DELETE FROM `%1` WHERE EventID IN ").arg(QLatin1String(d.Table)) + in, ids))
            return false;
    if (!unlinked.isEmpty()) {
        QVariantList params{Data::Id(Data::CurrentUserID), Data::SQLNow()};
        params << Batch::IdParams(unlinked);
        if (!Data::SQLExecute(QStringLiteral("UPDATE event SET ChainEventID=0, UpdateBy=?, UpdateDate=?, Seq=Seq+1 "
                                             "WHERE EventID IN ") +
                                  InList(unlinked),
                              params))
            return false;
    }
    for (const char* table : {"medprep", "livecheck", "event"})
        if (!Data::SQLExecute(QStringLiteral("DELETE FROM `%1` WHERE EventID IN ").arg(QLatin1String(table)) + in, ids))
            return false;
    written += present.size();
    return true;
}

}  // namespace BatchEvents::Detail
