// A database made by CreateDatabase, read back through information_schema and
// compared with the column definitions; the starting rows of a new database.

#include "data/App.h"
#include "data/CampWords.h"
#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/FieldInfo.h"
#include "data/ItemTypes.h"
#include "data/PasswordDigest.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "schema/BackupRestore.h"
#include "schema/Connect.h"
#include "support/DatabaseFixture.h"

#include <gtest/gtest.h>

#include <QDate>

#include <map>
#include <set>
#include <vector>

using BackupRestore::FieldInfo;
using BackupRestore::FieldTable;

namespace {

// Creates databases through BackupRestore and checks what the server really holds. ReadSchema
// turns information_schema into a TableShape for each table, while Expected turns a column
// definition into the same ColumnShape, so that the two sides can be compared directly. The
// expected side is taken from App().Fields, which must hold the program's definitions when a test
// runs. The later tests call CreateDatabase again on the open connection and read the starting
// rows; those that look at loaded words or the identity must call ConnectDatabase afterwards,
// since that is what fills the Data variables.
struct ColumnShape {
    QString Name;
    QString DataType;  // as information_schema writes it: int, varchar, ...
    bool Unsigned = false;
    qint64 Length = 0;  // varchar only
    bool AutoIncrement = false;
    bool operator==(const ColumnShape&) const = default;
};

// GoogleTest uses this to print columns when a comparison fails, for example "Name varchar(15)" or
// "BunkID int unsigned auto_increment". Without it the message would show raw bytes.
std::ostream& operator<<(std::ostream& out, const ColumnShape& c)
{
    return out << c.Name.toStdString() << " " << c.DataType.toStdString() << (c.Unsigned ? " unsigned" : "")
               << (c.Length ? "(" + std::to_string(c.Length) + ")" : std::string())
               << (c.AutoIncrement ? " auto_increment" : "");
}

// Translates a definition's type code into the words information_schema uses. Signedness and
// auto_increment become flags because DATA_TYPE does not carry them, and the size is kept for
// varchar alone, as ReadSchema reports 0 for other types.
ColumnShape Expected(const FieldInfo& field)
{
    ColumnShape shape{field.Name, QString(), false, 0, false};
    switch (field.DataType) {
    case BackupRestore::kVarchar: shape.DataType = QStringLiteral("varchar"); shape.Length = field.Size; break;
    case BackupRestore::kDateTime: shape.DataType = QStringLiteral("datetime"); break;
    case BackupRestore::kFloat: shape.DataType = QStringLiteral("float"); break;
    case BackupRestore::kInt: shape.DataType = QStringLiteral("int"); break;
    case BackupRestore::kTinyIntUnsigned: shape.DataType = QStringLiteral("tinyint"); shape.Unsigned = true; break;
    case BackupRestore::kIntUnsigned: shape.DataType = QStringLiteral("int"); shape.Unsigned = true; break;
    case BackupRestore::kAutoIncrement:
        shape.DataType = QStringLiteral("int");
        shape.Unsigned = true;
        shape.AutoIncrement = true;
        break;
    // No server type is called "?", so a code that is not handled here fails the comparison
    // instead of matching by accident.
    default: shape.DataType = QStringLiteral("?"); break;
    }
    return shape;
}

// Columns and NotNullWithoutDefault run in parallel: entry i of both describes the same column, so
// they must be extended together. The nullability flag stays outside ColumnShape, which lets it be
// checked with a message of its own.
struct TableShape {
    QString Engine;
    QString Collation;
    std::vector<ColumnShape> Columns;
    std::vector<bool> NotNullWithoutDefault;
    std::map<std::string, std::vector<std::string>> Indexes;  // index name -> its columns in order
};

// The whole schema of the open database in three queries.
std::map<QString, TableShape> ReadSchema()
{
    std::map<QString, TableShape> schema;
    Data::RowSet rows;
    // This query decides which tables exist in the result. The BASE TABLE filter leaves out views,
    // and the two later queries add details to the names found here without creating new ones.
    EXPECT_TRUE(Data::SQLSelect(rows,
                                QStringLiteral("SELECT TABLE_NAME, ENGINE, TABLE_COLLATION FROM information_schema.TABLES "
                                               "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = ?"),
                                {QStringLiteral("BASE TABLE")}));
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        TableShape& table = schema[rows.Column(QStringLiteral("TABLE_NAME")).StringValue()];
        table.Engine = rows.Column(QStringLiteral("ENGINE")).StringValue();
        table.Collation = rows.Column(QStringLiteral("TABLE_COLLATION")).StringValue();
    }

