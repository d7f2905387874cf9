// The pieces of a staff line: the partial-season rule by day of the year,
// department shares in each form, and time off with its joiners and notes.

#include "reports/staff/StaffLine.h"

#include "data/Data.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

using Reports::DeptShare;
using Reports::StaffPerson;

QDateTime At(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}

TEST(StaffLine, APartialSeasonIsJudgedByTheDayOfTheYearAlone)
{
    // PartialSeason receives only the stay and takes the season from these two globals, so they
    // must be set before the cases run.
    Data::OpenDate = At(2024, 6, 30);
    Data::CloseDate = At(2024, 8, 24);
    struct Case {
        const char* name;
        QDateTime start, end;
        bool partial;
    };
    // In 2024 the season runs from day 182 to day 237. A stay is partial when it starts on a later
    // day number or ends on an earlier one: 7/2/2025 is day 183, hence partial, while 8/25/2023 is
    // day 237 and still counts as full.
    const Case cases[] = {
        {"the whole season", At(2024, 6, 30), At(2024, 8, 24), false},
        {"a day late", At(2024, 7, 1), At(2024, 8, 24), true},
        {"a day early to leave", At(2024, 6, 30), At(2024, 8, 23), true},
        {"before opening and after closing", At(2024, 6, 1), At(2024, 9, 1), false},
        // 2023 is no leap year: its June 30 is day 181, one before 2024's.
        {"another year, an earlier day number", At(2023, 6, 30), At(2023, 8, 25), false},
        {"another year, a later day number", At(2025, 7, 2), At(2025, 8, 30), true},
        {"the columns' default", At(2000, 1, 1), At(2000, 1, 1), true},
        {"no readable date", QDateTime(), At(2024, 8, 24), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Reports::PartialSeason(c.start, c.end), c.partial);
    }
    // The text carries its own leading blank, and months and days have no leading zeros.
    EXPECT_EQ(Reports::StayText(At(2024, 7, 7), At(2024, 8, 10)), QStringLiteral(" (7/7/2024-8/10/2024)"));
}

TEST(StaffLine, DepartmentsShowTheirSharesInTheReportsForm)
{
    StaffPerson p;
    // The three lists run parallel by slot, and an id of 0 marks an empty slot. The separator
    // depends on the slot and not on what was printed before it, so Arts in the second slot gets "
    // / " although the first is empty.
    p.DeptID = {0, 4, 5};
    p.DeptName = {QString(), QStringLiteral("Arts"), QStringLiteral("Swim")};
    p.DeptTarget = {0, 50, 25};
    EXPECT_EQ(Reports::StaffDeptPieces(p, DeptShare::Spaced), (QStringList{" / Arts 50%", " / Swim 25%"}));
    EXPECT_EQ(Reports::StaffDeptPieces(p, DeptShare::Bracketed), (QStringList{" / Arts (50%)", " / Swim (25%)"}));
    EXPECT_EQ(Reports::StaffDeptPieces(p, DeptShare::Joined), (QStringList{" / Arts50%", " / Swim25%"}));
    EXPECT_EQ(Reports::StaffDeptPieces(p, DeptShare::None), (QStringList{" / Arts", " / Swim"}));

    // A slot whose department row is gone: shown by its id, not by its name.
    p.DeptID = {3, 0, 5};
    p.DeptName = {QString(), QString(), QStringLiteral("Swim")};
    EXPECT_EQ(Reports::StaffDeptPieces(p, DeptShare::None), (QStringList{"", " / Swim"}));
    // The last argument drops the empty piece that the nameless first slot leaves in the call
    // above.
    EXPECT_EQ(Reports::StaffDeptPieces(p, DeptShare::None, true), (QStringList{" / Swim"}));
}

TEST(StaffLine, TimeOffIsSpecialOrThePlanOrTheWeekdays)
{
    struct Case {
        const char* name;
        bool special;
        QString plan;
        qint64 day, night;
        QString joiner;
        bool notes;
        QString expected;
    };
    // With notes, a plan is followed by both choices, while each weekday is followed by its own.
    // The joiner is printed once either day is valid: day 0 and night 7 give " / Sat", but 8 and
    // -1 count as none and give nothing.
    const Case cases[] = {
        {"special before a plan", true, "Plan A", 2, 3, "  ", true, "Special"},
        {"a plan", false, "Plan A", 2, 3, "  ", false, "Plan A"},
        {"a plan with the notes", false, "Plan A", 2, 3, "  ", true, "Plan A (Tue) (Fri)"},
        {"weekdays", false, "", 2, 4, "  ", false, "Mon  Wed"},
        {"weekdays with the notes", false, "", 2, 4, "     ", true, "Mon (Tue)     Wed (Fri)"},
        {"no day off", false, "", 0, 7, " / ", false, " / Sat"},
        // Neither a day nor a night off: nothing, not the joiner alone.
        {"neither", false, "", 0, 0, "  ", false, ""},
        {"out of range", false, "", 8, -1, " / ", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StaffPerson p;
        p.SpecialOff = c.special;
        p.TimeOffPlanName = c.plan;
        p.DayOff = c.day;
        p.NitOff = c.night;
        // Both choices are set in every case, so the cases without notes also prove that they are
        // left out.
        p.DayChoice = QStringLiteral("Tue");
        p.NitChoice = QStringLiteral("Fri");
        EXPECT_EQ(Reports::StaffTimeOff(p, c.joiner, c.notes), c.expected);
    }
}

}  // namespace
