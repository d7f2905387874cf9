// Every write that changes a row of a record table moves its Seq on: the
// tables the rule covers, SaveRecord, and the fixture's check that refuses a
// writer that forgets it.

#include "data/Batch.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "data/SeqRule.h"
#include "support/DatabaseFixture.h"

namespace {

using Data::RowSet;

class SeqRuleTest : public DatabaseTest {
protected:
    static qint64 NewPerson()
    {
        return Batch::InsertRow(ItemType::Staff,
                                {{QStringLiteral("Firstname"), QStringLiteral("Ann")},
                                 {QStringLiteral("Lastname"), QStringLiteral("Lee")}});
    }

    static qint64 SeqOf(const QString& table, const QString& key, qint64 id)
    {
        RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT Seq FROM ") + table + QStringLiteral(" WHERE ") + key +
                                              QStringLiteral("=?"),
                                    {Data::Id(id)}));
        return rows.AfterLastRow() ? -1 : rows.Column(QStringLiteral("Seq")).IntegerValue();
    }

    // Runs one statement as another user would, outside the program's
    // helpers; the server's refusal, empty when it ran.
    static QString RunElsewhere(const QString& sql, const QVariantList& params)
    {
        auto other = TestDB::OpenSecondConnection();
        try {
            other->Execute(sql, params);
        } catch (const Data::DatabaseError& error) {
            return error.Message();
        }
        return QString();
    }
};

TEST(SeqRule, RecordTablesCarrySeqTheOthersDoNot)
{
    for (const char* table : {"event", "staff", "bunk", "btkt", "ctkt", "stkt", "actloc", "etypeset", "user", "Event"})
        EXPECT_TRUE(Data::TableCarriesSeq(QLatin1String(table))) << table;
    for (const char* table : {"db", "log", "evq", "none", "autosched", "login", "actactloc", ""})
        EXPECT_FALSE(Data::TableCarriesSeq(QLatin1String(table))) << table;
    // A cache column named as exempt belongs to a table with Seq.
    for (const Data::SeqExemptColumn& column : Data::SeqExemptColumns())
        EXPECT_TRUE(Data::TableCarriesSeq(column.Table)) << column.Table.toStdString();
}

// The check the fixture installs: an update that changes a column of a row
// with Seq and leaves Seq as it was is refused, naming the table; one that
// moves Seq, or touches only the save stamps, goes through.
TEST_F(SeqRuleTest, TheFixtureRefusesAnUpdateThatLeavesSeqAlone)
{
    const qint64 person = NewPerson();
    ASSERT_GT(person, 0);
    const QString refusal = QStringLiteral("Seq not moved on update of staff");
    struct Case {
        const char* set;
        bool refused;
    } cases[] = {
        {"Firstname='Bea'", true},
        {"Firstname='BEA'", true},  // a change of letter case is a change
        {"BunkID=3, UnitID=2", true},
        {"Firstname='Cy', Seq=Seq+1", false},
        {"Seq=Seq+1", false},
        {"UpdateBy=7, UpdateDate=NOW()", false},  // the stamps alone
        {"Firstname=Firstname", false},           // nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        const qint64 before = SeqOf(QStringLiteral("staff"), QStringLiteral("StaffID"), person);
        const QString error = RunElsewhere(
            QStringLiteral("UPDATE staff SET %1 WHERE StaffID=?").arg(QLatin1String(c.set)), {Data::Id(person)});
        if (c.refused) {
            EXPECT_TRUE(error.contains(refusal)) << error.toStdString();
            EXPECT_EQ(SeqOf(QStringLiteral("staff"), QStringLiteral("StaffID"), person), before);
        } else {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        }
    }
    RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT Firstname, BunkID FROM staff WHERE StaffID=?"),
                                {Data::Id(person)}));
    EXPECT_EQ(rows.Column(QStringLiteral("Firstname")).StringValue(), QStringLiteral("Cy"));
    EXPECT_EQ(rows.Column(QStringLiteral("BunkID")).IntegerValue(), 0);

    // Every table with Seq is watched, not only the people.
    const qint64 event = Batch::InsertRow(ItemType::Event, {{QStringLiteral("Week"), Data::Id(1)}});
    EXPECT_TRUE(RunElsewhere(QStringLiteral("UPDATE event SET GroupID=4 WHERE EventID=?"), {Data::Id(event)})
                    .contains(QStringLiteral("Seq not moved on update of event")));
    // The test helper moves Seq as a user's change does.
    const qint64 seq = SeqOf(QStringLiteral("event"), QStringLiteral("EventID"), event);
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Event, event, {{QStringLiteral("GroupID"), Data::Id(4)}}));
    EXPECT_EQ(SeqOf(QStringLiteral("event"), QStringLiteral("EventID"), event), seq + 1);
}

TEST_F(SeqRuleTest, SaveRecordMovesSeqOfARecordTableAndTheRowSetFollows)
{
    const qint64 person = NewPerson();
    ASSERT_GT(person, 0);
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Staff, person, {{QStringLiteral("Seq"), Data::Id(41)}}));

    RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT * FROM staff WHERE StaffID=?"), {Data::Id(person)}));
    rows.Edit();
    rows.SetColumn(QStringLiteral("Firstname"), QStringLiteral("Bo"));
    ASSERT_TRUE(Data::SaveRecord(rows));
    EXPECT_EQ(SeqOf(QStringLiteral("staff"), QStringLiteral("StaffID"), person), 42);
    EXPECT_EQ(rows.Column(QStringLiteral("Seq")).IntegerValue(), 42);
    EXPECT_EQ(rows.Column(QStringLiteral("Firstname")).StringValue(), QStringLiteral("Bo"));

    // A row set without the Seq column still moves it.
    RowSet narrow;
    ASSERT_TRUE(Data::SQLSelect(narrow, QStringLiteral("SELECT StaffID, Lastname FROM staff WHERE StaffID=?"),
                                {Data::Id(person)}));
    narrow.Edit();
    narrow.SetColumn(QStringLiteral("Lastname"), QStringLiteral("Ng"));
    ASSERT_TRUE(Data::SaveRecord(narrow));
    EXPECT_EQ(SeqOf(QStringLiteral("staff"), QStringLiteral("StaffID"), person), 43);

    // Nothing edited: nothing written, Seq stays.
    rows.Edit();
    ASSERT_TRUE(Data::SaveRecord(rows));
    EXPECT_EQ(SeqOf(QStringLiteral("staff"), QStringLiteral("StaffID"), person), 43);

    // A table without Seq (the parameters) is saved as before.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES ('SeqRule', 'a')")));
    RowSet param;
    ASSERT_TRUE(Data::SQLSelect(param, QStringLiteral("SELECT * FROM db WHERE ParamName='SeqRule'")));
    param.Edit();
    param.SetColumn(QStringLiteral("ParamValue"), QStringLiteral("b"));
    EXPECT_TRUE(Data::SaveRecord(param));
    EXPECT_EQ(Data::SQLSelectValue(QStringLiteral("ParamValue"),
                                   QStringLiteral("SELECT ParamValue FROM db WHERE ParamName='SeqRule'"))
                  .toString(),
              QStringLiteral("b"));
}

}  // namespace
