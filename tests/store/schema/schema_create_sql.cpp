// The CREATE TABLE texts built from the column definitions (nothing is sent to
// the server: every call here passes execute = false).

#include "data/App.h"
#include "data/FieldInfo.h"
#include "data/ItemTypes.h"
#include "schema/BackupRestore.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

namespace {

using BackupRestore::CreateTableSQL;

// Compares the text that CreateTableSQL builds with literal SQL, first for the program's own
// column definitions and then for definitions altered through AddField. The definitions live in
// the shared App().Fields, so SetUp empties and refills that table before each test and TearDown
// does the same afterwards; a column added by one test would otherwise show up in later ones.
// Lines cuts the text into single lines, and the tests rely on their positions: DROP first, CREATE
// second, then the columns, each followed by its key lines.
class SchemaCreateSQL : public ::testing::Test {
protected:
    void SetUp() override
    {
        App().Fields = BackupRestore::FieldTable();
        BackupRestore::DefineFields();
    }
    void TearDown() override
    {
        App().Fields = BackupRestore::FieldTable();
        BackupRestore::DefineFields();
    }

    static QStringList Lines(qint64 itemType) { return CreateTableSQL(itemType, false).split(QStringLiteral("\r\n")); }
};

// The last four lines of a table's text. Seq carries no comma because it closes the column list,
// so defined columns have to come before these and end in a comma themselves.
constexpr const char* kAuditTail[] = {
    "`UpdateBy` int(10) unsigned NOT NULL,",
    "`UpdateDate` datetime NOT NULL,",
    "`Seq` int(10) unsigned NOT NULL",
    ") ENGINE=InnoDB DEFAULT CHARSET=latin1;",
};

TEST_F(SchemaCreateSQL, BunkTableTextCharacterForCharacter)
{
    const QString expected = QStringLiteral(
        "DROP TABLE IF EXISTS `bunk`;\r\n"
        "CREATE TABLE `bunk` (\r\n"
        "`BunkID` int(10) unsigned NOT NULL auto_increment,\r\n"
        "PRIMARY KEY (`BunkID`),\r\n"
        "`Name` varchar(15) NOT NULL,\r\n"
        "KEY `Name` (`Name`),\r\n"
        "`Description` varchar(50) NOT NULL,\r\n"
        "`ExternalName` varchar(50) NOT NULL,\r\n"
        "`UnitID` int(10) unsigned NOT NULL,\r\n"
        "KEY `UnitID` (`UnitID`),\r\n"
        "`ToPrint` tinyint(3) unsigned NOT NULL,\r\n"
        "`Gender` int(10) unsigned NOT NULL,\r\n"
        "`Trainee` int(10) unsigned NOT NULL,\r\n"
        "`DisplayOrder` int(10) unsigned NOT NULL,\r\n"
        "KEY `DisplayOrder` (`DisplayOrder`),\r\n"
        "`UpdateBy` int(10) unsigned NOT NULL,\r\n"
        "`UpdateDate` datetime NOT NULL,\r\n"
        "`Seq` int(10) unsigned NOT NULL\r\n"
        ") ENGINE=InnoDB DEFAULT CHARSET=latin1;");
    const QString actual = CreateTableSQL(ItemType::Bunk, false);
    // Equal lengths are required first, so that the loop can index both texts by the same
    // position; the loop then names the exact character that differs, which a comparison of the
    // whole text would bury.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(actual.at(i), expected.at(i)) << "first difference at character " << i;
    }
}

// One line for each type code, taken from tables that use it.
TEST_F(SchemaCreateSQL, TypeTextOfEveryCode)
{
    struct Case {
        qint64 itemType;
        const char* line;
    };
    const Case cases[] = {
        {ItemType::Rule, "`SQL_Statement` varchar(2048) NOT NULL,"},
        {ItemType::Staff, "`BirthDate` datetime NOT NULL,"},
        {ItemType::Param, "`Skill` float NOT NULL,"},
        {ItemType::Event, "`DayOfCamp` int(11) NOT NULL,"},
        {ItemType::Act, "`Off` tinyint(3) unsigned NOT NULL,"},
        {ItemType::Act, "`MaxBunks` int(10) unsigned NOT NULL,"},
        {ItemType::Act, "`ActID` int(10) unsigned NOT NULL auto_increment,"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Lines(c.itemType).contains(QString::fromLatin1(c.line))) << c.line;
    }
}

TEST_F(SchemaCreateSQL, EveryTableEndsWithTheAuditColumnsAndHasOneKey)
{
    // A row of the field table is the item type less 10000, so row 30 would be item type 10030. A
    // row whose field 1 is not in use counts as having no definitions and is skipped.
    for (qint64 row = 1; row <= BackupRestore::FieldTable::kMaxRow; ++row) {
        if (!App().Fields.Entry(row, 1).InUse) continue;
        const qint64 itemType = row + 10000;
        const QStringList lines = Lines(itemType);
        const QString table = Data::GetTableName(itemType);
        SCOPED_TRACE(table.toStdString());
        // Keeps the fixed positions below in range: with 7 lines the four closing lines start at
        // index 3, the highest fixed position read.
        ASSERT_GE(lines.size(), 7);
        EXPECT_EQ(lines[0], QStringLiteral("DROP TABLE IF EXISTS `%1`;").arg(table));
        EXPECT_EQ(lines[1], QStringLiteral("CREATE TABLE `%1` (").arg(table));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[lines.size() - 4 + i], QString::fromLatin1(kAuditTail[i]));
        EXPECT_EQ(lines.filter(QStringLiteral("PRIMARY KEY")).size(), 1);
        // The key line follows the key column's own line.
        const QString keyName = App().Fields.Entry(row, 1).Name;
        EXPECT_EQ(lines[3], QStringLiteral("PRIMARY KEY (`%1`),").arg(keyName));
        // VISIBLE is an index attribute that older MySQL servers reject, so the text must not
        // contain it.
        EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("VISIBLE")));
    }
}

