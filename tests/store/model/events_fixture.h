#pragma once
// Small helpers for the tests of the event operations: periods, departments,
// activities, activity-locations, event types, bunks, staff, campers, events
// and their tickets, each made from the table's defaults with chosen values.
// Every maker returns the new row's key.
//
// The functions here are used by several test files: change them only by
// adding new ones.

#include "model/people_fixture.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace EventsFixture {

using PeopleFixture::Make;

// The camp's opening date the tests work with (a Sunday), written both into
// the database parameter (read by the stored functions) and into the globals.
inline QDate kOpenDate() { return QDate(2024, 6, 30); }
constexpr qint64 kCampDays = 56;

inline QString SQLDate(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// Sets the camp's opening date and length; call it first in a test (or SetUp).
inline void UseOpenDate(const QDate& open = kOpenDate(), qint64 days = kCampDays)
{
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE db SET ParamValue=? WHERE ParamName='OpenDate'"),
                                 {SQLDate(open)}));
    Data::OpenDate = QDateTime(open, QTime(0, 0));
    Data::MaxDay = days - 1;
    Data::MaxWeek = (days + 6) / 7;
    Data::CloseDate = Data::OpenDate.addDays(Data::MaxDay);
    Data::DayBegin = 0;
    Data::DayEnd = Data::MaxDay;
}

// The keys of every event in the database.
inline QList<qint64> AllEventIds()
{
    QList<qint64> ids;
    Data::RowSet rows = PeopleFixture::Select(QStringLiteral("SELECT EventID FROM event"));
    for (; !rows.AfterLastRow(); rows.MoveNext()) ids << rows.Column(0).IntegerValue();
    return ids;
}

// The calendar date of a day of camp.
inline QDate DateOfDay(qint64 dayOfCamp) { return Data::OpenDate.date().addDays(dayOfCamp); }

// A logged-in user with the update right (or without it).
inline void LogIn(qint64 userId = 3, bool update = true, qint64 deptId = 0)
{
    Data::CurrentUserID = userId;
    Data::UpdatePriv = update;
    Data::AdminPriv = false;
    Data::UserDeptID = deptId;
}

inline qint64 Dept(const QString& name, const Data::ColumnValues& more = {})
{
    Data::ColumnValues values{{QStringLiteral("Name"), name.left(15)}, {QStringLiteral("Description"), name}};
    values.insert(values.end(), more.begin(), more.end());
    return Make(ItemType::Dept, values);
}

inline qint64 Period(const QString& name, qint64 displayOrder, const Data::ColumnValues& more = {})
{
    Data::ColumnValues values{{QStringLiteral("Name"), name}, {QStringLiteral("DisplayOrder"), displayOrder}};
    values.insert(values.end(), more.begin(), more.end());
    return Make(ItemType::Period, values);
}

// Name, Abbrev (first ten letters) and Description (the name unless given) set.
inline qint64 Act(const QString& name, qint64 deptId = 0, const Data::ColumnValues& more = {})
{
    Data::ColumnValues values{{QStringLiteral("Name"), name},
                              {QStringLiteral("SignupName"), name},
                              {QStringLiteral("NameOnSchedules"), name},
                              {QStringLiteral("Abbrev"), name.left(10)},
                              {QStringLiteral("Description"), name},
                              {QStringLiteral("DeptID"), deptId}};
    values.insert(values.end(), more.begin(), more.end());
    return Make(ItemType::Act, values);
}

inline qint64 ActLoc(qint64 actId, const QString& name, const Data::ColumnValues& more = {})
{
    Data::ColumnValues values{{QStringLiteral("Name"), name}, {QStringLiteral("ActID"), actId}};
    values.insert(values.end(), more.begin(), more.end());
    return Make(ItemType::ActLoc, values);
}

// Name and Description (the name unless given) set; Overlay 0 unless given.
inline qint64 EType(const QString& name, const Data::ColumnValues& more = {})
{
    Data::ColumnValues values{{QStringLiteral("Name"), name},
                              {QStringLiteral("NameOnBunkSched"), name},
                              {QStringLiteral("Description"), name}};
    values.insert(values.end(), more.begin(), more.end());
    return Make(ItemType::EType, values);
}

inline qint64 Bunk(const QString& name, qint64 displayOrder, const Data::ColumnValues& more = {})
{
    Data::ColumnValues values{{QStringLiteral("Name"), name},
                              {QStringLiteral("Description"), name},
                              {QStringLiteral("DisplayOrder"), displayOrder}};
    values.insert(values.end(), more.begin(), more.end());
    return Make(ItemType::Bunk, values);
}

// A person in camp for the whole season (from the opening date, kCampDays days).
inline qint64 Person(const QString& first, const QString& last, qint64 staffType, const Data::ColumnValues& more)
{
    Data::ColumnValues values{{QStringLiteral("Firstname"), first},
                              {QStringLiteral("Lastname"), last},
                              {QStringLiteral("Pname"), first.left(20)},
                              {QStringLiteral("StaffType"), staffType},
                              {QStringLiteral("Active"), 1},
                              {QStringLiteral("StartDate"), SQLDate(Data::OpenDate.date())},
                              {QStringLiteral("EndDate"), SQLDate(Data::OpenDate.date().addDays(kCampDays - 1))}};
    values.insert(values.end(), more.begin(), more.end());
    return Make(ItemType::Staff, values);
}

