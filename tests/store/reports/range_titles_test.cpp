// Report titles over a chosen range of days name exactly the days the report
// counts, whether the range starts on the camp's first day (day 0) or later,
// and whatever the active range of the session is.

#include "reports_fixture.h"

#include "reports/analysis/ActivitySummaries.h"
#include "reports/staff/CoverageReports.h"

#include "data/ItemTypes.h"

namespace {

using namespace EventsFixture;

struct Range {
    qint64 first, last;
    const char* title;  // the dates the camp opening on 6/30/2024 gives
};

const Range kRanges[] = {
    {0, 0, "6/30/2024"},
    {0, 3, "6/30 - 7/3"},
    {0, 9, "6/30 - 7/9"},
    {2, 3, "7/2 - 7/3"},
    {5, 5, "7/5/2024"},
};

class RangeTitlesTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // The session's active range lies elsewhere: day 7 to day 8.
        Data::DayBegin = 7;
        Data::DayEnd = 8;
        // A counselor of Cabin 1 with a second department, on an event with
        // the bunk on each of days 0, 2 and 5: every range has a row.
        const qint64 second = Dept(QStringLiteral("Arts"));
        const qint64 counselor = Staff(QStringLiteral("Dana"), QStringLiteral("Lee"),
                                       {{QStringLiteral("BunkID"), camp.Bunks[0]},
                                        {QStringLiteral("Dept1ID"), camp.Dept},
                                        {QStringLiteral("Dept2ID"), second}});
        camper = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), camp.Bunks[0]);
        for (const qint64 day : {0, 2, 5}) {
            const qint64 e = Event(camp.ActLoc, camp.EType, day, camp.Periods[0]);
            BunkTicket(e, camp.Bunks[0]);
            StaffTicket(e, counselor);
            CamperTicket(e, camper);
        }
    }

    QString Run(const std::function<bool(orvo::Graphics&, orvo::ReportParams&)>& routine, qint64 first, qint64 last)
    {
        orvo::ReportParams params;
        params.SetCallback([routine](orvo::Graphics& g, orvo::ReportParams& p, orvo::IssueSink*) { return routine(g, p); });
        params.Insert(orvo::kDayBeginKey, first);
        params.Insert(orvo::kDayEndKey, last);
        params.Insert(QStringLiteral("DeptList"), QString::number(camp.Dept));
        params.Insert(QStringLiteral("BunkList"), QString::number(camp.Bunks[0]));
        params.Insert(QStringLiteral("StaffList"), QString::number(camper));
        params.Insert(QStringLiteral("ActID"), 0);
        return RunToFile(*output, params, orvo::kTextFile);
    }

    qint64 camper = 0;
};

TEST_F(RangeTitlesTest, EveryRangedTitleNamesTheDaysCounted)
{
    using Params = orvo::ReportParams;
    const auto through = [](orvo::ReportCallback routine) {
        return [routine](orvo::Graphics& g, Params& p) { return routine(g, p, nullptr); };
    };
    const std::vector<std::pair<const char*, std::function<bool(orvo::Graphics&, Params&)>>> reports = {
        {"counselor coverage", through(Reports::PrintCounselorCoverage)},
        {"department mix", through(Reports::PrintStaffDeptMix)},
        {"bunk activity summary", through(Reports::PrintBunkActivitySummary)},
        {"unit activity summary", through(Reports::PrintUnitActivitySummary)},
        {"event type activity summary", through(Reports::PrintETypeActivitySummary)},
        {"department staff schedules", through(Reports::PrintDeptStaffSchedules)},
        {"camper sign-up table", through(Reports::PrintSignupSheets)},
        {"roster table",
         [this](orvo::Graphics& g, Params& p) {
             return Reports::PrintRosterTable(g, ItemType::ActLoc, camp.ActLoc, p.Value(orvo::kDayBeginKey).toLongLong(),
                                              p.Value(orvo::kDayEndKey).toLongLong(), false);
         }},
        {"camper table",
         [this](orvo::Graphics& g, Params& p) {
             return Reports::PrintCamperText(g, ItemType::Bunk, camp.Bunks[0], p.Value(orvo::kDayBeginKey).toLongLong(),
                                             p.Value(orvo::kDayEndKey).toLongLong());
         }},
        {"schedule grid",
         [this](orvo::Graphics& g, Params& p) {
             return Reports::PrintScheduleGrid(g, ItemType::Bunk, camp.Bunks[0],
                                               p.Value(orvo::kDayBeginKey).toLongLong(),
                                               p.Value(orvo::kDayEndKey).toLongLong(), false);
         }},
    };
    for (const auto& [name, routine] : reports) {
        for (const Range& range : kRanges) {
            SCOPED_TRACE(QStringLiteral("%1, days %2 - %3").arg(QLatin1String(name)).arg(range.first).arg(range.last).toStdString());
            const QString text = Run(routine, range.first, range.last);
            EXPECT_TRUE(text.contains(QLatin1String(range.title))) << text.toStdString();
            // Never the active range's first day in place of day 0.
            EXPECT_FALSE(text.contains(QStringLiteral("7/7 - "))) << text.toStdString();
        }
    }
}

TEST(CountedDaysText, DayZeroIsTheCampsFirstDayNotTheActiveRange)
{
    Data::OpenDate = QDateTime(QDate(2024, 6, 30), QTime(0, 0));
    Data::DayBegin = 7;
    Data::DayEnd = 8;
    for (const Range& range : kRanges)
        EXPECT_EQ(Data::CountedDaysText(range.first, range.last), QLatin1String(range.title));
    // The active range's texts keep their meaning of day 0.
    EXPECT_EQ(Data::DayRangeText(0, 0), QStringLiteral("7/7 - 7/8"));
}

}  // namespace