TEST_F(SchemaCreateSQL, ActTableHasFiftySevenColumns)
{
    const QStringList lines = Lines(ItemType::Act);
    // Column lines begin with a back-quoted name and a space, whereas key lines begin with a word,
    // so the pattern counts columns alone. The 57 include the three audit columns: 54 are defined,
    // and index 53 is the last of those.
    const QStringList columnLines = lines.filter(QRegularExpression(QStringLiteral("^`\\w+` ")));
    EXPECT_EQ(columnLines.size(), 57);
    EXPECT_EQ(columnLines.first(), QStringLiteral("`ActID` int(10) unsigned NOT NULL auto_increment,"));
    EXPECT_EQ(columnLines[53], QStringLiteral("`MinGenderMixedCampers` int(10) unsigned NOT NULL,"));
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^KEY "))).size(), 4);
    EXPECT_TRUE(lines.contains(QStringLiteral("KEY `MasterCalendar` (`MasterCalendar`),")));
}

TEST_F(SchemaCreateSQL, KeyNumberedByEventIsAPlainUnsignedColumn)
{
    const QStringList lines = Lines(ItemType::LiveCheck);
    ASSERT_GE(lines.size(), 6);
    // No auto_increment here: the key takes the number of an existing event, so the server must
    // not hand out numbers of its own.
    EXPECT_EQ(lines[2], QStringLiteral("`EventID` int(10) unsigned NOT NULL,"));
    EXPECT_EQ(lines[3], QStringLiteral("PRIMARY KEY (`EventID`),"));
    EXPECT_EQ(lines[4], QStringLiteral("`LiveCheckUserID` int(10) unsigned NOT NULL,"));
    EXPECT_EQ(lines[5], QStringLiteral("KEY `LiveCheckUserID` (`LiveCheckUserID`),"));
}

TEST_F(SchemaCreateSQL, ItemTypeWithoutDefinitionsGivesTheAuditColumnsAlone)
{
    // 10030 has no table: only the audit columns, and no key.
    const QStringList lines = Lines(10030);
    // Six lines are DROP, CREATE and the four closing lines, so nothing stands between the opening
    // bracket and the audit columns.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" (")));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[2 + i], QString::fromLatin1(kAuditTail[i]));
}

TEST_F(SchemaCreateSQL, ColumnThatIsKeyAndIndexedGetsBothLinesKeyFirst)
{
    // After the name come type code, size, key flag, index flag and default: code 0 with size 45
    // gives varchar(45), and the two flags ask for both key lines.
    BackupRestore::AddField(ItemType::Area, 2, QStringLiteral("Name"), 0, 45, 1, 1, QStringLiteral("[New]"));
    const QStringList lines = Lines(ItemType::Area);
    const qsizetype at = lines.indexOf(QStringLiteral("`Name` varchar(45) NOT NULL,"));
    // indexOf gives -1 for a missing line, which would make the reads after it look at unrelated
    // lines.
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at + 1], QStringLiteral("PRIMARY KEY (`Name`),"));
    EXPECT_EQ(lines[at + 2], QStringLiteral("KEY `Name` (`Name`),"));
}

TEST_F(SchemaCreateSQL, UnknownTypeCodeReplacesTheTextBuiltSoFar)
{
    // Code 7 has no type text. Its message replaces what was built before it, including DROP and
    // CREATE, but the column's index line still follows.
    BackupRestore::AddField(ItemType::Area, 2, QStringLiteral("Name"), 7, 0, 0, 1, QString());
    // A valid column after the bad one shows that building goes on and appends to the message
    // instead of stopping there.
    BackupRestore::AddField(ItemType::Area, 3, QStringLiteral("After"), 32, 0, 0, 0, QStringLiteral("0"));
    const QString expected = QStringLiteral(
        "<<Can't handle data type 7>> \r\n"
        "KEY `Name` (`Name`),\r\n"
        "`After` int(10) unsigned NOT NULL,\r\n"
        "`UpdateBy` int(10) unsigned NOT NULL,\r\n"
        "`UpdateDate` datetime NOT NULL,\r\n"
        "`Seq` int(10) unsigned NOT NULL\r\n"
        ") ENGINE=InnoDB DEFAULT CHARSET=latin1;");
    EXPECT_EQ(CreateTableSQL(ItemType::Area, false), expected);
}

TEST_F(SchemaCreateSQL, ColumnsFollowTheirNumbersNotTheOrderOfDefinition)
{
    // Starting from an empty table leaves Area with just the two columns added here, so their line
    // positions are known.
    App().Fields = BackupRestore::FieldTable();
    BackupRestore::AddField(ItemType::Area, 5, QStringLiteral("Late"), 8, 0, 0, 0, QStringLiteral("0"));
    BackupRestore::AddField(ItemType::Area, 1, QStringLiteral("AreaID"), 33, 0, 1, 0, QString());
    const QStringList lines = Lines(ItemType::Area);
    ASSERT_GE(lines.size(), 5);
    // Number 1 is printed first although it was added second. Its key line takes index 3, which
    // puts number 5 at index 4; the unused numbers 2 to 4 leave no lines.
    EXPECT_EQ(lines[2], QStringLiteral("`AreaID` int(10) unsigned NOT NULL auto_increment,"));
    EXPECT_EQ(lines[4], QStringLiteral("`Late` tinyint(3) unsigned NOT NULL,"));
}

}  // namespace
