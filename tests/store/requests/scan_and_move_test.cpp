// A sign-up sheet scanned into tickets (also of a type that schedules the
// whole group), and moving a camper to another sign-up event.

#include "requests/CamperMoves.h"
#include "requests/SignupScan.h"
#include "requests_fixture.h"

#include "data/Connection.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"

#include <functional>

namespace {

using namespace Requests;
using namespace RequestsFixture;
using Events::Outcome;
using PeopleFixture::Count;

class ScanAndMove : public SignupTest {
protected:
    void SetUp() override
    {
        SignupTest::SetUp();
        for (int i = 0; i < 9; ++i)
            TestDB::SetColumns(ItemType::Staff, Kid(i), {{QStringLiteral("Barcode"), 100 + i}});
    }
    qint64 Tickets(qint64 eventId, qint64 camper, qint64 autoSched)
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE EventID=? AND CamperStaffID=? AND AutoSched=? AND "
                                    "Hidden=0 AND Choice=?"),
                     {eventId, camper, autoSched, autoSched == 0 ? 2 : 1});
    }
};

TEST_F(ScanAndMove, ASheetBecomesTicketsOfCode80)
{
    SignupScanner scanner(DatabaseScanPort());
    const qint64 craft = Elective(0, 2);
    EXPECT_TRUE(scanner.Scan(QStringLiteral("U") + QString::number(craft)).Label->startsWith(QStringLiteral("Signup Sheet ")));
    EXPECT_EQ(*scanner.Scan(QStringLiteral("C102")).Label, QStringLiteral("Added Camper Cid Kid (Oak)"));
    EXPECT_EQ(*scanner.Scan(QStringLiteral("103")).Label, QStringLiteral("Added Camper Dot Kid (Elm)"));
    const ScanStep late = scanner.Scan(QStringLiteral("C108"));  // Ivy arrives on day 3
    EXPECT_EQ(late.Beeps, 3);
    EXPECT_TRUE(late.Label->startsWith(QStringLiteral("Ivy Kid (Oak): "))) << late.Label->toStdString();
    EXPECT_EQ(scanner.Scan(QStringLiteral("C999")).Beeps, 3);  // a misread keeps the sheet open
    EXPECT_EQ(scanner.Mode, ScanMode::SheetOpen);
    EXPECT_EQ(*scanner.Scan(QStringLiteral("U0000")).Label, QStringLiteral("Signup Sheet complete"));
    EXPECT_EQ(Tickets(craft, Kid(2), 80), 1);
    EXPECT_EQ(Tickets(craft, Kid(3), 80), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE EventID=?"), {craft}), 2);

    // The crafts of day 3 form a group: a type that schedules groups puts the camper on both.
    TestDB::SetColumns(ItemType::EType, camp.Elective, {{QStringLiteral("SchedCampersForGroup"), 1}});
    scanner.Scan(QStringLiteral("U") + QString::number(Elective(2, 2)));
    EXPECT_TRUE(scanner.ScheduleForGroup);
    EXPECT_EQ(*scanner.Scan(QStringLiteral("C104")).Label, QStringLiteral("Added Camper Eve Kid (Oak)"));
    EXPECT_EQ(Tickets(Elective(2, 2), Kid(4), 80), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE EventID=? AND CamperStaffID=? AND AutoSched=60"),
                    {Elective(3, 2), Kid(4)}),
              1);
}

// A sheet whose event lies outside the active days says so, with the alert,
// as it opens: before its first sticker is scheduled.
TEST_F(ScanAndMove, ASheetOfAnotherWeekSaysSoAsItOpens)
{
    SignupScanner scanner(DatabaseScanPort());
    Data::DayBegin = Data::DayEnd = 3;
    const ScanStep other = scanner.Scan(QStringLiteral("U") + QString::number(Elective(0, 2)));  // day 2
    EXPECT_EQ(scanner.Mode, ScanMode::SheetOpen);
    EXPECT_EQ(other.Beeps, 3);
    ASSERT_TRUE(other.Label);
    EXPECT_TRUE(other.Label->startsWith(QStringLiteral("Signup Sheet ")));
    EXPECT_TRUE(other.Label->endsWith(QStringLiteral("\nIts event is outside the active days ") +
                                      Data::DayRangeText(3, 3) + QLatin1Char('.')))
        << other.Label->toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE EventID=?"), {Elective(0, 2)}), 0);
    scanner.Scan(QStringLiteral("U0000"));

    const ScanStep same = scanner.Scan(QStringLiteral("U") + QString::number(Elective(2, 2)));  // day 3
    EXPECT_EQ(same.Beeps, 0);
    ASSERT_TRUE(same.Label);
    EXPECT_FALSE(same.Label->contains(QStringLiteral("outside"))) << same.Label->toStdString();
}

