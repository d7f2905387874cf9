// A person's names with a character the person table cannot hold (its texts
// are latin1, shared with other clients): the save is refused with a message
// naming the field, told after the transaction, and nothing of it is kept.

#include "data/GuardedUpdate.h"
#include "model/people_fixture.h"

namespace {

using namespace PeopleFixture;

class PersonNames : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Data::CurrentUserID = 5;
        person_ = Make(ItemType::Staff, {{"Firstname", "Lukas"}, {"Lastname", "Nowak"}, {"Nickname", "Luk"},
                                         {"Pname", "L.Nowak"}, {"StaffType", 14}});
    }

    // The person's row saved as an editor saves it: the journal row, then the
    // changed names over the Seq it read, in one transaction.
    bool Save(const QString& first, const QString& nick)
    {
        Data::Transaction transaction;
        Data::RowSet rows = Select("SELECT * FROM staff WHERE StaffID=?", {person_});
        const qint64 seq = rows.Column("Seq").IntegerValue();
        WriteLog(1, ItemType::Staff, "U", person_, "Updated Staff " + first + "; Nickname: " + nick + "; ");
        rows.Edit();
        rows.SetColumn("Firstname", first);
        rows.SetColumn("Nickname", nick);
        if (Data::SaveRecordIfUnchanged(rows, seq) != Data::GuardedWrite::Written) return false;
        return transaction.Commit();
    }

    std::map<QString, QStringList> Tables() const
    {
        return {{"staff", TableImages("staff", "StaffID")}, {"log", TableImages("log", "LogID")}};
    }

    qint64 person_ = 0;
};

TEST_F(PersonNames, ANameOutsideTheTablesCharactersIsRefusedAndNothingIsWritten)
{
    const auto before = Tables();
    {
        ScopedPrompter prompter;
        prompter->Expect("The field Firstname holds a character the database cannot store.", 1, kIconCaution);
        EXPECT_FALSE(Save(QStringLiteral("\u0141ukasz"), "Luk"));
    }
    EXPECT_EQ(Tables(), before) << "neither the name (never as \"?ukasz\") nor the journal row";

    // Letters the table holds are stored as typed.
    ASSERT_TRUE(Save(QStringLiteral("L\u00fckas"), QStringLiteral("L\u00fck")));
    EXPECT_EQ(Select("SELECT Firstname FROM staff WHERE StaffID=?", {person_}).Column(0).StringValue(),
              QStringLiteral("L\u00fckas"));
    EXPECT_EQ(LogRows().size(), 1u);
}

}  // namespace
