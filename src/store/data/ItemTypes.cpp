/*
 * Maps item type codes to table names, display names, key columns and list orders. Most answers
 * come from one constant table, searched by code; codes that share another kind's table, or whose
 * name uses the configurable words, are handled before that search. Key columns come instead from
 * the field definitions loaded in App(), so those must be filled before a key is asked for. An
 * unknown code gives a readable marker text in double angle brackets, not an empty string, so
 * callers can't test for failure with isEmpty().
 */
#include "data/ItemTypes.h"

#include "data/App.h"
#include "data/Data.h"

#include <array>

namespace Data {

namespace {

// One kind of record. The array below states its size, which has to grow with its entries: one too
// many doesn't compile, while a size too large leaves an entry with code 0 and no table, which a
// search for ItemType::None would then find.
struct TableKind {
    qint64 code;
    const char* table;
    const char* recordName;  // nullptr: none (or built from the terminology words)
    const char* orderBy;     // nullptr: none
};

// The kinds with a table, in code order.
constexpr std::array<TableKind, 37> kTableKinds{{
    {ItemType::Dept, "dept", "Department", "`Name`"},
    {ItemType::Staff, "staff", "Person (Staff or Camper)", nullptr},
    {ItemType::Act, "act", "Activity", "`Name`"},
    {ItemType::Loc, "loc", "Location", "`Name`"},
    {ItemType::Bunk, "bunk", nullptr, "`DisplayOrder`"},
    {ItemType::Event, "event", "Event", nullptr},
    {ItemType::EType, "etype", "Event Type", "`Name`"},
    {ItemType::ActLoc, "actloc", "Activity/Location", "`Name`"},
    {ItemType::Skill, "skill", "Skill", nullptr},
    {ItemType::Area, "area", "Area", "`Name`"},
    {ItemType::Unit, "unit", nullptr, "`DisplayOrder`"},
    {ItemType::Period, "period", "Period", "`DisplayOrder`"},
    {ItemType::Stkt, "stkt", "Staff Assignment to Event", nullptr},
    {ItemType::Btkt, "btkt", nullptr, nullptr},
    {ItemType::Param, "param", "Automatic Scheduling Parameter Set", "`Name`"},
    {ItemType::Travel, "travel", "Travel Rule", "`Name`"},
    {ItemType::User, "user", "User", nullptr},
    {ItemType::EGroup, "egroup", "Event Group", nullptr},
    {ItemType::Ctkt, "ctkt", "Camper Assignment to Event", nullptr},
    {ItemType::OutOfCamp, "outofcamp", nullptr, nullptr},
    {ItemType::Request, "request", "Camper Request", nullptr},
    {ItemType::GoWith, "gowith", "Camper Request Go With", nullptr},
    {ItemType::Category, "category", "Activity Category", "`Name`"},
    {ItemType::TimeOffPlan, "timeoffplan", "Time Off Plan", "`Name`"},
    {ItemType::TimeOffEntry, "timeoffentry", "Time Off Plan Entry", nullptr},
    {ItemType::Rule, "rule", "Rule", nullptr},
    {ItemType::Medication, "medication", "Medication", nullptr},
    {ItemType::MissingPerson, "missingperson", "Missing Person", nullptr},
    {ItemType::Session, "session", "Session", "`DisplayOrder`"},
    {ItemType::BunkSession, "bunksession", "Session", nullptr},
    {ItemType::LiveCheck, "livecheck", nullptr, nullptr},
    {ItemType::MedPrep, "medprep", nullptr, nullptr},
    {ItemType::MealPrep, "mealprep", nullptr, nullptr},
    {ItemType::SignupDesc, "signupdesc", "Signup Description", "`Name`"},
    {ItemType::SignupUnit, "signupunit", "Signup Unit", nullptr},
    {ItemType::SlackMsg, "slackmsg", "Slack Message", nullptr},
    {ItemType::ETypeSet, "etypeset", "Event Type Set", nullptr},
}};

// Returns a pointer into the constant table, valid for the whole run, or nullptr for a code
// without an entry, such as Camper or FreeActLoc.
const TableKind* FindKind(qint64 code)
{
    for (const auto& kind : kTableKinds) {
        if (kind.code == code) return &kind;
    }
    return nullptr;
}

}  // namespace

QString GetTableName(qint64 itemType)
{
    // BunkList reads the same table as Bunk but has its own code, 10108, which is not in the table
    // of kinds.
    if (itemType == ItemType::BunkList) return QStringLiteral("bunk");
    if (itemType == ItemType::ActActLoc) return QStringLiteral("actactloc");
    if (const TableKind* kind = FindKind(itemType)) return QLatin1String(kind->table);
    return QStringLiteral("<<GetTableName: Unknown ItemType %1>>").arg(itemType);
}

QString GetRecordName(qint64 itemType)
{
    // The words for bunk and unit are read at each call, so a changed word shows at once; a
    // constant table couldn't hold them.
    switch (itemType) {
    case ItemType::None:
        return QStringLiteral("(None)");
    case ItemType::Bunk:
    case ItemType::BunkList:
        return BunkWord;
    case ItemType::Unit:
        return UnitWord;
    case ItemType::Btkt:
        return BunkWord + QStringLiteral(" Assignment to Event");
    case ItemType::ActActLoc:
        return QStringLiteral("Activity/Location");
    default:
        break;
    }
    // A kind without a fixed name, such as OutOfCamp, falls through to the marker text just like
    // an unknown code.
    if (const TableKind* kind = FindKind(itemType); kind && kind->recordName) return QLatin1String(kind->recordName);
    return QStringLiteral("<<GetRecordName: Unknown ItemType %1>>").arg(itemType);
}

QString GetKeyField(qint64 itemType)
{
    // These codes have no columns of their own looked up here: they borrow the key of the
    // activity, location or bunk rows they list.
    switch (itemType) {
    case ItemType::FreeActLoc:
    case ItemType::ActActLoc:
        return QStringLiteral("ActLocID");
    case ItemType::FindableAct:
        return QStringLiteral("ActID");
    case ItemType::BunkList:
        return QStringLiteral("BunkID");
    default:
        break;
    }
    // Only the first four fields are searched, so a key column must be defined among them. Event,
    // 10006, reads row 6; ETypeSet, 11045, reads row 1045. None would give row -10000 and throw.
    for (qint64 field = 1; field <= 4; ++field) {
        const auto& entry = App().Fields.Entry(itemType - 10000, field);
        // InUse is checked too because FieldTable::ClearInUse leaves the name and key flag of a
        // cleared entry in place.
        if (entry.InUse && entry.IsKey) return entry.Name;
    }
    return QStringLiteral("<<Can't find key field for record type %1>>").arg(itemType);
}

QString GetListOrderBy(qint64 itemType)
{
    if (itemType == ItemType::BunkList) return QStringLiteral("`DisplayOrder`");
    if (itemType == ItemType::ActActLoc) return QStringLiteral("`Name`");
    // A kind without an order, such as Staff, also gets the marker text, which is not valid SQL:
    // ask only for kinds that have an order.
    if (const TableKind* kind = FindKind(itemType); kind && kind->orderBy) return QLatin1String(kind->orderBy);
    return QStringLiteral("<<GetListOrderBy: Unknown ItemType>>");
}

bool IsRecordTable(const QString& table)
{
    // Only tables listed with a kind count: "BUNK" is found, "actactloc" is not, although
    // GetTableName can return it.
    for (const auto& kind : kTableKinds) {
        if (table.compare(QLatin1String(kind.table), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

}  // namespace Data
