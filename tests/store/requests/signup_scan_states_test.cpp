// The scan window's states over a port that answers from the table: each code
// in each state, with the label, the beeps, the calls and the state after it.

#include "requests/SignupScan.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using namespace Requests;
using Events::Outcome;

// Barcode 11 is Ann (id 1), 12 Ben (id 2, not eligible); event 50 a sheet,
// 55 a sheet of another week, 60 a sheet of a grouped type, 70 none; activity 7 "Canoe" (Ann may), 8
// "Rifle", 9 none.
class TablePort : public ScanPort {
public:
    // Both rights are held unless a test takes one away, so the table's rows run with full rights.
    bool Update = true, Qualify = true;
    // AddTicket returns this whatever the IDs are, which lets a test force each outcome without a
    // matching event or camper.
    Outcome Ticket = Outcome::Done;
    // Holds the two writing calls, tickets and permissions, in order. The lookups leave no trace,
    // so an empty list means that nothing was written.
    QStringList Calls;

    bool MayUpdate() override { return Update; }
    bool MayQualify() override { return Qualify; }
    // An unknown barcode gives 0, the ID that stands for nobody.
    qint64 StaffIDFromBarcode(qint64 barcode) override { return barcode == 11 ? 1 : barcode == 12 ? 2 : 0; }
    QString PersonName(qint64 id) override
    {
        return id == 1 ? QStringLiteral("Ann (Oak)") : id == 2 ? QStringLiteral("Ben (Elm)") : QString();
    }
    Sheet SheetOf(qint64 eventId) override
    {
        return eventId == 50 || eventId == 55 ? Sheet::Single : eventId == 60 ? Sheet::Group : Sheet::Missing;
    }
    QString EventDescription(qint64 eventId) override { return QStringLiteral("Event ") + QString::number(eventId); }
    bool InActiveRange(qint64 eventId) override { return eventId != 55; }
    QString ActiveRangeText() override { return QStringLiteral("7/1 - 7/7"); }
    bool CanSchedule(qint64 staffId, qint64, QString& reasons) override
    {
        // The reason is filled in for Ann too, although she may be scheduled. The scanner has to
        // go by the returned value: her label must not show this text.
        reasons = QStringLiteral("Camper is not old enough");
        return staffId == 1;
    }
    Outcome AddTicket(qint64 eventId, qint64 staffId, bool wholeGroup, QString&) override
    {
        // The first word tells whether the whole group was asked for. Event 50 and camper 1 give
        // "ticket 50 1" or "group 50 1".
        Calls << QStringLiteral("%1 %2 %3").arg(wholeGroup ? "group" : "ticket").arg(eventId).arg(staffId);
        return Ticket;
    }
    std::optional<QString> ActDescription(qint64 actId) override
    {
        if (actId == 7) return QStringLiteral("Canoe");
        if (actId == 8) return QStringLiteral("Rifle");
        // An empty optional means there is no such activity, which the scanner reports as an
        // unrecognized barcode.
        return std::nullopt;
    }
    bool HasPermission(qint64 staffId, qint64 actId) override { return staffId == 1 && actId == 7; }
    bool AddPermission(qint64 staffId, qint64 actId) override
    {
        Calls << QStringLiteral("permission %1 %2").arg(staffId).arg(actId);
        return true;
    }
};

const char* kUnrecognized = "Unrecognized or invalid barcode";
// Stands for a step that carries no label at all. That differs from an empty label, which the row
// "nobody picked" expects.
const char* kUnchanged = "<unchanged>";

struct Case {
    const char* Name;
    ScanMode From;
    const char* Code;
    ScanMode To;
    const char* Label;
    int Beeps;
    // Rows that leave this out expect no ticket and no permission to be written.
    const char* Calls = "";
};

