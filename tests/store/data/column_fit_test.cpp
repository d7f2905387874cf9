// Whether values fit their columns, decided before any write: the refusal
// agrees with the server's own (strict mode) on every kind of column, names
// the field as given, and the widths read from the database.

#include "data/ColumnFit.h"
#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <QVariant>

#include <optional>

namespace {

class ColumnFitTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // One column of each kind the checks know, in the character sets the
        // schema uses (latin1 items, utf8mb3 journal) and utf8mb4.
        TestDB::AdminExecute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS fixture_fits (`ID` int unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY, "
            "`Latin` varchar(5) CHARACTER SET latin1 NULL, `Mb3` varchar(5) CHARACTER SET utf8mb3 NULL, "
            "`Mb4` varchar(5) CHARACTER SET utf8mb4 NULL, `Note` tinytext CHARACTER SET utf8mb3 NULL, "
            "`Small` tinyint unsigned NULL, `Signed` smallint NULL, `Whole` int unsigned NULL, "
            "`Big` bigint NULL, `Money` decimal(5,2) NULL, `Real` float NULL) DEFAULT CHARSET=latin1"));
        Data::ForgetColumnDefinitions();
    }

    // Whether the server takes the value into the column (strict mode, a
    // session of its own, nothing kept).
    static bool ServerTakes(const QString& column, const QVariant& value)
    {
        auto session = TestDB::OpenSecondConnection();
        session->BeginTransaction();
        bool taken = true;
        try {
            session->Execute(QStringLiteral("INSERT INTO fixture_fits (`%1`) VALUES (?)").arg(column), {value});
        } catch (const Data::DatabaseError&) {
            taken = false;
        }
        session->RollbackTransaction();
        return taken;
    }
};