    // The order by ORDINAL_POSITION matters, because columns are appended as they arrive and later
    // compared by position. The same row set is reused, so the previous result has to be fully
    // read before this call.
    EXPECT_TRUE(Data::SQLSelect(
        rows, QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, CHARACTER_MAXIMUM_LENGTH, "
                             "IS_NULLABLE, COLUMN_DEFAULT, EXTRA FROM information_schema.COLUMNS "
                             "WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME, ORDINAL_POSITION")));
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        // find is used rather than the subscript operator, which would add an empty table under
        // the name of each view.
        auto it = schema.find(rows.Column(QStringLiteral("TABLE_NAME")).StringValue());
        if (it == schema.end()) continue;  // a view
        const QString dataType = rows.Column(QStringLiteral("DATA_TYPE")).StringValue().toLower();
        // COLUMN_TYPE is searched for the word "unsigned" rather than compared whole, so "int(10)
        // unsigned" and "int unsigned" give the same shape; servers differ in whether they show
        // the display width.
        ColumnShape column{rows.Column(QStringLiteral("COLUMN_NAME")).StringValue(), dataType,
                           rows.Column(QStringLiteral("COLUMN_TYPE")).StringValue().contains(QStringLiteral("unsigned")),
                           dataType == QStringLiteral("varchar")
                               ? rows.Column(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).IntegerValue()
                               : 0,
                           rows.Column(QStringLiteral("EXTRA")).StringValue().contains(QStringLiteral("auto_increment"))};
        it->second.Columns.push_back(column);
        // Both conditions are needed: a nullable column without a default also reports a NULL
        // COLUMN_DEFAULT, so that value alone would not show that the column is NOT NULL.
        it->second.NotNullWithoutDefault.push_back(
            rows.Column(QStringLiteral("IS_NULLABLE")).StringValue() == QStringLiteral("NO") &&
            rows.Column(QStringLiteral("COLUMN_DEFAULT")).IsNull());
    }

    // Sorting by SEQ_IN_INDEX makes the appended names follow the order inside the index. An index
    // over ActLocID, Week, Day differs from one over Day, Week, ActLocID, and the comparison has
    // to see that.
    EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT TABLE_NAME, INDEX_NAME, COLUMN_NAME FROM "
                                                     "information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                                                     "ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX")));
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        auto it = schema.find(rows.Column(QStringLiteral("TABLE_NAME")).StringValue());
        if (it == schema.end()) continue;
        it->second.Indexes[rows.Column(QStringLiteral("INDEX_NAME")).StringValue().toStdString()].push_back(
            rows.Column(QStringLiteral("COLUMN_NAME")).StringValue().toStdString());
    }
    return schema;
}

// Item types whose field 1 is defined, in ascending order. The result reflects App().Fields at the
// time of the call, and adding 10000 to the row gives back the item type.
std::vector<qint64> DefinedItemTypes()
{
    std::vector<qint64> types;
    for (qint64 row = 1; row <= FieldTable::kMaxRow; ++row) {
        if (App().Fields.Entry(row, 1).InUse) types.push_back(row + 10000);
    }
    return types;
}

// Every row of a query as texts, columns joined by "|".
std::vector<std::string> Rows(const QString& sql)
{
    std::vector<std::string> result;
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, sql));
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        QStringList values;
        for (int i = 0; i < static_cast<int>(rows.Columns().size()); ++i) {
            // NULL is written out as a word so that it cannot be confused with an empty text,
            // which leaves nothing between two bars.
            values << (rows.Column(i).IsNull() ? QStringLiteral("NULL") : rows.Column(i).StringValue());
        }
        result.push_back(values.join(QLatin1Char('|')).toStdString());
    }
    return result;
}

