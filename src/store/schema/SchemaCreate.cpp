// Table creation from the column definitions, and the creation of a new database.

#include "schema/BackupRestore.h"

#include "data/App.h"
#include "data/CampWords.h"
#include "data/ColumnFit.h"
#include "data/Data.h"
#include "data/FieldInfo.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/PasswordDigest.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "schema/Connect.h"
#include "schema/UpgradeSteps.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace BackupRestore {

namespace {

const QString kEOL = QStringLiteral("\r\n");

using Data::BackQuoted;

// The column type of a type code, with its trailing comma; empty for a code
// that has no column type.
QString TypeText(const FieldInfo& field)
{
    switch (field.DataType) {
    case kVarchar: return QStringLiteral("varchar(%1) NOT NULL,").arg(field.Size);
    case kDateTime: return QStringLiteral("datetime NOT NULL,");
    case kFloat: return QStringLiteral("float NOT NULL,");
    case kInt: return QStringLiteral("int(11) NOT NULL,");
    case kTinyIntUnsigned: return QStringLiteral("tinyint(3) unsigned NOT NULL,");
    case kIntUnsigned: return QStringLiteral("int(10) unsigned NOT NULL,");
    case kAutoIncrement: return QStringLiteral("int(10) unsigned NOT NULL auto_increment,");
    default: return QString();
    }
}

CreationStepHook gCreationStepHook;

// Whether the creation must send nothing more: the connection the database
// is made on has lost its session (it is never opened again by itself: its
// next session could be on another database), or the creation gave its claim
// of the name up for a message (it is failing, and the name is free to
// another creation from then on).
bool CreationSessionLost() { return (Data::DB && Data::DB->Lost()) || Data::CreationClaimGivenUp(); }

// Runs the statements of the new database and remembers whether any failed.
// A failure has been shown to the user by the SQL routines; creation goes on,
// unless the session was lost: then nothing more is sent.
class Steps {
public:
    void Execute(const QString& sql, const QVariantList& params = {})
    {
        if (CreationSessionLost() || !Data::SQLExecute(sql, params)) ok_ = false;
    }
    void Script(const QString& sql)
    {
        if (CreationSessionLost() || !Data::SQLExecuteScript(sql)) ok_ = false;
    }
    void Fail() { ok_ = false; }
    bool Ok() const { return ok_ && !CreationSessionLost(); }

private:
    bool ok_ = true;
};

// The connection is kept from reconnecting while the database is made, and
// gets back what it had afterwards.
class CreationWithoutReconnect {
public:
    CreationWithoutReconnect() : connection_(Data::DB.get())
    {
        if (!connection_) return;
        was_ = connection_->ReconnectWhenLost();
        connection_->SetReconnectWhenLost(false);
    }
    ~CreationWithoutReconnect()
    {
        if (connection_ && Data::DB.get() == connection_) connection_->SetReconnectWhenLost(was_);
    }
    CreationWithoutReconnect(const CreationWithoutReconnect&) = delete;
    CreationWithoutReconnect& operator=(const CreationWithoutReconnect&) = delete;

private:
    Data::Connection* connection_;
    bool was_ = true;
};

// Tells the hook, if any, that a step begins; false when the session is gone
// (before the step or after the hook), so the creation stops at once.
bool BeginCreationStep(CreationStep step)
{
    if (gCreationStepHook) gCreationStepHook(step);
    return !CreationSessionLost();
}

// A CREATE TABLE text of the tables that are not record tables: head, one line
// per column, the key, and the tail, joined by line ends.
QString LiteralCreate(const QString& table, const QStringList& columns, const QString& keyColumn)
{
    QStringList lines;
    lines << QStringLiteral("CREATE TABLE `%1` (").arg(table);
    lines << columns;
    lines << QStringLiteral("PRIMARY KEY  (`%1`)").arg(keyColumn);
    lines << QStringLiteral(") ENGINE=InnoDB DEFAULT CHARSET=latin1;");
    return lines.join(kEOL);
}

QString DropText(const QString& table) { return QStringLiteral("DROP TABLE IF EXISTS `%1`;").arg(table); }

// An INSERT of several rows of the same columns, every value bound.
void InsertRows(Steps& steps, const QString& head, const std::vector<QVariantList>& rows)
{
    QStringList tuples;
    QVariantList params;
    for (const QVariantList& row : rows) {
        QStringList marks;
        for (const QVariant& value : row) {
            marks << QStringLiteral("?");
            params << value;
        }
        tuples << QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    steps.Execute(head + QStringLiteral(" VALUES ") + tuples.join(QLatin1Char(',')) + QLatin1Char(';'), params);
}

// The record tables in the order they are made; request gets an extra index
// right after it is made.
constexpr qint64 kCreationOrder[] = {
    ItemType::Act,         ItemType::ActLoc,      ItemType::Area,         ItemType::Btkt,
    ItemType::Bunk,        ItemType::Ctkt,        ItemType::Dept,         ItemType::EType,
    ItemType::Event,       ItemType::EGroup,      ItemType::Loc,          ItemType::Param,
    ItemType::Period,      ItemType::Skill,       ItemType::Staff,        ItemType::Stkt,
    ItemType::Travel,      ItemType::Unit,        ItemType::User,         ItemType::Request,
    ItemType::GoWith,      ItemType::Category,    ItemType::TimeOffPlan,  ItemType::TimeOffEntry,
    ItemType::Rule,        ItemType::ETypeSet,    ItemType::Medication,   ItemType::MissingPerson,
    ItemType::Session,     ItemType::BunkSession, ItemType::MedPrep,      ItemType::MealPrep,
    ItemType::LiveCheck,   ItemType::OutOfCamp,   ItemType::SignupDesc,   ItemType::SignupUnit,
    ItemType::SlackMsg,
};

void CreateLiteralTables(Steps& steps)
{
    // none: the one row that pick lists add as their "(None)" choice.
    steps.Execute(DropText(QStringLiteral("none")));
    steps.Execute(LiteralCreate(QStringLiteral("none"),
                                {QStringLiteral("`ID` int(10) unsigned NOT NULL,"),
                                 QStringLiteral("`Value` varchar(10) NOT NULL,"),
                                 QStringLiteral("`Value2` varchar(10) NOT NULL,"),
                                 QStringLiteral("`DisplayOrder` int(10) unsigned NOT NULL,")},
                                QStringLiteral("ID")));
    steps.Execute(QStringLiteral("INSERT INTO `none` (`ID`,`Value`,`Value2`,`DisplayOrder`) VALUES (?,?,?,?);"),
                  {0, QStringLiteral("(None)"), QStringLiteral("(None)"), 0});

    // db: the parameters of the database, one row per name.
    steps.Script(DropText(QStringLiteral("db")) + kEOL +
                 LiteralCreate(QStringLiteral("db"),
                               {QStringLiteral("`ID` int(10) unsigned NOT NULL auto_increment,"),
                                QStringLiteral("`ParamName` varchar(50) NOT NULL,"),
                                QStringLiteral("`ParamValue` varchar(100) NOT NULL,")},
                               QStringLiteral("ID")));
    steps.Execute(QStringLiteral("ALTER TABLE db ADD INDEX ParamName(ParamName);"));

    // log: the change journal.
    steps.Execute(DropText(QStringLiteral("log")));
    steps.Execute(QStringLiteral(
        "CREATE TABLE `log` (`LogID` int unsigned NOT NULL AUTO_INCREMENT,`FN` int NOT NULL,"
        "`ItemType` int DEFAULT NULL,`RecordID` int DEFAULT NULL,`AllowUndo` tinyint NOT NULL,"
        "`UserID` INT NOT NULL,`LogDate` DATETIME NOT NULL,`LogInfo` text NOT NULL,`JournalBI` text,"
        "`UndoUserID` INT,`UndoDate` DATETIME,PRIMARY KEY (`LogID`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3;"));
    steps.Execute(QStringLiteral("ALTER TABLE `log` ADD INDEX `UserID` (`UserID` ASC);"));
    steps.Execute(QStringLiteral("ALTER TABLE `log` ADD INDEX `LogDate` (`LogDate` ASC);"));

    // login: part of the schema, kept empty.
    steps.Script(DropText(QStringLiteral("login")) + kEOL +
                 LiteralCreate(QStringLiteral("login"),
                               {QStringLiteral("`UserID` int(10) unsigned NOT NULL,"),
                                QStringLiteral("`Login` datetime NOT NULL,"),
                                QStringLiteral("`Disconnect` datetime default NULL,"),
                                QStringLiteral("`IP` varchar(45) NOT NULL,"),
                                QStringLiteral("`ComputerName` varchar(45) NOT NULL,")},
                               QStringLiteral("UserID")));

    // autosched: the ways a camper ticket can have been scheduled.
    steps.Script(DropText(QStringLiteral("autosched")) + kEOL +
                 LiteralCreate(QStringLiteral("autosched"),
                               {QStringLiteral("`ID` int(10) unsigned NOT NULL,"),
                                QStringLiteral("`Method` varchar(30) NOT NULL,")},
                               QStringLiteral("ID")));
    InsertRows(steps, QStringLiteral("INSERT INTO `autosched` (`ID`,`Method`)"),
               {{60, QStringLiteral("Event Group")},
                {70, QStringLiteral("Event continues")},
                {80, QStringLiteral("Scanned Camper Barcode")},
                {90, QStringLiteral("Replicate Event")},
                {101, QStringLiteral("Phase 1")},
                {102, QStringLiteral("Phase 2")},
                {103, QStringLiteral("Phase 3")},
                {104, QStringLiteral("Phase 4")}});

    // evq: the cache of event ratings; a server restart may empty it.
    steps.Execute(DropText(QStringLiteral("evq")));
    steps.Execute(QStringLiteral(
        "CREATE TABLE `evq` (`EventID` INT NOT NULL, `EvQuality` INT NOT NULL, `Info` varchar(100) DEFAULT NULL, "
        "PRIMARY KEY (`EventID`)) ENGINE=MEMORY DEFAULT CHARSET=utf8;"));
}

void WriteStartingParameters(Steps& steps, const QString& today)
{
    const std::vector<std::pair<const char*, QString>> parameters = {
        {"DBVersion", QString::number(kSchemaVersion)},
        {"MaxWeek", QStringLiteral("1")},
        {"PublishWeekBegin", QStringLiteral("1")},
        {"PublishWeekEnd", QStringLiteral("1")},
        {"DefaultStaff", QStringLiteral("0")},
        {"CurParam", QStringLiteral("0")},
        {"DayOffBegins", QStringLiteral("1")},
        {"NitOffBegins", QStringLiteral("1")},
        {"FreePeriods", QStringLiteral("0")},
        {"MaxSkillLevel", QStringLiteral("99")},
        {"SchedMeals", QStringLiteral("0")},
        {"ShowHidden", QStringLiteral("0")},
        {"CampName", QStringLiteral("[New]")},
        {"DatabaseTitle", QStringLiteral("[New]")},
        {"OpenDate", today},
        {"TimeOffBegins", today},
        {"TimeOffEnds", today},
        {"UnitWord", QStringLiteral("Unit")},
        {"UnitWordPlural", QStringLiteral("Units")},
        {"BunkWord", QStringLiteral("Bunk")},
        {"BunkWordPlural", QStringLiteral("Bunks")},
        {"CITWord", QStringLiteral("CIT")},
        {"CAWord", QStringLiteral("CA")},
        {"CALWord", QStringLiteral("Counselor at Large")},
        {"STktFlaggedWord", QStringLiteral("Flagged")},
        {"LoginBanner", QStringLiteral("[New Scheduling Database]")},
        {"SkillSources", QString()},
        {"MagicNumber", QString::fromLatin1(Data::kMagicNumber)},
        // The rows the upgrade steps write into an older database, with the
        // values they write, so a new and an upgraded camp are alike.
        {"DayOffActLocID", QStringLiteral("0")},
        {"NitOffActLocID", QStringLiteral("0")},
        {"DayOffPeriodID", QStringLiteral("0")},
        {"NitOffPeriodID", QStringLiteral("0")},
        {"DayOffEndPeriodID", QStringLiteral("0")},
        {"MedPrepWarning", Data::Upgrade::MedPrepWarningText()},
        {"MealPrepWarning", Data::Upgrade::MealPrepWarningText()},
        {"SlackAuthToken", QString()},
        {"DBID", Data::Upgrade::NewDatabaseIdentity(QStringLiteral("[New]"), QDateTime::currentDateTime())},
        // A new database accepts this version of the program and later ones.
        {"MinClientVersion", App().Version},
    };
    // The other words the connection loads follow the listed ones, as a new
    // database holds them (most empty, as the settings window shows a word
    // never set): a missing row would read as an error text.
    const auto isWord = [](const char* name, const Data::CampWord& word) {
        return QLatin1String(name).compare(QLatin1String(word.Name), Qt::CaseInsensitive) == 0;
    };
    const auto listed = [&](const Data::CampWord& word) {
        return std::any_of(parameters.begin(), parameters.end(),
                           [&](const auto& parameter) { return isWord(parameter.first, word); });
    };
    const auto words = Data::CampWords();
    std::vector<QVariantList> rows;
    rows.reserve(parameters.size() + words.size());
    for (const auto& [name, value] : parameters) {
        rows.push_back({QString::fromLatin1(name), value});
        if (std::string_view(name) != "STktFlaggedWord") continue;
        for (const Data::CampWord& word : words)
            if (!listed(word)) rows.push_back({QString::fromLatin1(word.Name), QString::fromLatin1(word.Initial)});
    }
    InsertRows(steps, QStringLiteral("INSERT INTO db (`ParamName`, `ParamValue`)"), rows);
}

void CreateAdministrator(Steps& steps, const QString& password)
{
    const qint64 userID = Data::NewRecord(ItemType::User, QString(), 0);
    if (userID <= 0) {
        steps.Fail();
        return;
    }
    const QString userName = QStringLiteral("Admin");
    const QString digest =
        password.isEmpty() ? QString() : Data::PasswordDigest(Data::kCurrentPasswordMethod, password, userName);
    steps.Execute(QStringLiteral("UPDATE `user` SET `Username`=?, `Fullname`=?, `Enabled`=?, `AdminPriv`=?, "
                                 "`PwdMethod`=?, `Pwd`=? WHERE `UserID`=?;"),
                  {userName, QStringLiteral("Database Administrator"), 1, 1, Data::kCurrentPasswordMethod, digest,
                   userID});
}

}  // namespace

void AddField(qint64 itemType, qint64 fieldNumber, const QString& name, qint64 dataType, qint64 size, qint64 isKey,
              qint64 isIndexed, const QString& defaultValue)
{
    FieldInfo& field = App().Fields.MutableEntry(itemType - 10000, fieldNumber);
    field.Name = name;
    field.DataType = dataType;
    field.Size = size;
    field.IsKey = isKey == 1;
    field.IsIndexed = isIndexed == 1;
    field.InUse = true;
    field.DefaultValue = defaultValue;
}

std::span<const ExtraIndex> ExtraIndexes()
{
    static const ExtraIndex indexes[] = {
        {ItemType::Event, "ActLocID_Time", {"ActLocID", "Week", "Day", "PeriodID"}},
        {ItemType::Event, "ActLocID_DayOfCamp", {"ActLocID", "DayOfCamp"}},
        {ItemType::Event, "ActID_DayOfCamp", {"ActID", "DayOfCamp"}},
        {ItemType::Act, "MasterCalendar", {"MasterCalendar"}},
        {ItemType::Btkt, "BunkID_EventID", {"BunkID", "EventID"}},
        {ItemType::Btkt, "EventID_BunkID", {"EventID", "BunkID"}},
        {ItemType::Stkt, "StaffID_EventID", {"StaffID", "EventID"}},
        {ItemType::Stkt, "EventID_StaffID", {"EventID", "StaffID"}},
        {ItemType::Ctkt, "CamperStaffID_EventID", {"CamperStaffID", "EventID"}},
        {ItemType::Ctkt, "EventID_CamperStaffID", {"EventID", "CamperStaffID"}},
    };
    return indexes;
}

QString ExtraIndexText(const ExtraIndex& index)
{
    QStringList columns;
    for (const char* column : index.Columns) columns << BackQuoted(QLatin1String(column));
    return QStringLiteral("KEY ") + BackQuoted(QLatin1String(index.Name)) + QStringLiteral(" (") +
           columns.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString CreateTableSQL(qint64 itemType, bool execute)
{
    const QString table = Data::GetTableName(itemType);
    QString sql = QStringLiteral("DROP TABLE IF EXISTS ") + BackQuoted(table) + QLatin1Char(';') + kEOL +
                  QStringLiteral("CREATE TABLE ") + BackQuoted(table) + QStringLiteral(" (");

    for (qint64 n = 1; n <= FieldTable::kMaxField; ++n) {
        const FieldInfo& field = App().Fields.Entry(itemType - 10000, n);
        if (!field.InUse) continue;
        const QString type = TypeText(field);
        if (type.isEmpty()) {
            // An unknown code spoils the whole text, so running it fails visibly.
            sql = QStringLiteral("<<Can't handle data type %1>> ").arg(field.DataType);
        } else {
            sql += kEOL + BackQuoted(field.Name) + QLatin1Char(' ') + type;
        }
        if (field.IsKey) sql += kEOL + QStringLiteral("PRIMARY KEY (") + BackQuoted(field.Name) + QStringLiteral("),");
        if (field.IsIndexed) {
            sql += kEOL + QStringLiteral("KEY ") + BackQuoted(field.Name) + QStringLiteral(" (") +
                   BackQuoted(field.Name) + QStringLiteral("),");
        }
    }

    for (const ExtraIndex& index : ExtraIndexes()) {
        if (index.ItemType == itemType) sql += kEOL + ExtraIndexText(index) + QLatin1Char(',');
    }

    sql += kEOL + QStringLiteral("`UpdateBy` int(10) unsigned NOT NULL,") + kEOL +
           QStringLiteral("`UpdateDate` datetime NOT NULL,") + kEOL + QStringLiteral("`Seq` int(10) unsigned NOT NULL") +
           kEOL + QStringLiteral(") ENGINE=InnoDB DEFAULT CHARSET=latin1;");

    if (execute) Data::SQLExecuteScript(sql);
    return sql;
}

bool CreateDatabase(const QString& adminPassword)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The record tables are made from the column definitions; enter them if the
    // start-up has not.
    if (!App().Fields.Entry(ItemType::Act - 10000, 1).InUse) DefineFields();
    // Columns read before belong to the tables about to be replaced.
    Data::ForgetColumnDefinitions();

    // A lost session is never opened again here: the connection's next
    // session could be on another database, whose tables the statements
    // below would drop. The statement that meets the loss fails the creation.
    const CreationWithoutReconnect noReconnect;
    Steps steps;
    if (!BeginCreationStep(CreationStep::Tables)) return false;
    CreateLiteralTables(steps);
    for (const qint64 itemType : kCreationOrder) {
        steps.Script(CreateTableSQL(itemType, false));
        if (itemType == ItemType::Request) {
            steps.Execute(QStringLiteral("ALTER TABLE request ADD INDEX `UpdateDate`(`UpdateDate`);"));
        }
    }

    // The parameters go in before the stored functions are made, which take the
    // terminology words of the database.
    if (!BeginCreationStep(CreationStep::StartingRows)) return false;
    WriteStartingParameters(steps, today);
    CreateAdministrator(steps, adminPassword);

    // A view or a routine that could not be made fails the creation.
    if (!BeginCreationStep(CreationStep::Views)) return false;
    if (!CreateViews(true)) steps.Fail();
    if (!BeginCreationStep(CreationStep::Routines)) return false;
    if (!CreateFunctions(true)) steps.Fail();
    return steps.Ok();
}

SchemaObjects CreatedObjects()
{
    SchemaObjects objects;
    objects.Tables = {QStringLiteral("none"), QStringLiteral("db"), QStringLiteral("log"), QStringLiteral("login"),
                      QStringLiteral("autosched"), QStringLiteral("evq")};
    for (const qint64 itemType : kCreationOrder) objects.Tables << Data::GetTableName(itemType);
    objects.Views = ViewNames();
    objects.Functions = RoutineNames(false);
    objects.Procedures = RoutineNames(true);
    return objects;
}

void SetCreationStepHook(CreationStepHook hook) { gCreationStepHook = std::move(hook); }

}  // namespace BackupRestore
