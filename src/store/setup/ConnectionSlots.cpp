/*
 * Keeps a gapless list of encoded connections by working directly on an array and a current index
 * that it holds by reference, so each change shows at once to whoever else reads them. An empty
 * text marks a free slot, and the first one found ends the list. The range checks, adding and
 * storing all rest on that search, which is why deleting has to close the gap it makes.
 */
#include "setup/ConnectionSlots.h"

#include "data/App.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/MessageBox.h"

ConnectionSlots::ConnectionSlots() : ConnectionSlots(App().DatabaseConnection, App().DatabaseConnectionIndex) {}

// Both arguments are bound, not copied, so they must outlive this object.
ConnectionSlots::ConnectionSlots(SlotArray& entries, qint64& current) : entries_(entries), current_(current) {}

std::vector<ListedConnection> ConnectionSlots::Listed() const
{
    std::vector<ListedConnection> listed;
    for (qint64 slot = kFirstSlot; slot <= kLastSlot && !Text(slot).isEmpty(); ++slot) {
        Data::ConnectionEntry entry;
        // A damaged entry is listed under its slot number, so that it can be deleted.
        if (!Data::ConnectionEntry::Decode(Text(slot), entry)) entry.Name = QStringLiteral("(Slot %1)").arg(slot);
        listed.push_back({slot, entry.Name});
    }
    return listed;
}

bool ConnectionSlots::Empty() const { return Text(kFirstSlot).isEmpty(); }

qint64 ConnectionSlots::FreeSlot() const
{
    for (qint64 slot = kFirstSlot; slot <= kLastSlot; ++slot)
        if (Text(slot).isEmpty()) return slot;
    return 0;
}

bool ConnectionSlots::Listed(qint64 slot) const
{
    if (slot < kFirstSlot || slot > kLastSlot) return false;
    // With slots 1 to 3 filled, the free slot is 4 and slots 1 to 3 pass; 0 means a full list,
    // where every slot in range passes.
    const qint64 free = FreeSlot();
    return free == 0 || slot < free;
}

bool ConnectionSlots::EntryAt(qint64 slot, Data::ConnectionEntry& entry) const
{
    return Listed(slot) && Data::ConnectionEntry::Decode(Text(slot), entry);
}

bool ConnectionSlots::Store(qint64 slot, const Data::ConnectionEntry& entry)
{
    // The lower bound matters when the list is full: FreeSlot() is then 0, and slot 0 would
    // otherwise match it.
    if (!Listed(slot) && !(slot >= kFirstSlot && slot == FreeSlot())) return false;
    entries_[static_cast<size_t>(slot)] = entry.Encode();
    return true;
}

qint64 ConnectionSlots::Add(const Data::ConnectionEntry& entry)
{
    const qint64 slot = FreeSlot();
    if (slot == 0) return 0;
    entries_[static_cast<size_t>(slot)] = entry.Encode();
    current_ = slot;
    return slot;
}

bool ConnectionSlots::SeedWhenEmpty()
{
    if (!Empty()) return false;
    entries_[static_cast<size_t>(kFirstSlot)] = FromCurrentConnection(QStringLiteral("My Connection")).Encode();
    current_ = kFirstSlot;
    return true;
}

bool ConnectionSlots::Delete(qint64 slot)
{
    if (!Listed(slot)) return false;
    for (qint64 i = slot; i < kLastSlot; ++i) entries_[static_cast<size_t>(i)] = entries_[static_cast<size_t>(i + 1)];
    // The loop copies slot 25 into 24 but leaves the original, so it is cleared here; for slot 25
    // itself the loop does not run.
    entries_[static_cast<size_t>(kLastSlot)].clear();
    current_ = 0;
    return true;
}

Data::ConnectionEntry ConnectionSlots::FromCurrentConnection(const QString& name)
{
    Data::ConnectionEntry entry;
    entry.Name = name;
    // Without a connection object, default settings fill the entry.
    const Data::ConnectionSettings settings = Data::DB ? Data::DB->Settings : Data::ConnectionSettings();
    entry.Host = settings.Host;
    entry.Port = QString::number(settings.Port);
    entry.User = settings.User;
    entry.Password = settings.Password;
    entry.DBName = settings.DatabaseName;
    return entry;
}

void ConnectionSlots::SayListFull()
{
    MessageBox(kIconStop, QStringLiteral("Exceeded maximum of 25 connections"), QString(), QString(), QString(),
               QString(), 1);
}