// A staff member (StaffType 0); Pname is the first name.
inline qint64 Staff(const QString& first, const QString& last, const Data::ColumnValues& more = {})
{
    return Person(first, last, 0, more);
}

// A camper (StaffType 10) living in the bunk (0 for none).
inline qint64 Camper(const QString& first, const QString& last, qint64 bunkId, const Data::ColumnValues& more = {})
{
    Data::ColumnValues values{{QStringLiteral("BunkID"), bunkId}};
    values.insert(values.end(), more.begin(), more.end());
    return Person(first, last, 10, values);
}

// An event of the activity-location (its activity taken from it) on a day of
// camp and period, with Week and Day filled from the calendar.
inline qint64 Event(qint64 actLocId, qint64 eTypeId, qint64 dayOfCamp, qint64 periodId,
                    const Data::ColumnValues& more = {})
{
    qint64 actId = 0;
    {
        Data::RowSet rows = PeopleFixture::Select(QStringLiteral("SELECT ActID FROM actloc WHERE ActLocID=?"), {actLocId});
        if (!rows.AfterLastRow()) actId = rows.Column(QStringLiteral("ActID")).IntegerValue();
    }
    Data::ColumnValues values{{QStringLiteral("ActID"), actId},
                              {QStringLiteral("ActLocID"), actLocId},
                              {QStringLiteral("ETypeID"), eTypeId},
                              {QStringLiteral("DayOfCamp"), dayOfCamp},
                              {QStringLiteral("Week"), Data::WeekOfDay(dayOfCamp)},
                              {QStringLiteral("Day"), Data::WeekdayOf(DateOfDay(dayOfCamp))},
                              {QStringLiteral("PeriodID"), periodId}};
    values.insert(values.end(), more.begin(), more.end());
    return Make(ItemType::Event, values);
}

inline qint64 BunkTicket(qint64 eventId, qint64 bunkId)
{
    return Make(ItemType::Btkt, {{QStringLiteral("EventID"), eventId}, {QStringLiteral("BunkID"), bunkId}});
}

inline qint64 StaffTicket(qint64 eventId, qint64 staffId, qint64 level = 1, bool flagged = false)
{
    return Make(ItemType::Stkt, {{QStringLiteral("EventID"), eventId},
                                 {QStringLiteral("StaffID"), staffId},
                                 {QStringLiteral("Level"), level},
                                 {QStringLiteral("Flagged"), flagged ? 1 : 0}});
}

inline qint64 CamperTicket(qint64 eventId, qint64 camperStaffId, bool hidden = false,
                           const Data::ColumnValues& more = {})
{
    Data::ColumnValues values{{QStringLiteral("EventID"), eventId},
                              {QStringLiteral("CamperStaffID"), camperStaffId},
                              {QStringLiteral("Hidden"), hidden ? 1 : 0}};
    values.insert(values.end(), more.begin(), more.end());
    return Make(ItemType::Ctkt, values);
}

// Makes `from` continue into `to` (to 0 ends the chain at `from`).
inline void Chain(qint64 from, qint64 to)
{
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Event, from, {{QStringLiteral("ChainEventID"), to}}));
}

// Writes a cached quality row for the event, as the stored function would.
inline void CacheQuality(qint64 eventId, qint64 quality, const QVariant& info = QVariant())
{
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO evq (EventID,EvQuality,Info) VALUES (?,?,?)"),
                                 {eventId, quality, info}));
}

// A small camp most event tests start from: the opening date set, one
// department, an activity "Archery" (description "Archery Lessons") at the
// activity-location "Range", an ordinary event type "Reg" (description
// "Regular") and an overlay type "Trip", three periods "1", "2", "3" in that
// order, and the bunks "Cabin 1" and "Cabin 2" in that order.
struct Camp {
    qint64 Dept = 0;
    qint64 Act = 0;
    qint64 ActLoc = 0;
    qint64 EType = 0;
    qint64 OverlayEType = 0;
    qint64 Periods[3] = {0, 0, 0};
    qint64 Bunks[2] = {0, 0};
};

inline Camp MakeCamp()
{
    UseOpenDate();
    Camp camp;
    camp.Dept = Dept(QStringLiteral("Sports"));
    camp.Act = Act(QStringLiteral("Archery"), camp.Dept, {{QStringLiteral("Description"), QStringLiteral("Archery Lessons")}});
    camp.ActLoc = ActLoc(camp.Act, QStringLiteral("Range"));
    camp.EType = EType(QStringLiteral("Reg"), {{QStringLiteral("Description"), QStringLiteral("Regular")}});
    camp.OverlayEType = EType(QStringLiteral("Trip"), {{QStringLiteral("Overlay"), 1}});
    for (int i = 0; i < 3; ++i) camp.Periods[i] = Period(QString::number(i + 1), i + 1);
    camp.Bunks[0] = Bunk(QStringLiteral("Cabin 1"), 1);
    camp.Bunks[1] = Bunk(QStringLiteral("Cabin 2"), 2);
    return camp;
}

}  // namespace EventsFixture
