// The missing people printout on a small camp: one unit, a bunk without a
// unit and a person without a bunk; open and resolved reports, a custom event,
// a deleted reporter and resolver, and reports outside the day and periods.

#include "reports/reports_fixture.h"

#include "camplife/OfficePrintouts.h"

#include <QStringList>

namespace {

using namespace EventsFixture;

class MissingPeoplePrintoutTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        const qint64 unit = TestDB::InsertRecord(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("North")},
                                                                  {QStringLiteral("DisplayOrder"), 1}});
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Bunk, camp.Bunks[0], {{QStringLiteral("UnitID"), unit}}));
        ann = TestDB::InsertRecord(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("ann")},
                                                    {QStringLiteral("Fullname"), QStringLiteral("Ann Office")}});
        bob = TestDB::InsertRecord(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("bob")},
                                                    {QStringLiteral("Fullname"), QStringLiteral("Bob Other")}});
        range = Event(camp.ActLoc, camp.EType, kDay, camp.Periods[0]);
        canoe = Event(camp.ActLoc, camp.EType, kDay, camp.Periods[1], {{QStringLiteral("Custom"), QStringLiteral("Canoe Trip")}});
        const qint64 late = Event(camp.ActLoc, camp.EType, kDay, camp.Periods[2]);
        const qint64 nextDay = Event(camp.ActLoc, camp.EType, kDay + 1, camp.Periods[0]);

        const qint64 amy = Camper(QStringLiteral("Amy"), QStringLiteral("Avery"), camp.Bunks[0],
                                  {{QStringLiteral("UseNickname"), 1}, {QStringLiteral("Nickname"), QStringLiteral("Ames")}});
        Report(amy, range, 0, ann, {{QStringLiteral("ReportNotes"), QStringLiteral("not at lineup")},
                                    {QStringLiteral("Resolved"), 1},
                                    {QStringLiteral("ResolvedByUserID"), bob},
                                    {QStringLiteral("ResolvedDate"), Resolved()},
                                    {QStringLiteral("ResolvedNotes"), QStringLiteral("was at the nurse")}});
        // No bunk; a nickname that is not used.
        const qint64 ben = Camper(QStringLiteral("Ben"), QStringLiteral("Brook"), 0,
                                  {{QStringLiteral("Nickname"), QStringLiteral("Benny")}});
        // Reported by a user since deleted; open, so its resolve notes are not shown.
        Report(ben, canoe, 1, 9999, {{QStringLiteral("ResolvedNotes"), QStringLiteral("never shown")}});
        // A bunk without a unit; resolved by a user since deleted.
        const qint64 cara = Camper(QStringLiteral("Cara"), QStringLiteral("Cole"), camp.Bunks[1]);
        Report(cara, range, 0, ann, {{QStringLiteral("Resolved"), 1},
                                     {QStringLiteral("ResolvedByUserID"), 9998},
                                     {QStringLiteral("ResolvedDate"), Resolved()}});
        // Outside the periods and the day asked for.
        Report(Camper(QStringLiteral("Dan"), QStringLiteral("Diaz"), camp.Bunks[0]), late, 0, ann);
        Report(Camper(QStringLiteral("Eve"), QStringLiteral("Earl"), camp.Bunks[0]), nextDay, 0, ann);
    }

    static constexpr qint64 kDay = 2;
    static QDateTime Reported() { return QDateTime(DateOfDay(kDay), QTime(9, 30)); }
    static QDateTime Resolved() { return QDateTime(DateOfDay(kDay), QTime(10, 15)); }
    static QString Stamp(const QDateTime& when) { return DateText(when) + QLatin1Char(' ') + TimeText(when); }

    void Report(qint64 staffId, qint64 eventId, qint64 extra, qint64 byUser, const Data::ColumnValues& more = {})
    {
        Data::ColumnValues values{{QStringLiteral("StaffID"), staffId},
                                  {QStringLiteral("EventID"), eventId},
                                  {QStringLiteral("Extra"), extra},
                                  {QStringLiteral("ReportDate"), Reported()},
                                  {QStringLiteral("ReportByUserID"), byUser}};
        values.insert(values.end(), more.begin(), more.end());
        EXPECT_GT(TestDB::InsertRecord(ItemType::MissingPerson, values), 0);
    }

    // The printout's lines, blanks collapsed, empty lines left out.
    QStringList Lines(qint64 day, const QString& periods)
    {
        const QString text = Text(CampLife::PrintMissingPeople,
                                  {{QStringLiteral("DayOfCamp"), day}, {QStringLiteral("PeriodList"), periods}});
        QStringList lines;
        for (const QString& line : text.split(End()))
            if (!line.simplified().isEmpty()) lines << line.simplified();
        return lines;
    }

    qint64 ann = 0, bob = 0, range = 0, canoe = 0;
};

TEST_F(MissingPeoplePrintoutTest, ListsTheDaysReportsInTheChosenPeriodsByUnit)
{
    const QString periods = QString::number(camp.Periods[0]) + QLatin1Char(',') + QString::number(camp.Periods[1]);
    const QStringList lines = Lines(kDay, periods);
    const QString day = Data::DayLabel(kDay);
    const QString page(80, QLatin1Char('-'));  // a text file marks every new page
    const QStringList expected{
        // People without a unit come first, under the plain title.
        page, QStringLiteral("Camp Test"), QStringLiteral("Missing People"), day,
        // On 80 columns "Missing" ends at the event's tab stop: the events' column moves right by one,
        // and the event stays on the person's line.
        QStringLiteral("Cara Cole (Cabin 2) Missing Archery Range Period 1"),
        QStringLiteral("Reported: Ann Office ") + Stamp(Reported()),
        QStringLiteral("Resolved: ") + Stamp(Resolved()),
        QStringLiteral("Ben Brook Extra Canoe Trip Period 2"),
        QStringLiteral("Reported: (Unknown) ") + Stamp(Reported()),
        // A new unit starts a new page.
        page, QStringLiteral("Camp Test"), QStringLiteral("Missing People - Unit North"), day,
        QStringLiteral("Amy Avery (Ames) (Cabin 1) Missing Archery Range Period 1"),
        QStringLiteral("Reported: Ann Office ") + Stamp(Reported()),
        QStringLiteral("not at lineup"),
        QStringLiteral("Resolved: Bob Other ") + Stamp(Resolved()),
        QStringLiteral("was at the nurse"),
        orvo::ReportFooter};
    EXPECT_EQ(lines.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

TEST_F(MissingPeoplePrintoutTest, NoReportsOrNoUsablePeriodsPrintOnlyTheFooter)
{
    const struct {
        qint64 Day;
        QString Periods;
    } cases[] = {
        {kDay + 5, QString::number(camp.Periods[0])},  // a day without reports
        {kDay, QString()},                             // no periods
        {kDay, QStringLiteral("x,-3,0")},              // nothing that is an id
        {kDay, QStringLiteral("1 OR 1=1")},            // never spliced
    };
    for (const auto& c : cases) {
        const QStringList lines = Lines(c.Day, c.Periods);
        EXPECT_EQ(lines, QStringList{orvo::ReportFooter}) << c.Periods.toStdString();
    }
}

}  // namespace
