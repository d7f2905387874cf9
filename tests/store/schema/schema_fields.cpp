// The column definitions that DefineFields enters, and AddField itself.

#include "data/App.h"
#include "data/FieldInfo.h"
#include "data/ItemTypes.h"
#include "schema/BackupRestore.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSet>

#include <map>
#include <vector>

using BackupRestore::FieldInfo;
using BackupRestore::FieldTable;

namespace {

// Every item type that has column definitions, found by walking the field table.
std::vector<qint64> DefinedItemTypes()
{
    std::vector<qint64> types;
    // Rows and columns are numbered from one. The first column in use is enough to list a type,
    // and the break then leaves the row, so a type with 43 columns is still listed once.
    for (qint64 row = 1; row <= FieldTable::kMaxRow; ++row) {
        for (qint64 n = 1; n <= FieldTable::kMaxField; ++n) {
            if (App().Fields.Entry(row, n).InUse) {
                // Row and item type differ by 10000: row 2 is type 10002 and row 1045 is type
                // 11045. Rows are walked upward, so the list comes out ascending, and the
                // comparison with a literal vector depends on that order.
                types.push_back(row + 10000);
                break;
            }
        }
    }
    return types;
}

// Collects copies of the entries in use, in column order. Unused entries are skipped without a
// trace, so the size is the number of used columns and equals the highest column number only when
// the numbering has no gap.
std::vector<FieldInfo> Columns(qint64 itemType)
{
    std::vector<FieldInfo> columns;
    for (qint64 n = 1; n <= FieldTable::kMaxField; ++n) {
        const FieldInfo& field = App().Fields.Entry(itemType - 10000, n);
        if (field.InUse) columns.push_back(field);
    }
    return columns;
}

// Gives a reference into the global table, not a copy: a later AddField or DefineFields shows
// through it. The entry may be an unused one, so tests that care look at InUse themselves.
const FieldInfo& Field(qint64 itemType, qint64 number) { return App().Fields.Entry(itemType - 10000, number); }

// InUse is compared along with the definition, so an entry used on one side only counts as a
// difference even when its texts and numbers agree. Names and defaults must match in case too.
bool SameEntry(const FieldInfo& a, const FieldInfo& b)
{
    return a.Name == b.Name && a.DataType == b.DataType && a.Size == b.Size && a.IsKey == b.IsKey &&
           a.IsIndexed == b.IsIndexed && a.InUse == b.InUse && a.DefaultValue == b.DefaultValue;
}

// The column definitions live in App(), which outlasts a single test. The fixture therefore
// rebuilds them on both sides of a test, and a test may overwrite entries freely.
class SchemaFields : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starting from an empty table means that whatever a test finds was entered by
        // DefineFields and is not left from earlier work in the same process.
        App().Fields = FieldTable();
        BackupRestore::DefineFields();
    }
    void TearDown() override
    {
        // Several tests here leave changed entries behind, such as the index flags on the Area
        // table, so the regular definitions are put back for whatever runs next.
        App().Fields = FieldTable();
        BackupRestore::DefineFields();
    }
};

TEST_F(SchemaFields, CatalogueHasItsTablesColumnsAndTypeCodes)
{
    const std::vector<qint64> types = DefinedItemTypes();
    const std::vector<qint64> expectedTypes = {
        10001, 10002, 10003, 10004, 10005, 10006, 10007, 10011, 10012, 10014, 10015, 10017, 10018,
        10019, 10020, 10022, 10025, 10026, 10028, 10037, 10039, 10040, 10041, 10042, 10043, 10044,
        10046, 10047, 10048, 10049, 10050, 10051, 10052, 10053, 10054, 10055, 11045};
    EXPECT_EQ(types, expectedTypes);

    // Counting by type code catches a column whose code changed while the total stayed the same.
    // The figures fit together: the seven codes add up to 359, and the 34 columns of code 33 are
    // the keys of the 37 tables less the three keyed by EventID.
    std::map<qint64, int> perCode;
    int total = 0;
    for (qint64 type : types) {
        for (const FieldInfo& field : Columns(type)) {
            ++perCode[field.DataType];
            ++total;
        }
    }
    EXPECT_EQ(total, 359);
    const std::map<qint64, int> expected = {{32, 159}, {8, 71}, {0, 64}, {33, 34}, {3, 14}, {1, 13}, {2, 4}};
    EXPECT_EQ(perCode, expected);
}

TEST_F(SchemaFields, ColumnCountsPerTable)
{
    // These counts also add up to 359. A column moved from one table to another leaves the total
    // and the counts per code unchanged, and only this comparison notices it.
    const std::map<qint64, size_t> expected = {
        {10001, 8},  {10002, 43}, {10003, 54}, {10004, 7},  {10005, 9},  {10006, 36}, {10007, 13}, {10011, 10},
        {10012, 7},  {10014, 2},  {10015, 6},  {10017, 12}, {10018, 5},  {10019, 3},  {10020, 14}, {10022, 5},
        {10025, 20}, {10026, 2},  {10028, 7},  {10037, 8},  {10039, 4},  {10040, 4},  {10041, 2},  {10042, 2},
        {10043, 7},  {10044, 6},  {10046, 14}, {10047, 11}, {10048, 7},  {10049, 3},  {10050, 3},  {10051, 3},
        {10052, 3},  {10053, 3},  {10054, 3},  {10055, 10}, {11045, 3}};
    for (const auto& [type, count] : expected) {
        EXPECT_EQ(Columns(type).size(), count) << "item type " << type;
    }
}