// Each case's message is the refusal, empty when the value fits; the server
// takes exactly the values that fit.
TEST_F(ColumnFitTest, TheRefusalAgreesWithTheServerAndNamesTheField)
{
    const QString tooLong = QStringLiteral("The field Label holds at most %1 characters.");
    const QString character = QStringLiteral("The field Label holds a character the database cannot store.");
    const QString whole = QStringLiteral("The field Label holds whole numbers from %1 to %2.");
    const struct Case {
        const char* column;
        QVariant value;
        QString message;
    } cases[] = {
        {"Latin", QStringLiteral("abcde"), {}},
        {"Latin", QStringLiteral("abcdef"), tooLong.arg(5)},
        {"Latin", QStringLiteral("\u00e9\u20ac\u0160\u0178\u00ff"), {}},   // é, €, Š, Ÿ, ÿ: Windows-1252
        {"Latin", QStringLiteral("a\u0081b"), {}},                          // an unused byte kept as its control
        {"Latin", QStringLiteral("a\u0080b"), character},
        {"Latin", QStringLiteral("\u0141ukas"), character},
        {"Latin", QStringLiteral("\U0001F600"), character},
        {"Latin", 123456, tooLong.arg(5)},                                  // a number written as its digits
        {"Mb3", QStringLiteral("\u0141\u00f3d\u017a!"), {}},
        {"Mb3", QStringLiteral("ok \U0001F600"), character},
        {"Mb4", QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"), {}},  // five characters
        {"Mb4", QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600!"), tooLong.arg(5)},
        {"Note", QString(255, QLatin1Char('x')), {}},
        {"Note", QString(256, QLatin1Char('x')), tooLong.arg(255)},
        {"Note", QString(128, QChar(0x0141)), tooLong.arg(85)},             // 256 bytes in utf8
        {"Small", 255, {}},
        {"Small", 256, whole.arg(0).arg(255)},
        {"Small", -1, whole.arg(0).arg(255)},
        {"Small", 254.6, {}},                                               // rounds to 255
        {"Small", 255.5, whole.arg(0).arg(255)},                            // rounds to 256
        {"Signed", -32768, {}},
        {"Signed", QStringLiteral("40000"), whole.arg(-32768).arg(32767)},
        {"Whole", -5, whole.arg(0).arg(4294967295LL)},
        {"Whole", Data::Id(4294967295LL), {}},
        {"Whole", Data::Id(4294967296LL), whole.arg(0).arg(4294967295LL)},
        {"Whole", true, {}},
        {"Big", Data::Id(-9000000000LL), {}},
        {"Money", 999.99, {}},
        {"Money", 1000.0, QStringLiteral("The field Label holds numbers from -999.99 to 999.99.")},
        {"Real", 1e30, {}},
        {"Real", QVariant(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.value.toString().toStdString());
        Data::Misfit misfit;
        const Data::FitResult result =
            Data::CheckValueFits(QStringLiteral("fixture_fits"), {QLatin1String(c.column), c.value, QStringLiteral("Label")}, misfit);
        if (c.message.isEmpty()) {
            EXPECT_EQ(result, Data::FitResult::Fits) << misfit.Message.toStdString();
        } else {
            EXPECT_EQ(result, Data::FitResult::Refused);
            EXPECT_EQ(misfit.Message, c.message);
            EXPECT_TRUE(misfit.Explanation.contains(QStringLiteral("Nothing of this change was saved."))) << misfit.Explanation.toStdString();
        }
        EXPECT_EQ(ServerTakes(QLatin1String(c.column), c.value), result == Data::FitResult::Fits);
    }
}

// The batch form answers the first value that does not fit; columns the
// table does not have are left to the server.
TEST_F(ColumnFitTest, TheFirstMisfitOfSeveralIsTold)
{
    const std::vector<Data::FieldToFit> fields{
        {QStringLiteral("NoSuchColumn"), QString(500, QLatin1Char('x')), QStringLiteral("Nothing")},
        {QStringLiteral("latin"), QStringLiteral("ok"), QStringLiteral("Short")},
        {QStringLiteral("Whole"), -5, QStringLiteral("Campers")},
        {QStringLiteral("Latin"), QStringLiteral("\u0141"), QStringLiteral("Name")},
    };
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("The field Campers holds whole numbers from 0 to 4294967295."), 1, kIconStop);
    EXPECT_EQ(Data::CheckValuesFit(QStringLiteral("fixture_fits"), fields), Data::FitResult::Refused);
    EXPECT_EQ(Data::CheckValuesFit(QStringLiteral("fixture_fits"), {fields[0], fields[1]}), Data::FitResult::Fits);
}

TEST_F(ColumnFitTest, WidthsAreTheColumnsOwn)
{
    EXPECT_EQ(Data::ColumnWidth(QStringLiteral("bunk"), QStringLiteral("Name")), 15);
    EXPECT_EQ(Data::ColumnWidth(QStringLiteral("act"), QStringLiteral("signupdescription")), 2048);
    EXPECT_EQ(Data::ColumnWidth(QStringLiteral("param"), QStringLiteral("Name")), 45);
    EXPECT_EQ(Data::ColumnWidth(QStringLiteral("event"), QStringLiteral("MaxCampers")), 0);
    EXPECT_EQ(Data::ColumnWidth(QStringLiteral("event"), QStringLiteral("NoSuchColumn")), 0);
    // A column widened meanwhile is read again after the definitions are forgotten.
    EXPECT_EQ(Data::ColumnWidth(QStringLiteral("fixture_fits"), QStringLiteral("Latin")), 5);
    TestDB::AdminExecute(QStringLiteral("ALTER TABLE fixture_fits MODIFY `Latin` varchar(7) CHARACTER SET latin1 NULL"));
    EXPECT_EQ(Data::ColumnWidth(QStringLiteral("fixture_fits"), QStringLiteral("Latin")), 5);
    Data::ForgetColumnDefinitions();
    EXPECT_EQ(Data::ColumnWidth(QStringLiteral("fixture_fits"), QStringLiteral("Latin")), 7);
    TestDB::AdminExecute(QStringLiteral("ALTER TABLE fixture_fits MODIFY `Latin` varchar(5) CHARACTER SET latin1 NULL"));
}

// A parameter value longer than its column is refused before anything is
// written, told by the parameter's name.
TEST_F(ColumnFitTest, AParameterValueTheColumnCannotHoldIsRefusedUnwritten)
{
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("CampName"), QString(100, QLatin1Char('c'))));
    const quint64 before = Data::DB->RoundTrips();
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Unable to set Database Parameter CampName"), 1, kIconCaution);
        EXPECT_FALSE(Data::SetDBParam(QStringLiteral("CampName"), QString(101, QLatin1Char('d'))));
        ASSERT_EQ(prompter->Seen().size(), 1u);
        EXPECT_TRUE(prompter->Seen()[0].Explanation.startsWith(
            QStringLiteral("The field CampName holds at most 100 characters.")));
    }
    EXPECT_EQ(Data::DB->RoundTrips(), before) << "the definitions were read by the first write";
    EXPECT_EQ(Data::GetDBParam(QStringLiteral("CampName"), QString()), QString(100, QLatin1Char('c')));
}

}  // namespace
