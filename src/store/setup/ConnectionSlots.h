#pragma once
// The rules of the saved server connections: slots 1..25 of
// App().DatabaseConnection, each the stored form of a Data::ConnectionEntry or
// empty for a free slot, and the current slot App().DatabaseConnectionIndex
// (0 for none). The slots in use run unbroken from slot 1: adding takes the
// lowest free slot, deleting moves the later entries down. Slot 0 is never an
// entry. Widget-free; the connection window and the new-database window use it.

#include "schema/Connect.h"

#include <QString>

#include <array>
#include <vector>

struct ListedConnection {
    qint64 Slot = 0;
    QString Name;
};

class ConnectionSlots {
public:
    static constexpr qint64 kFirstSlot = 1;
    static constexpr qint64 kLastSlot = 25;
    using SlotArray = std::array<QString, 26>;

    // The slots and current index of App().
    ConnectionSlots();
    // Any slots and index (tests).
    ConnectionSlots(SlotArray& entries, qint64& current);

    // The listed entries: slot 1 on, up to the first free slot.
    std::vector<ListedConnection> Listed() const;
    // True when slot 1 is free: no entry is saved.
    bool Empty() const;
    // The lowest free slot, 0 when all 25 are in use.
    qint64 FreeSlot() const;
    // True when the slot is one of the listed entries.
    bool Listed(qint64 slot) const;
    // The entry of a listed slot; false (entry untouched) for any other slot or
    // a text that is no entry.
    bool EntryAt(qint64 slot, Data::ConnectionEntry& entry) const;

    // Puts the entry into a slot: a listed one, or the free slot that follows
    // them. False for any other slot (slot 0 included), which stays untouched.
    bool Store(qint64 slot, const Data::ConnectionEntry& entry);
    // Adds the entry in the lowest free slot and makes it current. Returns the
    // slot, 0 when the list is full (nothing changes then).
    qint64 Add(const Data::ConnectionEntry& entry);
    // When no entry is saved: stores "My Connection" with the settings
    // Data::DB holds into slot 1 and makes it current. True when it did.
    bool SeedWhenEmpty();
    // Deletes the entry of a listed slot: the later entries move down one
    // slot, slot 25 becomes free and no entry is current. False, and nothing
    // changes, for any other slot (0 included).
    bool Delete(qint64 slot);

    // The entry of a new connection named `name` with the server, port, user
    // name, password and database name that Data::DB holds (empty texts and
    // the default port before any connection).
    static Data::ConnectionEntry FromCurrentConnection(const QString& name);

    // "Exceeded maximum of 25 connections", with the stop icon.
    static void SayListFull();

private:
    SlotArray& entries_;
    qint64& current_;
    const QString& Text(qint64 slot) const { return entries_[static_cast<size_t>(slot)]; }
};
