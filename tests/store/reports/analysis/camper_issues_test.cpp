// The camper schedule issues on a small camp with findings in every section
// and the near misses beside them: each finding's issue row (item type,
// record, text) in section order, the printed lines under their captions, an
// empty range, a failed query and a stop from the progress display.

#include "../reports_fixture.h"

#include "support/ScriptedPrompter.h"

#include "data/Calendar.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/Progress.h"
#include "data/WaitCursor.h"
#include "model/People.h"
#include "reports/analysis/CamperIssues.h"
#include "reports/launchers/Statements.h"

namespace {

using namespace EventsFixture;

constexpr qint64 kFirstDay = 1;
constexpr qint64 kLastDay = 3;

// A progress display that asks to stop at the given step.
class StoppingProgress : public ProgressDisplay {
public:
    explicit StoppingProgress(qint64 stopAt) : stopAt_(stopAt) {}
    std::unique_ptr<ProgressRun> Begin(const QString&, const QString&) override
    {
        struct Run : ProgressRun {
            qint64 stopAt;
            bool Report(qint64 done, qint64) override { return done < stopAt; }
        };
        auto run = std::make_unique<Run>();
        run->stopAt = stopAt_;
        return run;
    }

private:
    qint64 stopAt_;
};

class CamperIssuesTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        const qint64 signup = EType(QStringLiteral("Signup"), {{QStringLiteral("CamperSignup"), 1}});
        const qint64 reg = camp.EType;
        const qint64* p = camp.Periods;
        const qint64 cabin1 = camp.Bunks[0];
        const qint64 cabin3 = Bunk(QStringLiteral("Cabin 3"), 3);
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act, {{QStringLiteral("MaxPerDayCamper"), 2}}));
        const qint64 archery = camp.ActLoc;
        const qint64 swim = ActLoc(Act(QStringLiteral("Swim"), camp.Dept, {{QStringLiteral("MaxPerDayCamper"), 1}}),
                                   QStringLiteral("Pool"));
        const qint64 canoe = ActLoc(Act(QStringLiteral("Canoe"), camp.Dept,
                                        {{QStringLiteral("MaxPerDayCamper"), 1},
                                         {QStringLiteral("MaxCampersHardLimit"), 1}}),
                                    QStringLiteral("Lake"));
        const qint64 kayak = ActLoc(Act(QStringLiteral("Kayak"), camp.Dept), QStringLiteral("Bay"));

        const auto gender = [](qint64 g) { return Data::ColumnValues{{QStringLiteral("Gender"), g}}; };
        zed = Camper(QStringLiteral("Zed"), QStringLiteral("Zane"), cabin3, gender(1));
        ann = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), cabin1, gender(2));
        bob = Camper(QStringLiteral("Bob"), QStringLiteral("Brook"), cabin1,
                     {{QStringLiteral("StartDate"), SQLDate(DateOfDay(2))}});
        dan = Camper(QStringLiteral("Dan"), QStringLiteral("Dale"), cabin1, gender(1));
        eve = Camper(QStringLiteral("Eve"), QStringLiteral("Evans"), camp.Bunks[1], gender(1));
        fay = Camper(QStringLiteral("Fay"), QStringLiteral("Ford"), cabin3, gender(0));
        sam = Staff(QStringLiteral("Sam"), QStringLiteral("Stone"), gender(2));

        // Sign-up periods of Cabin 1 and Cabin 3: day 1 in every period, day
        // 2 in period 1 (Cabin 1 only), a hidden one on day 3.
        for (int i = 0; i < 3; ++i) su[i] = Event(archery, signup, 1, p[i]);
        su[3] = Event(archery, signup, 2, p[0]);
        su[4] = Event(archery, signup, 3, p[0], {{QStringLiteral("HiddenEvent"), 1}});
        for (const qint64 e : su) BunkTicket(e, cabin1);
        for (int i = 0; i < 3; ++i) BunkTicket(su[i], cabin3);

        // Day 1. Dan swims in periods 1 and 2 (one a day allowed); Ann is at
        // swim and archery in period 2 and at archery in period 3 (two a day
        // allowed: two is not too many); Fay does archery in all three
        // periods; Zed is unscheduled throughout. Sam holds two staff tickets
        // in period 3.
        const qint64 swimA = Event(swim, reg, 1, p[0]);
        const qint64 swimB = Event(swim, reg, 1, p[1]);
        CamperTicket(swimA, dan);
        CamperTicket(swimB, dan);
        CamperTicket(swimB, ann);
        const qint64 archA = Event(archery, reg, 1, p[0]);
        const qint64 archB = Event(archery, reg, 1, p[1]);
        const qint64 archC = Event(archery, reg, 1, p[2]);
        const qint64 archD = Event(archery, reg, 1, p[2]);
        CamperTicket(archB, ann);
        CamperTicket(archC, ann);
        for (const qint64 e : {archA, archB, archC}) CamperTicket(e, fay);
        StaffTicket(archC, sam);
        StaffTicket(archD, sam);
        // Canoeing has a hard camper limit: k1 holds Bob and Cabin 2 (Eve),
        // over its 1; k2 exactly its 2. Kayaking's limit is soft: k3 over it
        // is not a finding.
        k1 = Event(canoe, reg, 1, p[0], {{QStringLiteral("MaxCampers"), 1}});
        CamperTicket(k1, bob);
        BunkTicket(k1, camp.Bunks[1]);
        const qint64 k2 = Event(canoe, reg, 2, p[2], {{QStringLiteral("MaxCampers"), 2}});
        CamperTicket(k2, zed);
        CamperTicket(k2, eve);
        const qint64 k3 = Event(kayak, reg, 2, p[0], {{QStringLiteral("MaxCampers"), 1}});
        BunkTicket(k3, camp.Bunks[1]);
        CamperTicket(k3, zed);

        // Day 2: a boys' event with Ann, Dan, Fay (no gender) and the staff
        // member Sam; a girls' event with Eve; one for anyone with Ann; after
        // the range Ann on a boys' event.
        g1 = Event(archery, reg, 2, p[1], {{QStringLiteral("GenderCamper"), 1}});
        CamperTicket(g1, ann);
        CamperTicket(g1, dan);
        CamperTicket(g1, fay);
        StaffTicket(g1, sam);
        g2 = Event(archery, reg, 2, p[1], {{QStringLiteral("GenderCamper"), 2}});
        CamperTicket(g2, eve);
        const qint64 g0 = Event(archery, reg, 2, p[2], {{QStringLiteral("GenderCamper"), 0}});
        CamperTicket(g0, ann);
        const qint64 g3 = Event(archery, reg, 5, p[0], {{QStringLiteral("GenderCamper"), 1}});
        CamperTicket(g3, ann);

        // Continued events, day 3. c1 holds Ann and Dan, its continuation c2
        // Dan and Eve (Ann and Eve differ); c3 holds Zed and Ann, c4 Ann and
        // Zed (the same campers in another order); c5 holds no one and goes
        // on as c6 with Cabin 2 (Eve).
        c1 = Event(archery, reg, 3, p[0]);
        const qint64 c2 = Event(archery, reg, 3, p[1]);
        Chain(c1, c2);
        CamperTicket(c1, ann);
        CamperTicket(c1, dan);
        CamperTicket(c2, dan);
        CamperTicket(c2, eve);
        const qint64 c3 = Event(kayak, reg, 3, p[1]);
        const qint64 c4 = Event(kayak, reg, 3, p[2]);
        Chain(c3, c4);
        CamperTicket(c3, zed);
        CamperTicket(c3, ann);
        CamperTicket(c4, ann);
        CamperTicket(c4, zed);
        c5 = Event(swim, reg, 3, p[0]);
        const qint64 c6 = Event(swim, reg, 3, p[1]);
        Chain(c5, c6);
        BunkTicket(c6, camp.Bunks[1]);
    }

    orvo::ReportParams Params(qint64 first = kFirstDay, qint64 last = kLastDay) const
    {
        orvo::ReportParams params;
        params.SetCallback(Reports::PrintCamperScheduleIssues);
        for (const Reports::CamperCheckSection& section : Reports::CamperChecks(first, last))
            Reports::StoreStatement(params, section.Statement, section.Key);
        return params;
    }

    static QString Person(qint64 id) { return People::PersonName(id); }
    static QString Ev(qint64 id) { return Events::EventDescription(id, 1, true, true); }
    static QString LongEv(qint64 id) { return Events::EventDescription(id, 2, true, false); }
    QString Slot(qint64 day, int period) const { return Data::DayPeriodText(day, camp.Periods[period], QString()); }
    static QString Date(qint64 day) { return WeekdayDateText(Data::DateOfDayOfCamp(0, day)); }

    qint64 zed = 0, ann = 0, bob = 0, dan = 0, eve = 0, fay = 0, sam = 0;
    qint64 su[5] = {};
    qint64 k1 = 0, g1 = 0, g2 = 0, c1 = 0, c5 = 0;
};

