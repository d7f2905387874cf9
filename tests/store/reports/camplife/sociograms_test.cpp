// The sociogram sheets: the grid's geometry for the sizes that matter, and the
// sheets of a small camp (who is on them, a bunk with nobody, a bunk with too
// many people).

#include "reports/reports_fixture.h"

#include "support/ScriptedPrompter.h"

#include "camplife/Sociograms.h"
#include "data/MessageBox.h"

#include <QStringList>

#include <tuple>

namespace {

using namespace EventsFixture;

TEST(SociogramLayout, GridFitsTheLandscapePage)
{
    // A landscape letter page within half-inch margins at 72 units per inch.
    constexpr qint64 kWidth = 720, kHeight = 540, kText = 12, kLine = 12, kBand = 60, kWidest = 95;
    const struct {
        qint64 People;
        bool Drawn, TooMany;
        qint64 Cell, Row;
    } cases[] = {
        {0, false, false, 0, 0},   // nobody: skipped, no division
        {1, true, false, 620, 30}, // one column as wide as the page allows
        {10, true, false, 62, 30}, // the usual row height still fits
        {20, true, false, 31, 22}, // rows shrink so that all twenty fit
        {21, false, true, 0, 0},   // too many: a message instead
    };
    for (const auto& c : cases) {
        const CampLife::SociogramGrid grid =
            CampLife::SociogramLayout(c.People, kWidth, kHeight, kWidest, kText, kLine, kBand);
        EXPECT_EQ(grid.Drawn, c.Drawn) << c.People;
        EXPECT_EQ(grid.TooMany, c.TooMany) << c.People;
        EXPECT_EQ(grid.Cell, c.Cell) << c.People;
        EXPECT_EQ(grid.Row, c.Row) << c.People;
        if (!grid.Drawn) continue;
        EXPECT_EQ(grid.NameWidth, kWidest + 5);
        EXPECT_EQ(grid.GridTop, kBand + 27);  // two and a quarter lines of headings
        EXPECT_LE(grid.RowTop(c.People) + grid.Row, kHeight) << c.People;
        EXPECT_LE(grid.ColumnLeft(c.People) + grid.Cell, kWidth) << c.People;
    }
    // Without a page height to keep to, rows keep their height.
    EXPECT_EQ(CampLife::SociogramLayout(20, kWidth, 0, kWidest, kText, kLine, kBand).Row, 30);
}

class SociogramSheetsTest : public ReportsTest {
protected:
    QString Sheets(const QString& bunks, bool counselors)
    {
        return Text(CampLife::PrintSociograms, {{QStringLiteral("BunkList"), bunks},
                                                {QStringLiteral("Counselors"), counselors},
                                                {QStringLiteral("DayBegin"), 3},
                                                {QStringLiteral("DayEnd"), 5}});
    }
};

TEST_F(SociogramSheetsTest, ListsTheBunksPeopleOfTheRangeAndSkipsEmptyOrCrowdedBunks)
{
    const qint64 cabin1 = camp.Bunks[0], cabin2 = camp.Bunks[1];
    const qint64 empty = Bunk(QStringLiteral("Cabin 3"), 3);
    Camper(QStringLiteral("Amy"), QStringLiteral("Avery"), cabin1);
    Person(QStringLiteral("Cora"), QStringLiteral("Cole"), 1, {{QStringLiteral("BunkID"), cabin1},
                                                               {QStringLiteral("EndDate"), SQLDate(DateOfDay(1))}});
    Camper(QStringLiteral("Gone"), QStringLiteral("Early"), cabin1, {{QStringLiteral("EndDate"), SQLDate(DateOfDay(2))}});
    Camper(QStringLiteral("Ida"), QStringLiteral("Inactive"), cabin1, {{QStringLiteral("Active"), 0}});
    for (int i = 0; i < 21; ++i) Camper(QStringLiteral("C%1").arg(i), QStringLiteral("Crowd"), cabin2);
    const QString list = QStringLiteral("%1,%2,%3").arg(empty).arg(cabin2).arg(cabin1);

    for (const bool counselors : {false, true}) {
        ScopedPrompter prompter;
        (*prompter).Expect(QStringLiteral("Too many campers in Cabin Cabin 2 ") + Data::DayRangeText(3, 5) +
                               QStringLiteral(" to print Sociogram"),
                           1, kIconStop);
        const QString text = Sheets(list, counselors);
        EXPECT_EQ(text.count(QStringLiteral("Sociogram for ")), 1) << counselors;  // Cabin 1 only
        EXPECT_TRUE(text.contains(QStringLiteral("Sociogram for Cabin Cabin 1"))) << counselors;
        EXPECT_TRUE(text.contains(QStringLiteral("Avery Amy"))) << counselors;
        // The counselor is on the sheet when asked for, whatever her dates.
        EXPECT_EQ(text.contains(QStringLiteral("Cole Cora")), counselors);
        EXPECT_FALSE(text.contains(QStringLiteral("Early"))) << counselors;
        EXPECT_FALSE(text.contains(QStringLiteral("Inactive"))) << counselors;
        EXPECT_FALSE(text.contains(QStringLiteral("Crowd"))) << counselors;
        EXPECT_TRUE(text.contains(orvo::ReportFooter)) << counselors;
    }
}

// The people of every bunk are read at once: each sheet of a list is the one
// its bunk prints alone (its people in the same order, two of one name
// among them), repeats again, in as many reads as one bunk takes.
TEST_F(SociogramSheetsTest, AListPrintsEachBunksSheetAsAloneInTheSameReads)
{
    const qint64 cabin1 = camp.Bunks[0], cabin2 = camp.Bunks[1];
    for (const auto& [first, last, bunk] :
         {std::tuple{"Amy", "Avery", cabin1}, std::tuple{"Bea", "Avery", cabin1}, std::tuple{"Amy", "Avery", cabin1},
          std::tuple{"Cal", "Birch", cabin2}, std::tuple{"Al", "Zane", cabin2}})
        Camper(QLatin1String(first), QLatin1String(last), bunk);
    Person(QStringLiteral("Cora"), QStringLiteral("Cole"), 1, {{QStringLiteral("BunkID"), cabin2}});
    const auto withoutStamps = [](const QString& text) {
        QStringList lines = text.split(QLatin1Char('\n'));
        lines.removeIf([](const QString& line) { return line.contains(QStringLiteral("Printed ")); });
        return lines.join(QLatin1Char('\n'));
    };
    for (const bool counselors : {false, true}) {
        SCOPED_TRACE(counselors);
        const QList<qint64> bunks{cabin2, 999999, cabin1, cabin2};
        QStringList list;
        QString alone;
        for (const qint64 bunk : bunks) {
            list << QString::number(bunk);
            alone += withoutStamps(Sheets(QString::number(bunk), counselors));
        }
        // Each counted once its statements are prepared.
        const QString all = Sheets(list.join(QLatin1Char(',')), counselors);
        quint64 before = Data::DB->RoundTrips();
        Sheets(list.join(QLatin1Char(',')), counselors);
        const quint64 many = Data::DB->RoundTrips() - before;
        before = Data::DB->RoundTrips();
        Sheets(QString::number(cabin1), counselors);
        EXPECT_EQ(many, Data::DB->RoundTrips() - before);
        EXPECT_EQ(withoutStamps(all).toStdString(), alone.toStdString());
        EXPECT_EQ(all.count(QStringLiteral("Avery Amy")), 2);
    }
}

}  // namespace
