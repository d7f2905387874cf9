// The bunk and staff checks read for many subjects at once, on a small
// generated camp stirred so that most kinds of reasons occur: each subject's
// result and reasons are those of its own check, the reading takes a few
// statements whatever the number of subjects, and a subject the batch does not
// hold is read on its own.

#include "CampGenerator.h"
#include "model/quality_fixture.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "schema/Connect.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using PeopleFixture::Count;

QList<qint64> Ids(const QString& sql)
{
    QList<qint64> ids;
    Data::RowSet rows = PeopleFixture::Select(sql);
    for (; !rows.AfterLastRow(); rows.MoveNext()) ids << rows.Column(0).IntegerValue();
    return ids;
}

class ScheduleBatchTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Events::ResetQualityState();
        CampGen::CampSpec spec;
        spec.Seed = 3;
        spec.Scale = 0.12;
        spec.Weeks = 2;
        spec.OpenDate = QDate(2025, 7, 2);
        const CampGen::CampResult camp = CampGen::GenerateCamp(spec);
        ASSERT_TRUE(camp.Ok) << camp.Error.toStdString();
        ASSERT_TRUE(Data::ConnectDatabase());
        Data::BunkWordPlural = QStringLiteral("Cabins");
    }

    // Gives the first week faults of many kinds: a camp default staff member
    // with events, a bunk's second ticket on a busy period, an event moved
    // into another's period, a hidden event, an activity allowed once a day
    // and never twice in a row, for one bunk only, staff arriving late, a
    // gendered event and holes in a schedule.
    static void Stir()
    {
        const qint64 someone = Count(QStringLiteral("SELECT MIN(StaffID) FROM stkt"));
        QualityFixture::SetParam(QStringLiteral("DefaultStaff"), QString::number(someone));
        const QString firstWeek = QStringLiteral(" FROM event WHERE DayOfCamp BETWEEN 0 AND 6");
        const qint64 lowest = Count(QStringLiteral("SELECT MIN(EventID)") + firstWeek);
        EventsFixture::BunkTicket(lowest, Count(QStringLiteral("SELECT MIN(BunkID) FROM bunk")));
        for (const QString& sql : {
                 QStringLiteral("UPDATE event SET Seq=Seq+1, PeriodID=(SELECT MIN(PeriodID) FROM period) WHERE EventID=?+7"),
                 QStringLiteral("UPDATE event SET Seq=Seq+1, HiddenEvent=1 WHERE EventID=?+11"),
                 QStringLiteral("UPDATE event SET Seq=Seq+1, GenderCamper=2, GenderStaff=1 WHERE EventID=?+3"),
                 QStringLiteral("DELETE FROM btkt WHERE EventID=?+20"),
                 QStringLiteral("DELETE FROM stkt WHERE EventID=?+21"),
             })
            EXPECT_TRUE(Data::SQLExecute(sql, {lowest})) << sql.toStdString();
        EXPECT_TRUE(Data::SQLExecute(QStringLiteral(
            "UPDATE act SET Seq=Seq+1, MaxPerDayBunk=1, ConsecutiveBunk=0, MaxPerDayStaff=1, MaxBunks=1 WHERE ActID=(SELECT "
            "ActID FROM event WHERE EventID=?+30)"), {lowest}));
        EXPECT_TRUE(Data::SQLExecute(QStringLiteral(
            "UPDATE staff SET Seq=Seq+1, StartDate='2025-07-05', AllowHoles=0 WHERE StaffID IN (SELECT StaffID FROM stkt "
            "WHERE EventID=?+40)"), {lowest}));
        QualityFixture::SetParam(QStringLiteral("FreePeriods"), QStringLiteral("2"));
    }

    struct Checked {
        qint64 Result = 0;
        QString Reasons;
        bool operator==(const Checked&) const = default;
    };
    // Each subject checked on its own and from one batch; every result seen.
    static void CompareAll(Events::ScheduleBatch::Subject kind, const QList<qint64>& ids, qint64 first, qint64 last,
                           std::set<qint64>& results)
    {
        const bool bunk = kind == Events::ScheduleBatch::Subject::Bunk;
        std::vector<Checked> alone;
        for (const qint64 id : ids) {
            const qint64 result = bunk ? Events::BunkScheduleQuality(id, first, last)
                                       : Events::StaffScheduleQuality(id, first, last);
            alone.push_back({result, Events::CheckMessage});
        }
        // The reading of all subjects takes no more round trips than that of one.
        Events::ScheduleBatch one;
        quint64 before = Data::DB->RoundTrips();
        ASSERT_TRUE(one.Load(kind, ids.mid(0, 1), first, last));
        const quint64 oneTrips = Data::DB->RoundTrips() - before;
        Events::ScheduleBatch batch;
        before = Data::DB->RoundTrips();
        ASSERT_TRUE(batch.Load(kind, ids, first, last));
        EXPECT_LE(Data::DB->RoundTrips() - before, oneTrips);
        EXPECT_LE(oneTrips, 6u) << "the periods, the activities, the subjects' rows";
        for (qsizetype i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE((bunk ? "bunk " : "staff ") + std::to_string(ids[i]));
            Events::CheckMessage = QStringLiteral("left over");
            const quint64 start = Data::DB->RoundTrips();
            const qint64 result = bunk ? Events::BunkScheduleQuality(ids[i], batch)
                                       : Events::StaffScheduleQuality(ids[i], batch);
            EXPECT_EQ(Data::DB->RoundTrips(), start) << "checked from memory";
            EXPECT_EQ(result, alone[size_t(i)].Result);
            EXPECT_EQ(Events::CheckMessage, alone[size_t(i)].Reasons);
            results.insert(result);
        }
    }
};

