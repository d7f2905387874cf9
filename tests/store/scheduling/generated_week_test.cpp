// The scheduling phases on a small generated camp with a sign-up week: the
// week starts with requests and nobody placed, and each phase gives exactly
// what the step-by-step version gives.

#include "CampGenerator.h"
#include "phase_reference.h"
#include "support/DatabaseFixture.h"

#include "data/Data.h"
#include "model/events_fixture.h"
#include "schema/Connect.h"

#include <gtest/gtest.h>

namespace {

using PeopleFixture::Count;

class GeneratedWeek : public DatabaseTest {};

TEST_F(GeneratedWeek, PhasesMatchTheStepByStepVersion)
{
    CampGen::CampSpec spec;
    spec.Seed = 5;
    spec.Scale = 0.12;
    spec.Weeks = 2;
    spec.OpenDate = QDate(2025, 7, 2);
    spec.SignupWeek = 1;
    const CampGen::CampResult camp = CampGen::GenerateCamp(spec);
    ASSERT_TRUE(camp.Ok) << camp.Error.toStdString();
    ASSERT_TRUE(Data::ConnectDatabase());
    EventsFixture::LogIn(1);
    Data::DayBegin = 7;
    Data::DayEnd = 13;
    constexpr qint64 kElective = 2;

    const QString week = QStringLiteral(" FROM ctkt INNER JOIN event ON ctkt.EventID=event.EventID WHERE "
                                        "event.DayOfCamp BETWEEN 7 AND 13 AND event.ETypeID=2");
    EXPECT_EQ(Count(QStringLiteral("SELECT Count(*)") + week), 0) << "nobody placed in the sign-up week";
    EXPECT_GT(Count(QStringLiteral("SELECT Count(*) FROM request INNER JOIN event ON request.EventID=event.EventID "
                                   "WHERE event.DayOfCamp BETWEEN 7 AND 13")),
              0);
    EXPECT_EQ(Count(QStringLiteral("SELECT Count(*) FROM etype WHERE ETypeID=2 AND ParentETypeID=2 AND CamperSignup=1")), 1);

    qint64 placed = 0;
    for (Scheduling::CamperPhase phase : {Scheduling::CamperPhase::FirstChoices, Scheduling::CamperPhase::ByChoice,
                                          Scheduling::CamperPhase::FillHoles})
        placed += PhaseReference::CompareRun({phase, kElective, true}, "generated week").Placed;
    EXPECT_GT(placed, 0);
    EXPECT_GT(Count(QStringLiteral("SELECT Count(*)") + week + QStringLiteral(" AND ctkt.AutoSched=60")), 0);
    // Whole groups or nothing: no camper at two places at once.
    EXPECT_EQ(Count(QStringLiteral("SELECT Count(*) FROM multiplyscheduledcampers")), 0);
}

}  // namespace
