// Whether staff information is kept from the user: the parameter's leading
// number, and the staff right that lifts it.

#include "data/DBParams.h"
#include "data/Data.h"
#include "data/SQL.h"
#include "people/PersonEditorModel.h"
#include "support/DatabaseFixture.h"

namespace {

class StaffConfidentialTest : public DatabaseTest {
protected:
    // Runs even when an ASSERT has ended the test early. StaffPriv is a global of the whole test
    // program, so without this a test stopped in the middle of a round would leave the right off
    // for the tests after it.
    void TearDown() override
    {
        Data::StaffPriv = true;
        DatabaseTest::TearDown();
    }
};

TEST_F(StaffConfidentialTest, TheParameterIsReadByItsLeadingNumber)
{
    struct Case {
        QString Param;  // null: no row in table db
        bool Confidential;
    };
    // Any leading number other than zero makes the parameter count: "2x" reads as 2 and "-1" as
    // -1, while "x" has no leading number and behaves like "0".
    const Case cases[] = {
        {QStringLiteral("0"), false},  {QStringLiteral("1"), true}, {QStringLiteral("2x"), true},
        {QStringLiteral("x"), false},  {QStringLiteral(""), false}, {QStringLiteral(" 3"), true},
        {QStringLiteral("-1"), true},  {QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Param.isNull() ? std::string("(missing)") : "'" + c.Param.toStdString() + "'");
        // Each round drops the row first, so the null case meets a missing row and not the value
        // of the round before.
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM db WHERE ParamName='StaffConfidential'")));
        if (!c.Param.isNull()) { ASSERT_TRUE(Data::SetDBParam(QStringLiteral("StaffConfidential"), c.Param)); }
        Data::StaffPriv = false;
        EXPECT_EQ(Data::StaffConfidential(), c.Confidential);
        EXPECT_EQ(People::MayOpenPersonEditor(), !c.Confidential) << "the person editor reads it the same way";
        Data::StaffPriv = true;
        EXPECT_FALSE(Data::StaffConfidential()) << "the staff right sees everything";
        EXPECT_TRUE(People::MayOpenPersonEditor());
    }
}

}  // namespace
