#pragma once
// The camp as the automatic scheduling steps see it, held in memory for one
// run: the events of the days the run can reach, their bunk tickets, the
// camper tickets of those days, the campers, the activities' qualification
// rules and the requests of the day range. Its operations give exactly what
// Events::CamperCount, Events::CanScheduleCamper, Events::AddCamperTicket and
// Events::AddCamperToGroupEvents give on the database, and record what they
// would write (new tickets, removed tickets, cleared quality caches).

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace Scheduling::Detail {

struct EventFact {
    qint64 EventID = 0;
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
    qint64 ETypeID = 0;
    qint64 MaxCampers = 0;
    qint64 ChainEventID = 0;
    qint64 GroupID = 0;
    qint64 GenderCamper = 0;
    qint64 ActID = 0;
    qint64 MinAge = 0;         // the event's own minimum age, else its activity's
    bool Hidden = false;
    bool HasType = false;      // its event type exists
    bool Overlay = false;
    QString TypeDescription;
};

struct CamperFact {
    qint64 StaffID = 0;
    qint64 BunkID = 0;
    qint64 StaffType = 0;
    qint64 Gender = 0;
    bool Active = false;
    QDate Start, End, Birth;   // invalid when empty
    QString PName;
};

struct TicketFact {
    qint64 CtktID = 0;         // 0 for a ticket of this run
    qint64 EventID = 0;
    qint64 CamperStaffID = 0;
    bool Hidden = false;
    qint64 Choice = 0;
    qint64 AutoSched = 0;
    bool Alive = true;         // false once removed
};

struct RequestFact {
    qint64 RequestID = 0;
    qint64 EventID = 0;
    qint64 CamperStaffID = 0;
    qint64 Choice = 0;
};

class CampModel {
public:
    // Reads the facts of the active day range (and of the days its events'
    // chains reach). False after a failed query (reported).
    bool Load();

    const EventFact* Event(qint64 eventId) const;
    const CamperFact* Camper(qint64 staffId) const;

    // The requests of the event, by Choice and RequestID.
    const std::vector<RequestFact>& RequestsOf(qint64 eventId) const;
    // The camper's requests on visible events at that day and period, by Choice and RequestID.
    std::vector<RequestFact> RequestsAt(qint64 camperStaffId, qint64 dayOfCamp, qint64 periodId) const;

    bool HasVisibleTicketOn(qint64 eventId, qint64 camperStaffId) const;
    // A visible ticket on a visible event at that day and period.
    bool IsPlacedAt(qint64 camperStaffId, qint64 dayOfCamp, qint64 periodId) const;

    qint64 CamperCount(qint64 eventId) const;
    // With wholeGroup, the camper must also be free at the time of every
    // visible event of the event's group in the day range, and the group
    // must hold no two visible events at one time: the camper gets the
    // whole group or nothing.
    bool CanScheduleCamper(qint64 camperStaffId, qint64 eventId, bool skipTimeConflict, bool wholeGroup = false);
    QString CheckMessage;
    // The number of tickets written.
    int AddCamperTicket(qint64 eventId, qint64 camperStaffId, bool hidden, qint64 choice, qint64 autoSched);
    int AddCamperToGroupEvents(qint64 eventId, qint64 camperStaffId, bool hidden, qint64 choice, qint64 autoSched);

    // The events of the camper's visible tickets at that day and period
    // (hidden events too), in ascending order.
    QList<qint64> VisibleEventsAt(qint64 camperStaffId, qint64 dayOfCamp, qint64 periodId) const;

    // What the run would write.
    std::vector<TicketFact> Tickets;   // every ticket known; new ones have CtktID 0
    struct Removal {
        int Ticket = 0;                // index into Tickets
        QString PName;
    };
    std::vector<Removal> Removals;     // in the order they happen
    QSet<qint64> QualityCleared;       // events whose cached quality goes

    // A point in what the run would write, to take back everything done
    // after it (one placement that is not to be written).
    struct Mark {
        size_t Tickets = 0;
        size_t Removals = 0;
        size_t Cleared = 0;
    };
    Mark Checkpoint() const { return {Tickets.size(), Removals.size(), cleared_.size()}; }
    void RollBack(const Mark& mark);

private:
    enum class Step { Continue, Stop };
    Step AddOnEvent(qint64 eventId, qint64 camperStaffId, bool hidden, qint64 choice, qint64 autoSched,
                    qint64& nextEventId);
    int AddAlongChain(qint64 eventId, qint64 camperStaffId, bool hidden, qint64 choice, qint64 autoSched);
    void RemoveAlongChain(int ticket);
    int VisibleTicketOn(qint64 eventId, qint64 camperStaffId) const;  // index, -1 for none
    bool GroupIsFree(qint64 camperStaffId, const EventFact& event) const;
    bool HasPermission(qint64 staffId, qint64 actId) const;
    void AddTicket(const TicketFact& ticket);
    void Add(const QString& reason);
    void ClearQuality(qint64 eventId);

    QHash<qint64, EventFact> events_;
    QHash<qint64, QList<qint64>> slots_;              // slot -> events there
    QHash<qint64, QList<qint64>> groupEvents_;        // group -> its events in the day range, by EventID
    QHash<qint64, QList<qint64>> bunksOf_;            // event -> its bunks (existing, distinct)
    QHash<qint64, QSet<qint64>> signupBunks_;         // slot -> bunks with a visible typed event then
    QHash<qint64, CamperFact> campers_;
    QHash<qint64, QList<qint64>> bunkCampers_;        // bunk -> its people
    QHash<qint64, bool> actPermission_;               // act -> PermissionRequired
    QHash<QPair<qint64, qint64>, bool> skillPermission_;  // (staff, act) -> the first skill row's permission
    QHash<qint64, std::vector<int>> byCamper_;        // camper -> tickets
    QHash<qint64, std::vector<int>> byEvent_;         // event -> tickets
    QHash<qint64, std::vector<RequestFact>> requests_;  // event -> its requests
    QHash<qint64, std::vector<RequestFact>> camperRequests_;  // camper -> requests on visible events
    std::vector<qint64> cleared_;                             // QualityCleared in the order its events came in
};

}  // namespace Scheduling::Detail