TEST_F(ScheduleBatchTest, EveryBunkAndStaffMemberOfAWeekAsCheckedAlone)
{
    Stir();
    std::set<qint64> results;
    const QList<qint64> bunks = Ids(QStringLiteral("SELECT BunkID FROM bunk ORDER BY BunkID"));
    const QList<qint64> staff = Ids(QStringLiteral("SELECT StaffID FROM staff WHERE StaffType<10 ORDER BY StaffID"));
    ASSERT_GE(bunks.size(), 4);
    ASSERT_GE(staff.size(), 10);
    CompareAll(Events::ScheduleBatch::Subject::Bunk, bunks, 0, 6, results);
    CompareAll(Events::ScheduleBatch::Subject::Staff, staff, 0, 6, results);
    EXPECT_TRUE(results.count(Events::kQualityError) && results.count(Events::kQualityWarning));
    // Days past the camp's end are kept within it, as the checks keep them;
    // a range longer than the bounded days is read without bounds.
    CompareAll(Events::ScheduleBatch::Subject::Bunk, bunks, 5, 400, results);
    CompareAll(Events::ScheduleBatch::Subject::Staff, staff.mid(0, 12), -3, 20, results);
}

TEST_F(ScheduleBatchTest, TravelRulesGiveTheSameLines)
{
    Stir();
    // Rules over the areas the first week's events use, so that some break.
    const QList<qint64> areas = Ids(QStringLiteral(
        "SELECT DISTINCT loc.AreaID FROM event INNER JOIN actloc ON event.ActLocID=actloc.ActLocID INNER JOIN loc ON "
        "actloc.LocID=loc.LocID WHERE event.DayOfCamp BETWEEN 0 AND 6 AND loc.AreaID<>0 ORDER BY loc.AreaID"));
    ASSERT_GE(areas.size(), 2);
    const QString pair = QString::number(areas[0]) + QLatin1Char(',') + QString::number(areas[1]);
    QualityFixture::Travel(QStringLiteral("Any"), QStringLiteral("*"), pair);
    QualityFixture::Travel(QStringLiteral("Listed"), QStringLiteral("1,2"), pair);
    std::set<qint64> results;
    const QList<qint64> bunks = Ids(QStringLiteral("SELECT BunkID FROM bunk ORDER BY BunkID"));
    const QList<qint64> staff = Ids(QStringLiteral("SELECT StaffID FROM staff WHERE StaffType<10 ORDER BY StaffID"));
    for (const qint64 id : bunks + staff) {
        Events::ScheduleBatch batch;
        const bool bunk = bunks.contains(id);
        ASSERT_TRUE(batch.Load(bunk ? Events::ScheduleBatch::Subject::Bunk : Events::ScheduleBatch::Subject::Staff,
                               {id}, 0, 6));
        const qint64 alone = bunk ? Events::BunkScheduleQuality(id, 0, 6) : Events::StaffScheduleQuality(id, 0, 6);
        const QString reasons = Events::CheckMessage;
        EXPECT_EQ(bunk ? Events::BunkScheduleQuality(id, batch) : Events::StaffScheduleQuality(id, batch), alone) << id;
        EXPECT_EQ(Events::CheckMessage, reasons) << id;
        results.insert(alone);
    }
    EXPECT_TRUE(results.count(Events::kQualityError));
}

TEST_F(ScheduleBatchTest, ASubjectOutsideTheBatchIsReadOnItsOwn)
{
    const QList<qint64> bunks = Ids(QStringLiteral("SELECT BunkID FROM bunk ORDER BY BunkID"));
    ASSERT_GE(bunks.size(), 2);
    Events::ScheduleBatch batch;
    ASSERT_TRUE(batch.Load(Events::ScheduleBatch::Subject::Bunk, {bunks[0]}, 0, 6));
    EXPECT_FALSE(batch.Holds(bunks[1]));
    const qint64 alone = Events::BunkScheduleQuality(bunks[1], 0, 6);
    const QString reasons = Events::CheckMessage;
    EXPECT_EQ(Events::BunkScheduleQuality(bunks[1], batch), alone);
    EXPECT_EQ(Events::CheckMessage, reasons);
    // A bunk that is gone is an error without reasons, in a batch as alone.
    Events::ScheduleBatch gone;
    ASSERT_TRUE(gone.Load(Events::ScheduleBatch::Subject::Bunk, {999999}, 0, 6));
    Events::CheckMessage = QStringLiteral("left over");
    EXPECT_EQ(Events::BunkScheduleQuality(999999, gone), Events::kQualityError);
    EXPECT_TRUE(Events::CheckMessage.isEmpty());
}

}  // namespace