using Indexes = std::map<std::string, std::vector<std::string>>;
using SchemaDatabase = DatabaseTest;

TEST_F(SchemaDatabase, RecordTablesMatchTheColumnDefinitions)
{
    const std::map<QString, TableShape> schema = ReadSchema();
    const std::vector<qint64> types = DefinedItemTypes();
    // The fixed count guards the loop below: with an empty or half-filled field table it would
    // check too little and still pass. Adding or removing a record table means changing this
    // number.
    ASSERT_EQ(types.size(), 37u);

    for (qint64 type : types) {
        const QString name = Data::GetTableName(type);
        SCOPED_TRACE(name.toStdString());
        auto it = schema.find(name);
        // Stops the test at a missing table, since the iterator is dereferenced right after.
        ASSERT_NE(it, schema.end()) << "table missing";
        const TableShape& table = it->second;
        EXPECT_EQ(table.Engine, QStringLiteral("InnoDB"));
        EXPECT_TRUE(table.Collation.startsWith(QStringLiteral("latin1_"))) << table.Collation.toStdString();

        std::vector<ColumnShape> expected;
        std::map<std::string, std::vector<std::string>> expectedIndexes;
        // Field numbers may have gaps, so the whole range is walked and unused numbers are
        // skipped. Ascending numbers give the same column order as the CREATE TABLE text.
        for (qint64 n = 1; n <= FieldTable::kMaxField; ++n) {
            const FieldInfo& field = App().Fields.Entry(type - 10000, n);
            if (!field.InUse) continue;
            expected.push_back(Expected(field));
            // MySQL names the primary key's index PRIMARY whatever the column is called; a plain
            // index is expected under the name of its column.
            if (field.IsKey) expectedIndexes["PRIMARY"] = {field.Name.toStdString()};
            if (field.IsIndexed) expectedIndexes[field.Name.toStdString()] = {field.Name.toStdString()};
        }
        // The audit columns are not part of the definitions, so they are added by hand, after the
        // defined ones, as in the table text.
        expected.push_back({QStringLiteral("UpdateBy"), QStringLiteral("int"), true, 0, false});
        expected.push_back({QStringLiteral("UpdateDate"), QStringLiteral("datetime"), false, 0, false});
        expected.push_back({QStringLiteral("Seq"), QStringLiteral("int"), true, 0, false});
        // From here on come indexes for particular tables. Assigning by index name means that one
        // already expected from a definition is set again rather than counted twice.
        if (type == ItemType::Request) expectedIndexes["UpdateDate"] = {"UpdateDate"};
        // The tickets are indexed both ways, the events by location and time
        // and by activity and day.
        if (type == ItemType::Event) {
            expectedIndexes["ActLocID_Time"] = {"ActLocID", "Week", "Day", "PeriodID"};
            expectedIndexes["ActLocID_DayOfCamp"] = {"ActLocID", "DayOfCamp"};
            expectedIndexes["ActID_DayOfCamp"] = {"ActID", "DayOfCamp"};
        }
        if (type == ItemType::Act) expectedIndexes["MasterCalendar"] = {"MasterCalendar"};
        const std::map<qint64, std::string> holder = {
            {ItemType::Btkt, "BunkID"}, {ItemType::Stkt, "StaffID"}, {ItemType::Ctkt, "CamperStaffID"}};
        // For Btkt this expects BunkID_EventID over (BunkID, EventID) and EventID_BunkID over
        // (EventID, BunkID), so a lookup from either side finds its column at the front of an
        // index.
        if (const auto ticket = holder.find(type); ticket != holder.end()) {
            expectedIndexes[ticket->second + "_EventID"] = {ticket->second, "EventID"};
            expectedIndexes["EventID_" + ticket->second] = {"EventID", ticket->second};
        }

        EXPECT_EQ(table.Columns, expected);
        // The size of the flag list bounds the loop, and ReadSchema extends both lists together,
        // so Columns[i] exists even when the comparison above has failed.
        for (size_t i = 0; i < table.NotNullWithoutDefault.size(); ++i) {
            EXPECT_TRUE(table.NotNullWithoutDefault[i]) << table.Columns[i].Name.toStdString() << " is nullable or has a default";
        }
        // Whole maps are compared, so an index too many fails just like a missing one.
        EXPECT_EQ(table.Indexes, expectedIndexes);
    }
}