// The database port, with another user's change made between the scan's
// check of a camper and its writing of the ticket.
class ChangedAfterTheCheck : public ScanPort {
public:
    std::function<void()> Meanwhile;
    bool MayUpdate() override { return db_.MayUpdate(); }
    bool MayQualify() override { return db_.MayQualify(); }
    qint64 StaffIDFromBarcode(qint64 barcode) override { return db_.StaffIDFromBarcode(barcode); }
    QString PersonName(qint64 staffId) override { return db_.PersonName(staffId); }
    Sheet SheetOf(qint64 eventId) override { return db_.SheetOf(eventId); }
    QString EventDescription(qint64 eventId) override { return db_.EventDescription(eventId); }
    bool InActiveRange(qint64 eventId) override { return db_.InActiveRange(eventId); }
    QString ActiveRangeText() override { return db_.ActiveRangeText(); }
    bool CanSchedule(qint64 staffId, qint64 eventId, QString& reasons) override
    {
        const bool may = db_.CanSchedule(staffId, eventId, reasons);
        if (auto change = std::exchange(Meanwhile, {})) change();
        return may;
    }
    Events::Outcome AddTicket(qint64 eventId, qint64 staffId, bool wholeGroup, QString& reasons) override
    {
        return db_.AddTicket(eventId, staffId, wholeGroup, reasons);
    }
    std::optional<QString> ActDescription(qint64 actId) override { return db_.ActDescription(actId); }
    bool HasPermission(qint64 staffId, qint64 actId) override { return db_.HasPermission(staffId, actId); }
    bool AddPermission(qint64 staffId, qint64 actId) override { return db_.AddPermission(staffId, actId); }

private:
    ScanPort& db_ = DatabaseScanPort();
};

