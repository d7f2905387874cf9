// Scanning sign-up sheets and permission codes.

#include "requests/SignupScan.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"
#include "events/EditorCampers.h"
#include "model/EventLocks.h"
#include "model/EventTexts.h"
#include "model/EventTickets.h"
#include "model/People.h"
#include "model/Quality.h"

namespace Requests {

namespace {

// Runs the scan window as a machine of three states: Idle opens a sheet or picks a camper, an open
// sheet turns camper codes into tickets, and a picked camper takes permission codes. SignupScanner
// reaches the data only through ScanPort, which Database implements with queries and model
// functions. Mode, EventID, ScheduleForGroup and StaffID carry over from one scan to the next, so
// a sheet must come before its stickers and a camper before the permissions. Messages made by
// Refuse beep kAlert times; a step without a label leaves the shown text alone.
constexpr int kAlert = 3;

ScanStep Refuse(const QString& text) { return {text, kAlert}; }
ScanStep Unrecognized() { return Refuse(QStringLiteral("Unrecognized or invalid barcode")); }
ScanStep NoUpdateRight() { return Refuse(QStringLiteral("You do not have the right to change the schedule.")); }

class Database : public ScanPort {
public:
    bool MayUpdate() override { return Data::UpdatePriv; }
    // The permission or administrator right counts only together with the update right.
    bool MayQualify() override { return MayUpdate() && (Data::PermissionPriv || Data::AdminPriv); }
    qint64 StaffIDFromBarcode(qint64 barcode) override { return People::StaffIDFromBarcode(barcode); }
    QString PersonName(qint64 staffId) override { return People::PersonName(staffId, false, false); }
    Sheet SheetOf(qint64 eventId) override
    {
        Data::RowSet rows;
        // The LEFT JOIN keeps an event whose type row is not found, so Missing means that the
        // event itself does not exist.
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT event.EventID, etype.SchedCampersForGroup FROM event LEFT JOIN "
                                            "etype ON event.ETypeID=etype.ETypeID WHERE event.EventID=?"),
                             {Data::Id(eventId)}))
            return Sheet::Failed;
        if (rows.AfterLastRow()) return Sheet::Missing;
        return rows.Column(QStringLiteral("SchedCampersForGroup")).IntegerValue() != 0 ? Sheet::Group : Sheet::Single;
    }
    QString EventDescription(qint64 eventId) override { return Events::EventDescription(eventId, 1, true, true); }
    bool InActiveRange(qint64 eventId) override
    {
        Data::RowSet rows;
        // An event that is no longer there is answered like a failed read, so neither brings up
        // the warning about the active days.
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT DayOfCamp FROM event WHERE EventID=?"), {Data::Id(eventId)}) ||
            rows.AfterLastRow())
            return true;
        const qint64 day = rows.Column(QStringLiteral("DayOfCamp")).IntegerValue();
        // Both ends belong to the range: with days 8 to 14 active, 14 is inside and 15 is not.
        return day >= Data::DayBegin && day <= Data::DayEnd;
    }
    QString ActiveRangeText() override { return Data::DayRangeText(0, 0); }
    bool CanSchedule(qint64 staffId, qint64 eventId, QString& reasons) override
    {
        const bool may = Events::CanScheduleCamper(staffId, eventId, true);
        // The reasons are overwritten whatever the answer, and straight after the check, since
        // CheckMessage is shared.
        reasons = Events::CheckMessage.trimmed();
        return may;
    }
    Events::Outcome AddTicket(qint64 eventId, qint64 staffId, bool wholeGroup, QString& reasons) override
    {
        // The order matters: transaction, lock, check, ticket. A check made before the lock could
        // miss a ticket that another user commits in between.
        Data::Transaction transaction;
        if (transaction.Failed()) return Events::Outcome::Failed;
        // The sheet's event locked before the check is made again: another
        // user's ticket committed since the scan's first check is seen.
        if (!Events::LockEvents({eventId})) return Events::Outcome::Failed;
        if (!CanSchedule(staffId, eventId, reasons)) {
            transaction.NothingToDo();
            return Events::Outcome::Skipped;
        }
        const Events::Outcome outcome =
            wholeGroup ? Events::AddCamperToGroupEvents(eventId, staffId, false, 1, Events::kAutoSchedScanned)
                       : Events::AddCamperTicket(eventId, staffId, false, 1, Events::kAutoSchedScanned);
        // Refused when the camper is busy at one of the group's times.
        if (outcome == Events::Outcome::Skipped) reasons = Events::CheckMessage.trimmed();
        // Done is reported only once the commit has succeeded; a failed commit turns it into
        // Failed.
        if (outcome == Events::Outcome::Done) return transaction.Commit() ? outcome : Events::Outcome::Failed;
        // The other successful outcomes leave nothing to commit, and the transaction is told so; a
        // failure just returns uncommitted.
        if (Events::Succeeded(outcome)) transaction.NothingToDo();
        return outcome;
    }
    std::optional<QString> ActDescription(qint64 actId) override
    {
        Data::RowSet rows;
        // A failed query and an unknown activity give the same empty answer, and Permission calls
        // both unrecognized.
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT `Description` FROM act WHERE ActID=?"), {Data::Id(actId)}) ||
            rows.AfterLastRow())
            return std::nullopt;
        return rows.Column(QStringLiteral("Description")).StringValue();
    }
    bool HasPermission(qint64 staffId, qint64 actId) override { return People::HasPermission(staffId, actId); }
    bool AddPermission(qint64 staffId, qint64 actId) override { return People::AddPermission(staffId, actId); }
};

}  // namespace

ScanPort& DatabaseScanPort()
{
    // Made on the first call and shared by later ones, so the reference stays good until the
    // program ends. The port has no fields, so its users share no state through it.
    static Database port;
    return port;
}

