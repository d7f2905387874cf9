// The department activity summary: which activities of the chosen
// departments are offered under which sign-up types or to which units' bunks,
// on text and CSV, an empty result and a failed query.

#include "reports/reports_fixture.h"

#include "support/ScriptedPrompter.h"

#include "reports/signup/DeptActivitySummary.h"

#include <optional>

namespace {

using namespace EventsFixture;

class DeptActivitySummaryTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        Data::BunkWordPlural = QStringLiteral("Cabins");
        arts = Dept(QStringLiteral("Arts"));
        sportsLower = Dept(QStringLiteral("sports"));
        music = Dept(QStringLiteral("Music"));
        const qint64 lake = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Lake")}});
        const qint64 hill = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Hill")}});
        for (qint64 bunk : camp.Bunks)
            EXPECT_TRUE(TestDB::SetColumns(ItemType::Bunk, bunk, {{QStringLiteral("UnitID"), lake}}));
        const qint64 hillBunk = Bunk(QStringLiteral("Cabin 3"), 3, {{QStringLiteral("UnitID"), hill}});

        const qint64 choice = EType(QStringLiteral("Choice"), {{QStringLiteral("CamperSignup"), 1},
                                                              {QStringLiteral("Description"), QStringLiteral("Choice Signup")}});
        const qint64 open = EType(QStringLiteral("Open"), {{QStringLiteral("CamperSignup"), 1},
                                                          {QStringLiteral("Description"), QStringLiteral("Open Signup")}});
        const qint64 p = camp.Periods[0];
        // Archery (Sports): two types, and an untyped event of three bunks in two units.
        Event(camp.ActLoc, choice, 2, p);
        Event(camp.ActLoc, choice, 3, p);
        Event(camp.ActLoc, open, 3, p);
        const qint64 untyped = Event(camp.ActLoc, 0, 2, p);
        for (qint64 bunk : {camp.Bunks[0], camp.Bunks[1], hillBunk}) BunkTicket(untyped, bunk);
        // Left out: a type that is no sign-up, a secret sign-up, an untyped
        // event without bunks, a day outside the range.
        Event(camp.ActLoc, camp.EType, 2, p);
        Event(camp.ActLoc, EType(QStringLiteral("Quiet"), {{QStringLiteral("CamperSignup"), 1}}), 2, p,
              {{QStringLiteral("SecretSignup"), 1}});
        Event(camp.ActLoc, 0, 2, p);
        Event(ActLoc(Act(QStringLiteral("Kayak"), camp.Dept), QStringLiteral("Bay")), choice, 9, p);
        // Canoe (Sports), Badminton ("sports", the same name in other case),
        // Pottery (Arts), Piano (Music, not chosen).
        Event(ActLoc(Act(QStringLiteral("Canoe"), camp.Dept), QStringLiteral("Lake")), choice, 1, p);
        Event(ActLoc(Act(QStringLiteral("Badminton"), sportsLower), QStringLiteral("Gym")), choice, 2, p);
        Event(ActLoc(Act(QStringLiteral("Pottery"), arts), QStringLiteral("Studio")), open, 2, p);
        Event(ActLoc(Act(QStringLiteral("Piano"), music), QStringLiteral("Hall")), open, 2, p);
    }
    QVariantMap Options(const QString& depts) const
    {
        return {{QStringLiteral("DeptList"), depts}, {orvo::kDayBeginKey, 1}, {orvo::kDayEndKey, 3}};
    }
    QString Chosen() const
    {
        return QStringLiteral("%1,%2,%3").arg(camp.Dept).arg(sportsLower).arg(arts);
    }

    qint64 arts = 0, sportsLower = 0, music = 0;
};

TEST_F(DeptActivitySummaryTest, ActivitiesByDepartmentWithTheirTypesAndUnits)
{
    const QString text = Text(Reports::PrintDeptActivitySummary, Options(Chosen()));
    const QString rows =
        QStringLiteral("Arts                    Pottery                 Open Signup") + End() +
        QStringLiteral("Sports                  Archery                 Cabins in Unit Hill") + End() +
        QStringLiteral("                                                Cabins in Unit Lake") + End() +
        QStringLiteral("                                                Choice Signup") + End() +
        QStringLiteral("                                                Open Signup") + End() +
        QStringLiteral("                        Badminton               Choice Signup") + End() +
        QStringLiteral("                        Canoe                   Choice Signup") + End() + End() +
        orvo::ReportFooter;
    EXPECT_TRUE(text.contains(QStringLiteral("Camp Test") + End()));
    EXPECT_TRUE(text.endsWith(QStringLiteral("7/1/2024 - 7/3/2024") + End() + End() + rows)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Piano")));
}

// The engine draws no rules on a CSV file, and its tabs write nothing: each
// row holds the texts it prints, a department or activity shown above it as
// an empty field.
TEST_F(DeptActivitySummaryTest, OnCSVEachRowHoldsTheTextsItPrints)
{
    orvo::ReportParams params;
    params.SetCallback(Reports::PrintDeptActivitySummary);
    const QVariantMap options = Options(Chosen());
    for (auto it = options.begin(); it != options.end(); ++it) params.Insert(it.key(), it.value());
    const QString csv = RunToFile(*output, params, orvo::kCSVFile);
    EXPECT_TRUE(csv.contains(End() + QStringLiteral("Arts,Pottery,\"Open Signup\"") + End() +
                             QStringLiteral("Sports,Archery,\"Cabins in Unit Hill\"") + End() +
                             QStringLiteral(",,\"Cabins in Unit Lake\"") + End() + QStringLiteral(",,\"Choice Signup\"") +
                             End() + QStringLiteral(",,\"Open Signup\"") + End() +
                             QStringLiteral(",Badminton,\"Choice Signup\"") + End()))
        << csv.toStdString();
}

TEST_F(DeptActivitySummaryTest, NothingOfferedPrintsTheFooterAloneAndAFailedQueryNothing)
{
    const QString none = Text(Reports::PrintDeptActivitySummary, Options(QString::number(music + 100)));
    EXPECT_EQ(none.toStdString(), (End() + orvo::ReportFooter).toStdString()) << "no heading";

    std::optional<bool> result;
    const auto recorded = [&](orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues) {
        result = Reports::PrintDeptActivitySummary(g, params, issues);
        return *result;
    };
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE btkt TO btkt_away"));
    QString text;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        text = Text(recorded, Options(Chosen()));
    }
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE btkt_away TO btkt"));
    EXPECT_EQ(result, std::optional<bool>(false));
    EXPECT_EQ(text, QString());
}

}  // namespace