struct Row {
    qint64 ItemType, Id;
    QString Text;
};

std::string Shown(const std::vector<Row>& rows)
{
    QStringList lines;
    for (const Row& r : rows) lines << QStringLiteral("%1 %2 %3").arg(r.ItemType).arg(r.Id).arg(r.Text);
    return lines.join(QLatin1Char('\n')).toStdString();
}

TEST_F(CamperIssuesTest, EachFindingIsAnIssueRowOpeningItsCamperOrEvent)
{
    ASSERT_TRUE(orvo::RunIssueReport(QStringLiteral("Camper Schedule Issues"), Params(), true));
    ASSERT_EQ(output->IssueLists.size(), 1u);
    std::vector<Row> found;
    for (const auto& r : output->IssueLists[0]->Rows) found.push_back({r.ItemType, r.RecordID, r.Text});

    const qint64 camper = ItemType::Camper, event = ItemType::Event;
    const std::vector<Row> expected = {
        // Unscheduled, by camper: Zed at every sign-up period of Cabin 3, Ann
        // and Dan where they hold nothing.
        {camper, zed, Person(zed) + QStringLiteral(" Unscheduled ") + Ev(su[0])},
        {camper, zed, Person(zed) + QStringLiteral(" Unscheduled ") + Ev(su[1])},
        {camper, zed, Person(zed) + QStringLiteral(" Unscheduled ") + Ev(su[2])},
        {camper, ann, Person(ann) + QStringLiteral(" Unscheduled ") + Ev(su[0])},
        {camper, ann, Person(ann) + QStringLiteral(" Unscheduled ") + Ev(su[3])},
        {camper, dan, Person(dan) + QStringLiteral(" Unscheduled ") + Ev(su[2])},
        {camper, dan, Person(dan) + QStringLiteral(" Unscheduled ") + Ev(su[3])},
        // Two at once: a camper's two tickets, a staff member's two.
        {camper, ann, Person(ann) + QStringLiteral(" 2 Events ") + Slot(1, 1)},
        {camper, sam, Person(sam) + QStringLiteral(" 2 Events ") + Slot(1, 2)},
        // Ann and Eve stand on one side of c1/c2 only; c3/c4 hold the same
        // campers; Eve is on c5's continuation only.
        {camper, ann, LongEv(c1) + QLatin1Char(' ') + Person(ann) + QStringLiteral(" Continued event has different campers")},
        {camper, eve, LongEv(c1) + QLatin1Char(' ') + Person(eve) + QStringLiteral(" Continued event has different campers")},
        // Dan swims twice (one allowed); Fay does archery three times (two
        // allowed); Ann's two archery periods are within the limit.
        {camper, dan, Person(dan) + QStringLiteral(" 2/1 Swim  ") + Date(1)},
        {camper, fay, Person(fay) + QStringLiteral(" 3/2 Archery  ") + Date(1)},
        // A girl, a boy and Fay (no gender) on events for the other gender,
        // by last name; the staff member, the event for anyone and the one
        // after the range are not findings.
        {event, g1, Person(ann) + QStringLiteral(" incorrect gender in ") + Ev(g1)},
        {event, g2, Person(eve) + QStringLiteral(" incorrect gender in ") + Ev(g2)},
        {event, g1, Person(fay) + QStringLiteral(" incorrect gender in ") + Ev(g1)},
        // Over a hard limit only.
        {event, k1, QStringLiteral("Too many campers: 2 / 1   ") + Ev(k1)},
    };
    EXPECT_EQ(Shown(found), Shown(expected));
    EXPECT_EQ(Globals::WaitCursor::Depth(), 0);
}