TEST_F(SchemaDatabase, TablesWithoutDefinitionsAreMadeAsWell)
{
    const std::map<QString, TableShape> schema = ReadSchema();
    std::set<std::string> names;
    for (const auto& [name, table] : schema) {
        // Tables whose names start with fixture_ are left out, as they are not among the tables
        // expected of a new database.
        if (!name.startsWith(QStringLiteral("fixture_"))) names.insert(name.toStdString());
    }
    // These six have no column definitions, so they are listed by name. Comparing complete sets
    // also catches a table that nobody expects.
    std::set<std::string> expected = {"none", "db", "log", "login", "autosched", "evq"};
    for (qint64 type : DefinedItemTypes()) expected.insert(Data::GetTableName(type).toStdString());
    EXPECT_EQ(names, expected);

    const TableShape& log = schema.at(QStringLiteral("log"));
    EXPECT_EQ(log.Engine, QStringLiteral("InnoDB"));
    std::vector<std::string> logColumns;
    for (const ColumnShape& c : log.Columns) logColumns.push_back(c.Name.toStdString());
    EXPECT_EQ(logColumns, (std::vector<std::string>{"LogID", "FN", "ItemType", "RecordID", "AllowUndo", "UserID",
                                                "LogDate", "LogInfo", "JournalBI", "UndoUserID", "UndoDate"}));
    EXPECT_TRUE(log.Columns[0].AutoIncrement);
    EXPECT_EQ(log.Indexes, (Indexes{
                               {"PRIMARY", {"LogID"}}, {"UserID", {"UserID"}}, {"LogDate", {"LogDate"}}}));

    const TableShape& evq = schema.at(QStringLiteral("evq"));
    // The MEMORY engine keeps rows in RAM and loses them when the server restarts, so evq can hold
    // nothing that must last.
    EXPECT_EQ(evq.Engine, QStringLiteral("MEMORY"));
    EXPECT_EQ(evq.Indexes, (Indexes{{"PRIMARY", {"EventID"}}}));

    const TableShape& db = schema.at(QStringLiteral("db"));
    EXPECT_TRUE(db.Columns.at(0).AutoIncrement);
    // Position 2 is the third column. The 100 characters are the limit for any parameter value
    // stored in db.
    EXPECT_EQ(db.Columns.at(2), (ColumnShape{"ParamValue", "varchar", false, 100, false}));
    EXPECT_EQ(db.Indexes, (Indexes{{"PRIMARY", {"ID"}}, {"ParamName", {"ParamName"}}}));

    EXPECT_EQ(schema.at(QStringLiteral("login")).Indexes,
              (Indexes{{"PRIMARY", {"UserID"}}}));
    // Login rows are keyed by the user's own number, so the server must not generate one; the
    // primary key also allows one row for each user at most.
    EXPECT_FALSE(schema.at(QStringLiteral("login")).Columns.at(0).AutoIncrement);
    EXPECT_FALSE(schema.at(QStringLiteral("login")).NotNullWithoutDefault.at(2));  // Disconnect may be NULL
    EXPECT_EQ(schema.at(QStringLiteral("none")).Columns.size(), 4u);
    EXPECT_FALSE(schema.at(QStringLiteral("autosched")).Columns.at(0).AutoIncrement);
}

TEST_F(SchemaDatabase, AdministratorHasTheGivenPassword)
{
    // The fixture made this database with the password "admin".
    EXPECT_EQ(Rows(QStringLiteral("SELECT UserID, Username, Fullname, PwdMethod, Pwd, Enabled, AdminPriv, PrintPriv, "
                                  "UpdatePriv, StaffPriv, MedicalPriv, DeptID, StartScreen, Seq FROM user")),
              (std::vector<std::string>{"1|Admin|Database Administrator|3|" +
                                        Data::PasswordDigest(3, QStringLiteral("admin"), QStringLiteral("Admin")).toStdString() +
                                        "|1|1|1|1|0|0|0|0|0"}));
}

