#pragma once
// The scan window's work: sign-up sheets scanned into camper tickets and
// permission codes into camper qualifications. A plain state machine over a
// port to the database, so that its table of states can be tested alone.

#include "model/EventOutcome.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace Requests {

// What the scanner needs of the rest of the program.
class ScanPort {
public:
    virtual ~ScanPort() = default;
    enum class Sheet { Failed, Missing, Single, Group };
    virtual bool MayUpdate() = 0;
    virtual bool MayQualify() = 0;  // the update right and the camper qualification right
    virtual qint64 StaffIDFromBarcode(qint64 barcode) = 0;
    virtual QString PersonName(qint64 staffId) = 0;
    // The sheet's event: missing, of a type that schedules a whole group, or not; Failed after a reported failure.
    virtual Sheet SheetOf(qint64 eventId) = 0;
    virtual QString EventDescription(qint64 eventId) = 0;
    // Whether the event's day lies in the active day range (true when that
    // cannot be read: the failure is reported), and the range as shown.
    virtual bool InActiveRange(qint64 eventId) = 0;
    virtual QString ActiveRangeText() = 0;
    // True when the camper may join the event (the same-time test left out); else the reasons.
    virtual bool CanSchedule(qint64 staffId, qint64 eventId, QString& reasons) = 0;
    // The ticket (on the whole group with wholeGroup), with the check made
    // again inside its write: Skipped, with the reasons, when the camper may
    // no longer join.
    virtual Events::Outcome AddTicket(qint64 eventId, qint64 staffId, bool wholeGroup, QString& reasons) = 0;
    // The activity's description; nothing when no activity has the id.
    virtual std::optional<QString> ActDescription(qint64 actId) = 0;
    virtual bool HasPermission(qint64 staffId, qint64 actId) = 0;
    virtual bool AddPermission(qint64 staffId, qint64 actId) = 0;
};

// The port to the database.
ScanPort& DatabaseScanPort();

enum class ScanMode { Idle = 0, SheetOpen = 1, CamperPicked = 2 };

// What one code did: the label's new text (when it changes) and the beeps.
struct ScanStep {
    std::optional<QString> Label;
    int Beeps = 0;
};

class SignupScanner {
public:
    explicit SignupScanner(ScanPort& port) : port_(port) {}

    // Acts on one code as the state asks.
    ScanStep Scan(const QString& text);

    ScanMode Mode = ScanMode::Idle;
    qint64 EventID = 0;             // the sheet opened last
    bool ScheduleForGroup = false;  // its type puts campers on the whole event group
    qint64 StaffID = 0;             // the camper of the last camper code; 0 for none

private:
    ScanStep Idle(const QString& text);
    ScanStep OnSheet(const QString& text);
    ScanStep Picked(const QString& text);
    ScanStep CamperOnSheet(qint64 barcode);
    ScanStep Permission(qint64 actId);
    ScanPort& port_;
};

}  // namespace Requests