// Each row gets a port and scanner of its own, so the rows do not depend on their order. The same
// code can appear under several states: "C11" picks a camper when idle but adds a ticket when a
// sheet is open.
TEST(SignupScanner, StatesTable)
{
    using M = ScanMode;
    const Case cases[] = {
        {"sheet opens", M::Idle, "U50", M::SheetOpen, "Signup Sheet Event 50", 0},
        {"lower case", M::Idle, "u50", M::SheetOpen, "Signup Sheet Event 50", 0},
        {"sheet of another week", M::Idle, "U55", M::SheetOpen,
         "Signup Sheet Event 55\nIts event is outside the active days 7/1 - 7/7.", 3},
        {"sheet naming nothing", M::Idle, "U70", M::Idle, kUnrecognized, 3},
        {"closing code idle", M::Idle, "U0000", M::Idle, kUnchanged, 0},
        {"bad number", M::Idle, "U5x", M::Idle, kUnrecognized, 3},
        {"camper picked", M::Idle, "C11", M::CamperPicked, "Ann (Oak)", 0},
        {"nobody picked", M::Idle, "C99", M::CamperPicked, "", 0},
        {"bare number idle", M::Idle, "11", M::Idle, kUnrecognized, 3},
        {"Q idle", M::Idle, "Q", M::Idle, kUnrecognized, 3},
        {"empty idle", M::Idle, "", M::Idle, kUnrecognized, 3},

        {"sticker", M::SheetOpen, "C11", M::SheetOpen, "Added Camper Ann (Oak)", 0, "ticket 50 1"},
        {"bare sticker", M::SheetOpen, "11", M::SheetOpen, "Added Camper Ann (Oak)", 0, "ticket 50 1"},
        {"not eligible", M::SheetOpen, "C12", M::SheetOpen, "Ben (Elm): Camper is not old enough", 3},
        {"sticker naming nobody", M::SheetOpen, "C99", M::SheetOpen, "No camper has the barcode 99", 3},
        {"second sheet", M::SheetOpen, "U60", M::SheetOpen, "Complete one signup sheet before starting another", 3},
        {"sheet complete", M::SheetOpen, "U0000", M::Idle, "Signup Sheet complete", 0},
        {"permission on a sheet", M::SheetOpen, "P7", M::SheetOpen, kUnrecognized, 3},
        {"Q on a sheet", M::SheetOpen, "Q", M::SheetOpen, kUnrecognized, 3},

        {"has permission", M::CamperPicked, "P7", M::CamperPicked, "Already has Permission for Canoe", 0},
        {"adds permission", M::CamperPicked, "P8", M::CamperPicked, "Added Permission for Rifle", 0, "permission 1 8"},
        {"permission naming nothing", M::CamperPicked, "P9", M::CamperPicked, kUnrecognized, 3},
        {"another camper", M::CamperPicked, "c12", M::CamperPicked, "Ben (Elm)", 0},
        {"next camper", M::CamperPicked, "Q", M::Idle, "Next camper", 0},
        {"sheet while picked", M::CamperPicked, "U50", M::CamperPicked, kUnchanged, 0},
        {"bare number picked", M::CamperPicked, "11", M::CamperPicked, kUnchanged, 0},
    };
    for (const Case& c : cases) {
        TablePort port;
        SignupScanner scanner(port);
        // The state is set directly instead of being reached by earlier scans, so a row tests one
        // step alone. Event 50 and camper 1 are set in each row, also where the state has no use
        // for them; they are the IDs expected in Calls.
        scanner.Mode = c.From;
        scanner.EventID = 50;
        scanner.StaffID = 1;
        const ScanStep step = scanner.Scan(QString::fromLatin1(c.Code));
        EXPECT_EQ(scanner.Mode, c.To) << c.Name;
        if (QLatin1String(c.Label) == QLatin1String(kUnchanged))
            EXPECT_FALSE(step.Label) << c.Name;
        else
            EXPECT_EQ(step.Label.value_or(QStringLiteral("<none>")), QString::fromUtf8(c.Label)) << c.Name;
        EXPECT_EQ(step.Beeps, c.Beeps) << c.Name;
        // Joining the calls compares their number and order as well: a second write would add a
        // ';' and fail the row.
        EXPECT_EQ(port.Calls.join(QLatin1Char(';')), QString::fromLatin1(c.Calls)) << c.Name;
    }
}

// Unlike the table, this runs one scanner through a whole sequence, so each scan depends on the
// state left by the one before it.
TEST(SignupScanner, GroupsTicketsRightsAndTheNoCamperCase)
{
    TablePort port;
    SignupScanner scanner(port);
    scanner.Scan(QStringLiteral("U60"));
    EXPECT_TRUE(scanner.ScheduleForGroup);
    scanner.Scan(QStringLiteral("C11"));
    // The sheet's kind, found when it was opened, is remembered and passed on with each sticker,
    // hence "group" and not "ticket".
    EXPECT_EQ(port.Calls, QStringList{QStringLiteral("group 60 1")});

    // No ticket made: no "Added Camper".
    port.Ticket = Outcome::NothingToDo;
    // The label follows the outcome of the add and not the check before it, which still finds Ann
    // eligible.
    EXPECT_EQ(*scanner.Scan(QStringLiteral("C11")).Label, QStringLiteral("Already on this event: Ann (Oak)"));
    port.Ticket = Outcome::Failed;
    // The sheet remains open after a failed ticket, so the next sticker is again read as one for
    // this event.
    EXPECT_EQ(scanner.Scan(QStringLiteral("C11")).Beeps, 3);
    // The camper or the sheet's event deleted meanwhile (told by the add):
    // no error on top of that.
    port.Ticket = Outcome::Gone;
    const ScanStep gone = scanner.Scan(QStringLiteral("C11"));
    EXPECT_EQ(gone.Label.value_or(QString()), QStringLiteral("Not added, deleted meanwhile: Ann (Oak)"));
    EXPECT_EQ(gone.Beeps, 3);
    // Closes the sheet first. While it is open, "C99" would be read as a sticker naming nobody and
    // no camper would be picked.
    scanner.Scan(QStringLiteral("U0000"));

    // A camper code naming nobody still picks "nobody"; a permission then has no camper.
    scanner.Scan(QStringLiteral("C99"));
    const ScanStep none = scanner.Scan(QStringLiteral("P8"));
    EXPECT_EQ(*none.Label, QStringLiteral("No camper selected!"));
    EXPECT_EQ(none.Beeps, 3);

    // Rights: sheets need the update right, permissions the qualification right.
    scanner.Scan(QStringLiteral("C11"));
    port.Qualify = false;
    // Ann does not have activity 8 yet, so with the right this scan would add the permission, as
    // the table's row shows.
    const ScanStep refused = scanner.Scan(QStringLiteral("P8"));
    EXPECT_EQ(refused.Beeps, 3);
    // Calls has been gathering since the start of the test, so this also covers the permission
    // scanned while nobody was picked.
    EXPECT_EQ(port.Calls.filter(QStringLiteral("permission")).size(), 0);
    // Back to idle before the sheet code: with a camper picked, "U50" is ignored without a beep
    // and the missing update right would not show.
    scanner.Scan(QStringLiteral("Q"));
    port.Update = false;
    EXPECT_EQ(scanner.Scan(QStringLiteral("U50")).Beeps, 3);
    // The refused sheet must not open, or later stickers would be taken for an event the user may
    // not change.
    EXPECT_EQ(scanner.Mode, ScanMode::Idle);
}

}  // namespace