TEST_F(ScanAndMove, AScanWritesWhatStillHoldsWhenItWrites)
{
    const qint64 craft = Elective(0, 2);
    const auto other = TestDB::OpenSecondConnection();
    ChangedAfterTheCheck port;
    SignupScanner scanner(port);
    scanner.Scan(QStringLiteral("U") + QString::number(craft));

    // Cid put on the sheet's event by another user: no second ticket.
    port.Meanwhile = [&] { TicketOf(*other, craft, Kid(2)); };
    EXPECT_EQ(*scanner.Scan(QStringLiteral("C102")).Label, QStringLiteral("Already on this event: Cid Kid (Oak)"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE EventID=? AND CamperStaffID=?"), {craft, Kid(2)}),
              1);

    // Dot leaves camp early meanwhile: checked again inside the write, refused.
    port.Meanwhile = [&] {
        other->Execute(QStringLiteral("UPDATE staff SET EndDate=?, Seq=Seq+1 WHERE StaffID=?"),
                       {SQLDate(DateOfDay(1)), Kid(3)});
    };
    const ScanStep refused = scanner.Scan(QStringLiteral("C103"));
    EXPECT_EQ(refused.Beeps, 3);
    EXPECT_EQ(*refused.Label, QStringLiteral("Dot Kid (Elm): Event occurs after camper departs"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE CamperStaffID=? AND EventID=?"), {Kid(3), craft}),
              0);
    EXPECT_EQ(scanner.Mode, ScanMode::SheetOpen);
}

TEST_F(ScanAndMove, AMoveFindsTheTicketAnotherUserMadeMeanwhile)
{
    // Cid is on craft of day 2 A; another user has put him on its swim already.
    const qint64 old = CamperTicket(Elective(0, 2), Kid(2), false, {{QStringLiteral("Choice"), 1}});
    TicketOf(*TestDB::OpenSecondConnection(), Elective(0, 1), Kid(2), 2);
    const MoveResult kept = MoveCamper(Kid(2), Elective(0, 1), 2, old);
    EXPECT_EQ(kept.Outcome, Outcome::NothingToDo);
    EXPECT_EQ(kept.Reasons, QStringLiteral("The camper is on this event already."));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE EventID=? AND CamperStaffID=?"),
                    {Elective(0, 1), Kid(2)}),
              1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE CtktID=?"), {old}), 1) << "the old ticket stays";

    // Made ineligible by another user before the move: the check inside refuses.
    TestDB::OpenSecondConnection()->Execute(QStringLiteral("UPDATE staff SET StartDate=?, Seq=Seq+1 WHERE StaffID=?"),
                                            {SQLDate(DateOfDay(3)), Kid(4)});
    const MoveResult moved = MoveCamper(Kid(4), Elective(0, 2), 2, 0);
    EXPECT_EQ(moved.Outcome, Outcome::Skipped);
    EXPECT_TRUE(moved.Reasons.contains(QStringLiteral("before camper arrives"))) << moved.Reasons.toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE CamperStaffID=?"), {Kid(4)}), 0);
}

TEST_F(ScanAndMove, PermissionsNeedTheQualificationRight)
{
    SignupScanner scanner(DatabaseScanPort());
    const qint64 archery = Count(QStringLiteral("SELECT ActID FROM event WHERE EventID=?"), {Elective(0, 0)});
    const QString code = QStringLiteral("P") + QString::number(archery);
    scanner.Scan(QStringLiteral("C101"));
    Data::PermissionPriv = false;
    EXPECT_EQ(scanner.Scan(code).Beeps, 3);
    Data::PermissionPriv = true;
    EXPECT_EQ(*scanner.Scan(code).Label, QStringLiteral("Added Permission for Archery"));
    EXPECT_EQ(*scanner.Scan(code).Label, QStringLiteral("Already has Permission for Archery"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM skill WHERE StaffID=? AND ActID=? AND Permission=1"),
                    {Kid(1), archery}),
              1);
}

TEST_F(ScanAndMove, MovingReplacesTheOldTicketInOneStep)
{
    // Cid from craft to swim of day 2 A, as second choice.
    const qint64 old = CamperTicket(Elective(0, 2), Kid(2), false, {{QStringLiteral("Choice"), 1}});
    MoveResult moved = MoveCamper(Kid(2), Elective(0, 1), 2, old);
    EXPECT_EQ(moved.Outcome, Outcome::Done);
    EXPECT_EQ(Tickets(Elective(0, 1), Kid(2), 0), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE CtktID=?"), {old}), 0);

    // Without an old ticket the camper is only added.
    EXPECT_EQ(MoveCamper(Kid(4), Elective(0, 2), 2, 0).Outcome, Outcome::Done);
    EXPECT_EQ(Tickets(Elective(0, 2), Kid(4), 0), 1);

    // Refused by the check, or the new ticket failing: the old ticket stays.
    const qint64 eve = Count(QStringLiteral("SELECT CtktID FROM ctkt WHERE CamperStaffID=?"), {Kid(4)});
    moved = MoveCamper(Kid(4), Elective(0, 0), 2, eve);  // archery needs a qualification
    EXPECT_EQ(moved.Outcome, Outcome::Skipped);
    EXPECT_TRUE(moved.Reasons.contains(QStringLiteral("not qualified"))) << moved.Reasons.toStdString();
    const QStringList before = WrittenRows();
    {
        FailingTrigger trigger(QStringLiteral("BEFORE INSERT"), QStringLiteral("ctkt"));
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        EXPECT_EQ(MoveCamper(Kid(4), Elective(0, 1), 2, eve).Outcome, Outcome::Failed);
    }
    EXPECT_EQ(WrittenRows(), before);
    // Moving onto the event the camper is on already keeps the ticket.
    EXPECT_EQ(MoveCamper(Kid(4), Elective(0, 2), 3, eve).Outcome, Outcome::NothingToDo);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE CtktID=?"), {eve}), 1);
}

}  // namespace