ScanStep SignupScanner::Scan(const QString& text)
{
    // The state at entry picks the handler; a change of Mode made there takes effect with the next
    // code.
    switch (Mode) {
    case ScanMode::Idle: return Idle(text);
    case ScanMode::SheetOpen: return OnSheet(text);
    case ScanMode::CamperPicked: return Picked(text);
    }
    return {};
}

ScanStep SignupScanner::Idle(const QString& text)
{
    const Events::LetterCode code = Events::ParseLetterCode(text);
    if (code.Is('U')) {
        // U without a number closes a sheet, and with none open it does nothing, without a beep.
        if (code.Number <= 0) return {};
        if (!port_.MayUpdate()) return NoUpdateRight();
        const ScanPort::Sheet sheet = port_.SheetOf(code.Number);
        // The port has reported the failure already, so the label stays as it is.
        if (sheet == ScanPort::Sheet::Failed) return {};
        if (sheet == ScanPort::Sheet::Missing) return Unrecognized();
        // The fields change only after the sheet has been found, so a rejected code leaves the
        // state untouched.
        EventID = code.Number;
        ScheduleForGroup = sheet == ScanPort::Sheet::Group;
        Mode = ScanMode::SheetOpen;
        const QString opened = QStringLiteral("Signup Sheet ") + port_.EventDescription(EventID);
        // A sheet of another week is said before its first sticker is
        // scheduled (a group's other events are looked for in the active days).
        if (!port_.InActiveRange(EventID))
            return {opened + QStringLiteral("\nIts event is outside the active days ") + port_.ActiveRangeText() +
                        QLatin1Char('.'),
                    kAlert};
        return {opened, 0};
    }
    // Here the letter C is required, while an open sheet also takes a barcode number alone. A
    // barcode that names nobody still leads to CamperPicked with StaffID 0, which Permission
    // refuses.
    if (code.Is('C')) {
        StaffID = port_.StaffIDFromBarcode(code.Number);
        Mode = ScanMode::CamperPicked;
        return {port_.PersonName(StaffID), 0};
    }
    return Unrecognized();
}

ScanStep SignupScanner::OnSheet(const QString& text)
{
    // Cleared before the code is read, so that the camper of the sticker before does not linger
    // after a closing or unreadable code.
    StaffID = 0;
    const Events::LetterCode code = Events::ParseLetterCode(text);
    if (code.Is('U')) {
        // With a sheet open, U12 is refused and the sheet stays open; U alone or U0 closes it.
        if (code.Number != 0) return Refuse(QStringLiteral("Complete one signup sheet before starting another"));
        Mode = ScanMode::Idle;
        return {QStringLiteral("Signup Sheet complete"), 0};
    }
    if (code.IsCamper()) return CamperOnSheet(code.Number);
    return Unrecognized();
}

ScanStep SignupScanner::CamperOnSheet(qint64 barcode)
{
    StaffID = port_.StaffIDFromBarcode(barcode);
    // A sticker that names nobody is a misread: the sheet stays open.
    if (StaffID == 0) return Refuse(QStringLiteral("No camper has the barcode ") + QString::number(barcode));
    const QString name = port_.PersonName(StaffID);
    QString reasons;
    // This first check answers without opening a transaction; AddTicket repeats it under the lock
    // and may still return Skipped. Whatever the outcome, Mode stays SheetOpen for the next
    // sticker.
    if (!port_.CanSchedule(StaffID, EventID, reasons)) return Refuse(name + QStringLiteral(": ") + reasons);
    switch (port_.AddTicket(EventID, StaffID, ScheduleForGroup, reasons)) {
    case Events::Outcome::Done: return {QStringLiteral("Added Camper ") + name, 0};
    case Events::Outcome::NothingToDo: return {QStringLiteral("Already on this event: ") + name, 0};
    case Events::Outcome::Skipped: return Refuse(name + QStringLiteral(": ") + reasons);
    case Events::Outcome::Refused: return NoUpdateRight();
    // The add has told that the camper or the event was deleted meanwhile.
    case Events::Outcome::Gone: return Refuse(QStringLiteral("Not added, deleted meanwhile: ") + name);
    default: return Refuse(QStringLiteral("Error adding camper ") + name);
    }
}

ScanStep SignupScanner::Picked(const QString& text)
{
    const Events::LetterCode code = Events::ParseLetterCode(text);
    if (code.Is('P')) return Permission(code.Number);
    // Another camper code replaces the camper at once, with no Q needed in between.
    if (code.Is('C')) {
        StaffID = port_.StaffIDFromBarcode(code.Number);
        return {port_.PersonName(StaffID), 0};
    }
    if (code.Is('Q')) {
        Mode = ScanMode::Idle;
        StaffID = 0;
        return {QStringLiteral("Next camper"), 0};
    }
    // Other codes are passed over silently here, where the other two states beep.
    return {};
}

ScanStep SignupScanner::Permission(qint64 actId)
{
    if (StaffID == 0) return Refuse(QStringLiteral("No camper selected!"));
    const std::optional<QString> act = port_.ActDescription(actId);
    if (!act) return Unrecognized();
    // Tested before the right, so a user who may not add permissions still learns that the camper
    // has this one.
    if (port_.HasPermission(StaffID, actId)) return {QStringLiteral("Already has Permission for ") + *act, 0};
    if (!port_.MayQualify()) return Refuse(QStringLiteral("You do not have the right to add qualifications."));
    if (port_.AddPermission(StaffID, actId)) return {QStringLiteral("Added Permission for ") + *act, 0};
    return {QStringLiteral("Error adding permission for ") + *act, 0};
}

}  // namespace Requests
