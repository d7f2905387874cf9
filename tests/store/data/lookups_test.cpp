// Record lookups on the test database.

#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Lookups.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <QLocale>

namespace {

// A new row of the item type with some columns set; returns its key (the key
// column's new value when the columns set it).
qint64 AddRow(qint64 itemType, const std::vector<std::pair<QString, QVariant>>& values)
{
    return TestDB::InsertRecord(itemType, values);
}

class Lookups : public DatabaseTest {
protected:
    // The default locale is shared by the whole process, so one set by a test would change the
    // date texts of tests run after it.
    void TearDown() override
    {
        QLocale::setDefault(saved_);
        DatabaseTest::TearDown();
    }

private:
    // A default-constructed QLocale copies the default in force at that moment. The fixture is
    // built before the test body runs, so this is the locale from before any change.
    QLocale saved_;
};

TEST_F(Lookups, NamesAndIDs)
{
    const qint64 user = AddRow(ItemType::User, {{"Fullname", "Jane Doe"}});
    const qint64 unit = AddRow(ItemType::Unit, {{"Name", "Seniors"}});
    const qint64 session = AddRow(ItemType::Session, {{"Name", "First Session"}});
    const qint64 act = AddRow(ItemType::Act, {{"Name", "Archery"}, {"Abbrev", "ARC"}});
    const qint64 actLoc = AddRow(ItemType::ActLoc, {{"Name", "Range"}, {"ActID", act}});

    EXPECT_EQ(UserFullName(user), "Jane Doe");
    EXPECT_EQ(UnitName(unit), "Seniors");
    EXPECT_EQ(SessionName(session), "First Session");
    EXPECT_EQ(ActIDOfActLoc(actLoc), act);
    EXPECT_EQ(ActIDByAbbrev(QStringLiteral("ARC")), act);

    // Keys without a row (deleted meanwhile by another workstation) give the failure values.
    EXPECT_EQ(UserFullName(user + 1000), "(Unknown)");
    EXPECT_EQ(UnitName(unit + 1000), "");
    EXPECT_EQ(ActIDOfActLoc(actLoc + 1000), 0);
    // The quote would end a string literal if the text were pasted into the SQL. Getting 0 here,
    // and the act again on the next line, shows it was compared as a plain abbreviation.
    EXPECT_EQ(ActIDByAbbrev(QStringLiteral("'; DROP TABLE act; --")), 0);
    EXPECT_EQ(ActIDByAbbrev(QStringLiteral("ARC")), act);
}

TEST_F(Lookups, UnitAndSessionZeroSendNoQuery)
{
    const quint64 before = Data::DB->RoundTrips();
    EXPECT_EQ(UnitName(0), "");
    EXPECT_EQ(SessionName(0), "");
    EXPECT_EQ(PeriodIDList(5, 5), "5");  // no period 5 exists, and none is looked for
    EXPECT_EQ(Data::DB->RoundTrips(), before);
}

TEST_F(Lookups, AFailedQueryIsReportedOnceAndGivesTheFailureValue)
{
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE user TO user_away"));
    {
        // One message is expected: a second would fail as unexpected, a missing one when this
        // scope closes.
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error"));
        // EXPECT lets the test go on after a mismatch, so the table still gets its name back
        // below.
        EXPECT_EQ(UserFullName(1), "(Unknown)");
    }
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE user_away TO user"));
}

TEST_F(Lookups, UpdatedByText)
{
    // The date text follows the default locale, so it is fixed here: 14:05 on 3 July 2025 becomes
    // 7/3/2025 2:05 PM.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const qint64 user = AddRow(ItemType::User, {{"Fullname", "Jane Doe"}});
    EXPECT_EQ(UpdatedByText(user, QDateTime(QDate(2025, 7, 3), QTime(14, 5))), "Jane Doe\n7/3/2025 2:05 PM");
}

TEST_F(Lookups, PeriodIDListFollowsDisplayOrder)
{
    EXPECT_EQ(PeriodIDList(3, 4), "") << "no periods at all";

    // Display order 3, 9, 4.
    AddRow(ItemType::Period, {{"PeriodID", 3}, {"DisplayOrder", 1}});
    AddRow(ItemType::Period, {{"PeriodID", 4}, {"DisplayOrder", 3}});
    AddRow(ItemType::Period, {{"PeriodID", 9}, {"DisplayOrder", 2}});
    // Ranges run by display order, not by key: 3 to 4 takes in 9, while 4 to 9 is empty because 4
    // comes last. An end without a row, such as 99, also gives an empty list.
    const struct {
        qint64 first, last;
        const char* list;
    } cases[] = {
        {3, 4, "3,9,4"}, {4, 3, ""}, {9, 4, "9,4"}, {3, 9, "3,9"}, {4, 9, ""}, {3, 99, ""}, {99, 4, ""}, {9, 9, "9"},
    };
    for (const auto& c : cases) EXPECT_EQ(PeriodIDList(c.first, c.last), QLatin1String(c.list)) << c.first << "-" << c.last;
}

}  // namespace