TEST_F(CamperIssuesTest, PrintedFindingsStandUnderTheirCaptions)
{
    const QString text = RunToFile(*output, Params(), orvo::kTextFile);
    const QStringList lines = text.split(End());
    const auto at = [&](const QString& line) { return lines.indexOf(line); };
    // A line with its second part at 30 % of 80 columns.
    const auto tabbed = [](const QString& first, const QString& second) {
        return first.leftJustified(24, QLatin1Char(' ')) + second;
    };

    const qint64 caption2 = at(QStringLiteral("Multiple events at the same time:"));
    ASSERT_GT(caption2, 0) << text.toStdString();
    EXPECT_EQ(lines.value(caption2 - 4), tabbed(Person(dan), Ev(su[3])));
    EXPECT_EQ(lines.value(caption2 - 3), QString());
    EXPECT_EQ(lines.value(caption2 + 1), tabbed(Person(ann), QStringLiteral("2 Events ") + Slot(1, 1)));
    EXPECT_EQ(lines.value(caption2 + 2), tabbed(Person(sam), QStringLiteral("2 Events ") + Slot(1, 2)));

    const qint64 caption3 = at(QStringLiteral("Continued event has different campers:"));
    ASSERT_EQ(caption3, caption2 + 6);
    EXPECT_EQ(lines.value(caption3 + 1), Person(ann) + QLatin1Char(' ') + LongEv(c1));

    // No blank lines after the activity and gender sections.
    const qint64 caption4 = at(QStringLiteral("Too many of the same activty:"));
    ASSERT_EQ(caption4, caption3 + 6);
    EXPECT_EQ(lines.value(caption4 + 2), tabbed(Person(fay), QStringLiteral("3/2 Archery  ") + Date(1)));
    EXPECT_EQ(lines.value(caption4 + 3), QStringLiteral("Wrong gender in event:"));
    EXPECT_EQ(lines.value(caption4 + 7),
              QStringLiteral("Too many campers (over safety or equipment limits):"));
    EXPECT_EQ(lines.value(caption4 + 8), Ev(k1) + QStringLiteral("  2 / 1"));
    EXPECT_EQ(lines.value(caption4 + 12), orvo::ReportFooter);
}

