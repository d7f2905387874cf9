/*
 * Fills the test database with one fixed staff before each test, runs report routines on it and
 * hands back what they wrote. SetUp works in order of dependency: departments, plans, units and
 * bunks come first because a person's row holds their ids, and the unit leaders come last because
 * they are people. The ids stay in the members, from which tests build list options with Ids.
 * Compared calls Output and evens out what may differ between runs. The expected texts in
 * staff_lists_test.cpp spell out these rows, so changing a person, word or date here changes them
 * too.
 */
#pragma once
// A small staff for the staff lists: the units "Lake" (Cabin 1) and "Hill"
// (Cabin 2 and Cabin 3, of one display order) with their leaders, the
// departments Sports, Arts and Swim (their descriptions differ from
// their names), the time-off plans "Plan A" and "Plan B", and people who show
// each piece of a staff line: a nickname, Vet with x-CIT, a second department
// without a first, a part-timer at 50 %, a day off of 0, stays shorter than
// the season, two counselors of one name in one bunk, a trainee, a leader, an
// inactive counselor and a camper.

#include "reports/reports_fixture.h"

#include "reports/staff/StaffLists.h"

#include <QRegularExpression>

#include <string>

class StaffListsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        using namespace EventsFixture;
        ReportsTest::SetUp();
        Data::BunkWordPlural = QStringLiteral("Cabins");
        Data::CITWord = QStringLiteral("CIT");
        Data::CALWord = QStringLiteral("CAL");
        Data::CAL2Word = QStringLiteral("CAL2");
        Data::CAWord = QStringLiteral("CA");

        sports = camp.Dept;
        // Department headings print the description while staff lines print the name: "Department
        // Field Sports" stands above lines with "Sports 100%".
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Dept, sports, {{QStringLiteral("Description"), QStringLiteral("Field Sports")}}));
        arts = Dept(QStringLiteral("Arts"), {{QStringLiteral("Description"), QStringLiteral("Arts and Crafts")}});
        water = Dept(QStringLiteral("Swim"), {{QStringLiteral("Description"), QStringLiteral("Swim and Boat")}});
        planA = Make(ItemType::TimeOffPlan, {{QStringLiteral("Name"), QStringLiteral("Plan A")}});
        planB = Make(ItemType::TimeOffPlan, {{QStringLiteral("Name"), QStringLiteral("Plan B")}});
        lake = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Lake")}});
        hill = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Hill")}});
        cabin1 = camp.Bunks[0];
        cabin2 = camp.Bunks[1];
        // Cabin 3 shares its display order with Cabin 2, so a roster has to separate them by bunk:
        // Hill's expected roster has an empty line between the two.
        cabin3 = Bunk(QStringLiteral("Cabin 3"), 2);

        const auto dept = [](int slot, qint64 id, qint64 target) {
            return Data::ColumnValues{{QStringLiteral("Dept%1ID").arg(slot), id},
                                      {QStringLiteral("Dept%1Target").arg(slot), target}};
        };
        // The first list is taken by value and the second is appended unchecked, so a column named
        // in both would be in the result twice.
        const auto with = [](Data::ColumnValues a, const Data::ColumnValues& b) {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };
        // Weekdays count from 1 for Sunday to 7 for Saturday, and 0 means none: days(2, 4) prints
        // as Mon and Wed.
        const auto days = [](qint64 day, qint64 night) {
            return Data::ColumnValues{{QStringLiteral("DayOff"), day}, {QStringLiteral("NitOff"), night}};
        };
        const auto place = [](qint64 unit, qint64 bunk) {
            return Data::ColumnValues{{QStringLiteral("UnitID"), unit}, {QStringLiteral("BunkID"), bunk}};
        };
        // Counted from the opening day, 6/30/2024: 7 days later is 7/7 and 41 days later is 8/10,
        // as the expected stays show.
        const QString lateStart = SQLDate(kOpenDate().addDays(7));
        const QString earlyEnd = SQLDate(kOpenDate().addDays(41));

        ann = Person(QStringLiteral("Annabelle"), QStringLiteral("Archer-Smith"), 1,
                     with(with(place(lake, cabin1), dept(1, sports, 100)),
                          with(days(2, 4), {{QStringLiteral("Nickname"), QStringLiteral("Annie")},
                                            {QStringLiteral("UseNickname"), 1},
                                            {QStringLiteral("Veteran"), 1},
                                            {QStringLiteral("XCIT"), 1},
                                            {QStringLiteral("DayChoice"), QStringLiteral("Tue")}})));
        // Only slot 2 is filled, so the department prints with its separator in front, " / Arts
        // 50%".
        ben = Person(QStringLiteral("Ben"), QStringLiteral("Brook"), 2,
                     with(with(place(lake, cabin1), dept(2, arts, 50)), days(0, 7)));
        // Slot 2 stays empty between two filled ones, yet one separator is printed: "Sports 50% /
        // Swim 50%".
        cal = Person(QStringLiteral("Cal"), QStringLiteral("Cole"), 1,
                     with(with(with(place(hill, cabin2), dept(1, sports, 50)), dept(3, water, 50)),
                          {{QStringLiteral("TimeOffPlanID"), planA},
                           {QStringLiteral("StartDate"), lateStart},
                           {QStringLiteral("NitChoice"), QStringLiteral("Fri")}}));
        // Holds both a special arrangement and a plan; the lists print "Special", which takes
        // precedence.
        dan1 = Person(QStringLiteral("Dan"), QStringLiteral("Dale"), 1,
                      with(with(place(hill, cabin2), dept(1, water, 100)),
                           {{QStringLiteral("SpecialOff"), 1}, {QStringLiteral("TimeOffPlanID"), planB}}));
        dan2 = Person(QStringLiteral("Dan"), QStringLiteral("Dale"), 1,
                      with(with(place(hill, cabin2), dept(1, water, 100)), days(3, 5)));
        // Type 3 puts her on the leader line of Lake's roster but not among its rows, whereas Ben,
        // the assistant, is in both places.
        eve = Person(QStringLiteral("Eve"), QStringLiteral("Eames"), 3,
                     with(with(place(lake, 0), dept(1, arts, 100)),
                          {{QStringLiteral("XCIT"), 1}, {QStringLiteral("TimeOffPlanID"), planB}}));
        // Type 12 is absent from the active list and the rosters but present in the department and
        // time-off lists, where the bunk follows the type word instead of the unit.
        fay = Person(QStringLiteral("Fay"), QStringLiteral("Ford"), 12,
                     with(with(place(lake, cabin1), dept(1, arts, 100)), days(1, 1)));
        gil = Person(QStringLiteral("Gil"), QStringLiteral("Gray"), 7,
                     with(with(with(place(lake, 0), dept(1, sports, 70)), dept(2, arts, 30)),
                          with(days(6, 2), {{QStringLiteral("EndDate"), earlyEnd}})));
        // With a day but no night off the joiner still follows the day, as in "Fri / ".
        hal = Person(QStringLiteral("Hal"), QStringLiteral("Hart"), 1, with(place(hill, cabin3), days(6, 0)));
        ivy = Person(QStringLiteral("Ivy"), QStringLiteral("Ide"), 3, with(with(place(hill, 0), dept(1, water, 100)), days(5, 6)));
        jo = Person(QStringLiteral("Jo"), QStringLiteral("Jones"), 1,
                    with(place(lake, cabin1), with(dept(1, sports, 100), {{QStringLiteral("Active"), 0}})));
        // Type 14 is absent from every staff list, though a placard can be printed for it.
        kim = Person(QStringLiteral("Kim"), QStringLiteral("Kent"), 14, with(place(lake, cabin1), dept(1, sports, 100)));
        // Without a unit or bunk he appears only in the roster asked for as unit 0.
        max = Person(QStringLiteral("Max"), QStringLiteral("Moss"), 1, days(7, 1));

        EXPECT_TRUE(TestDB::SetColumns(ItemType::Unit, lake,
                                       {{QStringLiteral("LeaderStaffID"), eve}, {QStringLiteral("AsstLeaderStaffID"), ben}}));
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Unit, hill, {{QStringLiteral("LeaderStaffID"), ivy}}));
    }

    // The routine's output on a text file (landscape: 132 columns) or a CSV file.
    QString Output(orvo::ReportCallback routine, const QVariantMap& options, qint64 kind)
    {
        orvo::ReportParams params;
        params.SetCallback(std::move(routine));
        for (auto it = options.begin(); it != options.end(); ++it) params.Insert(it.key(), it.value());
        return RunToFile(*output, params, kind, orvo::kOrientationLandscape);
    }
    // The output as compared: the footer's time of printing as "<footer>"
    // and, on a text file, no blanks at the ends of lines.
    std::string Compared(orvo::ReportCallback routine, const QVariantMap& options, qint64 kind)
    {
        QString text = Output(std::move(routine), options, kind);
        // ReportFooter is read after Output has returned, so that it matches the footer this run
        // printed.
        text.replace(orvo::ReportFooter, QStringLiteral("<footer>"));
        // Without the multiline option "$" matches only at the end of the text, so the "\n" branch
        // handles the other lines.
        if (kind == orvo::kTextFile) text.replace(QRegularExpression(QStringLiteral(" +(?=\n|$)")), QString());
        return text.toStdString();
    }
    // Keeps order and repeats, which the section and placard tests depend on; {3, 5} gives "3,5".
    static QString Ids(std::initializer_list<qint64> ids)
    {
        QStringList pieces;
        for (const qint64 id : ids) pieces << QString::number(id);
        return pieces.join(QLatin1Char(','));
    }

    qint64 sports = 0, arts = 0, water = 0, planA = 0, planB = 0, lake = 0, hill = 0;
    qint64 cabin1 = 0, cabin2 = 0, cabin3 = 0;
    qint64 ann = 0, ben = 0, cal = 0, dan1 = 0, dan2 = 0, eve = 0, fay = 0, gil = 0, hal = 0, ivy = 0, jo = 0, kim = 0,
           max = 0;
};