// Creating over a database of ours replaces it whole; this also runs creation a
// second time on the same schema.
TEST_F(SchemaDatabase, CreatingAgainGivesAnEmptyDatabaseWithItsStartingRows)
{
    // A bunk and an extra parameter are planted as leftovers. The empty bunk table and the exact
    // parameter list below prove that both are gone after creation.
    ASSERT_NE(Data::NewRecord(ItemType::Bunk), 0);
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES (?, ?)"),
                                 {QStringLiteral("Stale"), QStringLiteral("x")}));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

    ASSERT_TRUE(BackupRestore::CreateDatabase());

    EXPECT_TRUE(Rows(QStringLiteral("SELECT BunkID FROM bunk")).empty());
    // The none table starts with one row under the number 0, shown as (None).
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM `none`")), (std::vector<std::string>{"0|(None)|(None)|0"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, Method FROM autosched ORDER BY ID")),
              (std::vector<std::string>{"60|Event Group", "70|Event continues", "80|Scanned Camper Barcode",
                                    "90|Replicate Event", "101|Phase 1", "102|Phase 2", "103|Phase 3", "104|Phase 4"}));
    const std::string day = today.toStdString();
    // The list is compared in the order of ID, so it fixes the order of insertion as well as the
    // values. A new parameter has to be added here at its place; DBID is left out because its
    // value differs for each database.
    const std::vector<std::string> expectedParameters = {
        "DBVersion|44", "MaxWeek|1", "PublishWeekBegin|1", "PublishWeekEnd|1", "DefaultStaff|0", "CurParam|0",
        "DayOffBegins|1", "NitOffBegins|1", "FreePeriods|0", "MaxSkillLevel|99", "SchedMeals|0", "ShowHidden|0",
        "CampName|[New]", "DatabaseTitle|[New]", "OpenDate|" + day, "TimeOffBegins|" + day,
        "TimeOffEnds|" + day, "UnitWord|Unit", "UnitWordPlural|Units", "BunkWord|Bunk", "BunkWordPlural|Bunks",
        "CITWord|CIT", "CAWord|CA", "CALWord|Counselor at Large", "STktFlaggedWord|Flagged", "CAL2Word|",
        "StktLevel1Word|", "StktLevel1Indicator|", "StktLevel2Word|", "StktLevel2Indicator|", "StktLevel3Word|",
        "StktLevel3Indicator|",
        "LoginBanner|[New Scheduling Database]", "SkillSources|", std::string("MagicNumber|") + Data::kMagicNumber,
        "DayOffActLocID|0", "NitOffActLocID|0", "DayOffPeriodID|0", "NitOffPeriodID|0", "DayOffEndPeriodID|0",
        "MedPrepWarning|Medications have already been prepared, contact Health Center if you make changes!",
        "MealPrepWarning|Special Meals have already been prepared, contact kitchen if you make changes!",
        "SlackAuthToken|", "MinClientVersion|" + App().Version.toStdString()};
    EXPECT_EQ(Rows(QStringLiteral("SELECT ParamName, ParamValue FROM db WHERE ParamName <> 'DBID' ORDER BY ID")),
              expectedParameters);
    // DBID cannot be compared with a fixed text, so its form is checked instead: exactly 32
    // hexadecimal digits, in exactly one row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM db WHERE ParamName = 'DBID' AND ParamValue REGEXP "
                                  "'^[0-9A-F]{32}$'")),
              (std::vector<std::string>{"1"}));
    // CreateDatabase was called without a password this time, so Pwd is empty, seen as the two
    // bars between Admin and 3. The listed rights beyond the first five columns of privileges and
    // status stay 0.
    EXPECT_EQ(Rows(QStringLiteral("SELECT UserID, Username, Pwd, PwdMethod, Enabled, AdminPriv, PrintPriv, UpdatePriv, "
                                  "StaffPriv, ActivityPriv, PermissionPriv, BankerPriv, MedicalPriv, SetWeeksPriv, "
                                  "MealPrepPriv, DeptID, WeekBegin, WeekEnd, StartScreen FROM user")),
              (std::vector<std::string>{"1|Admin||3|1|1|1|1|0|0|0|0|0|0|0|0|0|0|0"}));
    EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM log")).empty());
    EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM login")).empty());
    EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM evq")).empty());

    // The journal takes its first entry at once, and the program accepts the database.
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO log (FN, ItemType, RecordID, AllowUndo, UserID, LogDate, "
                                                "LogInfo) VALUES (?, 0, 0, 0, ?, ?, ?);"),
                                 {103, 1, QStringLiteral("2025-07-01 10:00:00"), QStringLiteral("first")}));
    EXPECT_TRUE(Data::ConnectDatabase());
}