TEST_F(CamperIssuesTest, ARangeWithoutFindingsHasOnlyItsCaptions)
{
    const QString text = RunToFile(*output, Params(20, 21), orvo::kTextFile);
    const QString e = End();
    const QString three = e + e + e + e;
    EXPECT_TRUE(text.contains(e + QStringLiteral("Unscheduled:") + three + QStringLiteral("Multiple events at the same time:") +
                              three + QStringLiteral("Continued event has different campers:") + three +
                              QStringLiteral("Too many of the same activty:") + e + QStringLiteral("Wrong gender in event:") +
                              e + QStringLiteral("Too many campers (over safety or equipment limits):") + three +
                              orvo::ReportFooter))
        << text.toStdString();

    ASSERT_TRUE(orvo::RunIssueReport(QStringLiteral("Camper Schedule Issues"), Params(20, 21), true));
    EXPECT_TRUE(output->IssueLists.back()->Rows.empty());
}

TEST_F(CamperIssuesTest, AFailedQueryOrAStopEndsTheRunWithNothingKept)
{
    const auto fails = [&](const char* what, const std::function<void()>& spoil) {
        SCOPED_TRACE(what);
        orvo::ReportParams params = Params();
        spoil();
        if (std::string(what) == "failed query") {
            // The gender section reads a table that is not there.
            Reports::StoreStatement(params, {QStringLiteral("SELECT * FROM no_such_table"), {}},
                                    QStringLiteral("sql_gender"));
        }
        QFile::remove(output->FileName);
        EXPECT_EQ(RunToFile(*output, params, orvo::kTextFile), QString());
        EXPECT_FALSE(QFile::exists(output->FileName));
        EXPECT_EQ(Globals::WaitCursor::Depth(), 0);
    };
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        fails("failed query", [] {});
    }
    const auto previous = InstallProgressDisplay(std::make_shared<StoppingProgress>(2));
    fails("stopped", [] {});
    InstallProgressDisplay(previous);
}

}  // namespace