// Keys, numbering and the shape every reader relies on, for every table at once.
TEST_F(SchemaFields, EveryTableIsKeyedByColumnOneAndNumberedWithoutGaps)
{
    // In these three tables the first column is the event's own number, held as plain code 32
    // instead of the key code 33 used by the other tables.
    const QSet<qint64> keyedByEvent = {ItemType::LiveCheck, ItemType::MedPrep, ItemType::MealPrep};
    const QSet<qint64> knownCodes = {0, 1, 2, 3, 8, 32, 33};
    for (qint64 type : DefinedItemTypes()) {
        SCOPED_TRACE(Data::GetTableName(type).toStdString() + " " + std::to_string(type));
        const size_t count = Columns(type).size();
        for (qint64 n = 1; n <= FieldTable::kMaxField; ++n) {
            // With eight columns in use, 1 to 8 must be used and 9 onward must not. If column 3
            // were skipped and 9 used instead, the count would still be eight, but both 3 and 9
            // would fail here.
            EXPECT_EQ(Field(type, n).InUse, n <= static_cast<qint64>(count)) << "column " << n;
        }

        const FieldInfo& key = Field(type, 1);
        EXPECT_TRUE(key.IsKey);
        EXPECT_FALSE(key.IsIndexed);
        EXPECT_TRUE(key.DefaultValue.isEmpty());
        if (keyedByEvent.contains(type)) {
            EXPECT_EQ(key.DataType, 32);
            EXPECT_EQ(key.Name, QStringLiteral("EventID"));
        } else {
            EXPECT_EQ(key.DataType, 33);
        }

        QSet<QString> names;
        for (qint64 n = 1; n <= static_cast<qint64>(count); ++n) {
            const FieldInfo& field = Field(type, n);
            EXPECT_TRUE(knownCodes.contains(field.DataType)) << field.Name.toStdString();
            EXPECT_EQ(field.IsKey, n == 1) << field.Name.toStdString();
            EXPECT_EQ(field.DataType == 33, n == 1 && !keyedByEvent.contains(type)) << field.Name.toStdString();
            // The comparison works in both directions: a code 0 column without a size fails, and
            // so does a column of another code that carries one.
            EXPECT_EQ(field.Size > 0, field.DataType == 0) << field.Name.toStdString();
            EXPECT_LE(field.Name.toUtf8().size(), 32);
            EXPECT_LE(field.DefaultValue.toUtf8().size(), 32);
            // MySQL compares column names without regard to case, so two names that differ only in
            // case could not stand in one table. Lowering them first finds such a pair.
            EXPECT_FALSE(names.contains(field.Name.toLower())) << "duplicate " << field.Name.toStdString();
            names.insert(field.Name.toLower());
        }
    }
}

TEST_F(SchemaFields, DefaultsOfSelectedColumns)
{
    // Some date defaults are not fixed text but the date on which DefineFields ran, written as
    // yyyy-MM-dd.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    struct Case {
        qint64 type;
        qint64 number;
        const char* name;
        QString defaultValue;
    };
    // Defaults are compared as text, so the spelling counts: 2000-1-1 and 2000-01-01 are the same
    // day but different defaults. The name is checked with the number, so a shifted column is
    // reported as such.
    const std::vector<Case> cases = {
        {ItemType::Staff, 2, "Active", QStringLiteral("1")},
        {ItemType::Staff, 23, "Firstname", QStringLiteral("[First]")},
        {ItemType::Staff, 25, "Pname", QStringLiteral("[F.Last]")},
        {ItemType::Staff, 30, "StartDate", QStringLiteral("2000-1-1")},
        {ItemType::Staff, 31, "EndDate", QStringLiteral("2000-1-1")},
        {ItemType::Staff, 32, "BirthDate", today},
        {ItemType::Staff, 43, "Diet", QString()},
        {ItemType::Medication, 12, "StartDate", today},
        {ItemType::Medication, 13, "EndDate", today},
        {ItemType::Event, 5, "DayOfCamp", QStringLiteral("-1")},
        {ItemType::Session, 6, "DayBegin", QStringLiteral("-1")},
        {ItemType::Session, 7, "DayEnd", QStringLiteral("-1")},
        {ItemType::Period, 5, "LinesOnSchedule", QStringLiteral("3")},
        {ItemType::User, 4, "PwdMethod", QStringLiteral("3")},
        {ItemType::User, 8, "PrintPriv", QStringLiteral("1")},
        {ItemType::Rule, 5, "Description", QStringLiteral("[New Rule]")},
        {ItemType::Rule, 6, "SQL_Statement", QStringLiteral("SELECT ID, Info ...")},
        {ItemType::SlackMsg, 3, "SentDate", QStringLiteral("2000-01-01")},
        {ItemType::ActLoc, 10, "Findable", QStringLiteral("1")},
        {ItemType::Act, 54, "MinGenderMixedCampers", QStringLiteral("0")},
    };
    for (const Case& c : cases) {
        const FieldInfo& field = Field(c.type, c.number);
        EXPECT_EQ(field.Name, QString::fromLatin1(c.name)) << c.type << "/" << c.number;
        EXPECT_EQ(field.DefaultValue, c.defaultValue) << c.name;
    }
}