// Every word the connection loads has its row in a new database, so no caption
// of a fresh database reads "ERROR: Database parameter ... not found"; the
// words a new database leaves empty load as plain captions (a level's mark
// stays empty), while their rows stay empty for the camp to set.
TEST_F(SchemaDatabase, ANewDatabaseHoldsEveryWordTheConnectionLoads)
{
    // Creation writes the rows and ConnectDatabase then loads the words from them; reading the
    // words before connecting would show values from an earlier connection.
    ASSERT_TRUE(BackupRestore::CreateDatabase());
    ASSERT_TRUE(Data::ConnectDatabase());
    // The words the connection loads.
    std::vector<std::pair<const char*, const QString*>> words;
    // Each pair holds a pointer to the loaded word itself, not a copy, so the checks read the
    // variable that ConnectDatabase filled.
    for (const Data::CampWord& word : Data::CampWords()) words.emplace_back(word.Name, word.Loaded);
    for (const auto& [name, loaded] : words) {
        // A row with an empty value still counts as found, so this separates a missing row from a
        // word that was left empty on purpose.
        EXPECT_TRUE(Data::FindDBParam(QLatin1String(name)).has_value()) << name;
        EXPECT_FALSE(loaded->contains(QStringLiteral("ERROR"))) << name << ": " << loaded->toStdString();
        // A name ending in Indicator must load empty and any other name must not:
        // StktLevel1Indicator stays blank, while StktLevel1Word becomes "Level 1".
        const bool mark = QLatin1String(name).endsWith(QLatin1String("Indicator"));
        EXPECT_EQ(loaded->isEmpty(), mark) << name << ": \"" << loaded->toStdString() << "\"";
    }
    // The stored value is still empty although the loaded caption is not, which shows that the
    // replacement happens on loading and is not written back to the database.
    EXPECT_EQ(Data::FindDBParam(QStringLiteral("CAL2Word")), QString());
    EXPECT_EQ(Data::CAL2Word, QStringLiteral("Counselor Type 2"));
    EXPECT_EQ(Data::StktLevel1Word, QStringLiteral("Level 1"));
}

// Two databases made new, even in one second, never share an identity: saved
// tabs and other per-database keys of one would be taken for the other's.
TEST_F(SchemaDatabase, EveryNewDatabaseHasAnIdentityOfItsOwn)
{
    // A set drops duplicates, so three creations leave three entries only if all the identities
    // differ.
    std::set<std::string> identities;
    for (int made = 0; made < 3; ++made) {
        ASSERT_TRUE(BackupRestore::CreateDatabase());
        // Connecting again is what brings the new row into Data::DBID; without it the loop would
        // collect the old value.
        ASSERT_TRUE(Data::ConnectDatabase());
        EXPECT_FALSE(Data::DBID.isEmpty());
        EXPECT_FALSE(Data::DBID.contains(QStringLiteral("ERROR")));
        identities.insert(Data::DBID.toStdString());
    }
    EXPECT_EQ(identities.size(), 3u);

    // A damaged database without the row has no identity to save tabs under.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM db WHERE ParamName = 'DBID'")));
    ASSERT_TRUE(Data::ConnectDatabase());
    EXPECT_TRUE(Data::DBID.isEmpty());
}

}  // namespace