TEST_F(SchemaFields, SameNameDiffersBetweenTables)
{
    // Sizes belong to a table and column number together: column 2 is 15, 20 or 100 long depending
    // on the table.
    EXPECT_EQ(Field(ItemType::Dept, 2).Size, 15);
    EXPECT_EQ(Field(ItemType::Act, 2).Size, 20);
    EXPECT_EQ(Field(ItemType::Loc, 2).Size, 100);
    EXPECT_EQ(Field(ItemType::EType, 3).Name, QStringLiteral("NameOnBunkSched"));
    EXPECT_EQ(Field(ItemType::Rule, 6).Size, 2048);
}

TEST_F(SchemaFields, DefiningAgainGivesTheSameTableAndDropsStrayEntries)
{
    // A full copy is needed, since the calls below change the table in App() that a reference
    // would point to.
    const FieldTable before = App().Fields;

    // A stray definition in a row the catalogue leaves empty, a changed one and
    // one past the end of a table.
    BackupRestore::AddField(10030, 4, QStringLiteral("Stray"), 32, 0, 0, 1, QStringLiteral("0"));
    BackupRestore::AddField(ItemType::Bunk, 2, QStringLiteral("Changed"), 3, 0, 1, 0, QStringLiteral("9"));
    BackupRestore::AddField(ItemType::Bunk, 20, QStringLiteral("Extra"), 3, 0, 0, 0, QStringLiteral("9"));
    BackupRestore::DefineFields();

    // Item type 10030 lands in row 30, which has no definitions of its own, so only clearing the
    // table can remove the stray entry.
    EXPECT_FALSE(App().Fields.Entry(30, 4).InUse);
    EXPECT_FALSE(Field(ItemType::Bunk, 20).InUse);
    for (qint64 row = 1; row <= FieldTable::kMaxRow; ++row) {
        for (qint64 n = 1; n <= FieldTable::kMaxField; ++n) {
            const FieldInfo& a = before.Entry(row, n);
            const FieldInfo& b = App().Fields.Entry(row, n);
            if (!a.InUse && !b.InUse) continue;  // unused entries may keep old text
            ASSERT_TRUE(SameEntry(a, b)) << "row " << row << " column " << n;
        }
    }
}

TEST_F(SchemaFields, AddFieldReplacesTheWholeEntry)
{
    BackupRestore::AddField(ItemType::Staff, 30, QStringLiteral("StartDate"), 1, 0, 0, 1, QStringLiteral("2025-06-29"));
    // This reference stays bound to the table's entry, so after the second AddField the same
    // variable shows the new contents.
    const FieldInfo& field = Field(ItemType::Staff, 30);
    EXPECT_EQ(field.DefaultValue, QStringLiteral("2025-06-29"));
    EXPECT_TRUE(field.IsIndexed);

    // Name, code, size, both flags and the default all differ from the first call, so a value that
    // survived the replacement would show up below.
    BackupRestore::AddField(ItemType::Staff, 30, QStringLiteral("Other"), 0, 12, 1, 0, QString());
    EXPECT_EQ(field.Name, QStringLiteral("Other"));
    EXPECT_EQ(field.DataType, 0);
    EXPECT_EQ(field.Size, 12);
    EXPECT_TRUE(field.IsKey);
    EXPECT_FALSE(field.IsIndexed);
    EXPECT_TRUE(field.InUse);
    EXPECT_TRUE(field.DefaultValue.isEmpty());
}

TEST_F(SchemaFields, KeyAndIndexFlagsAreTrueOnlyForOne)
{
    struct Case {
        qint64 argument;
        bool expected;
    };
    // Only exactly 1 sets a flag. The values 2, -1 and 11 would be true under C++ rules but must
    // come out false here, for the key and the index flag alike.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}, Case{11, false}}) {
        BackupRestore::AddField(ItemType::Area, 3, QStringLiteral("X"), 32, 0, c.argument, c.argument, QString());
        EXPECT_EQ(Field(ItemType::Area, 3).IsKey, c.expected) << c.argument;
        EXPECT_EQ(Field(ItemType::Area, 3).IsIndexed, c.expected) << c.argument;
    }
}

}  // namespace
