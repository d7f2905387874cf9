/*
 * Builds a whole synthetic camp in memory from the sizes and the seed of a CampSpec, then writes
 * it into an empty database. The make steps run in a fixed order, since later ones look up the IDs
 * and indexes that earlier ones left in the generator's vectors, and all of them draw from one
 * random stream, so the same spec gives the same rows. Rows pile up in one TableWriter per table
 * and reach the server only after the last step has finished. The tables are then written in the
 * order their writers were created, each in a transaction of its own, followed by the camp
 * parameters and a refresh of the table statistics. The first failure ends the run with its reason
 * in the result.
 */
#include "CampGenerator.h"

#include "data/App.h"
#include "data/FieldInfo.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

namespace CampGen {

// ------------------------------------------------------------------ sizes

namespace {
// Rounds to the nearest whole number, halves away from zero, and then lifts the result to the
// minimum. At scale 0.01 the 50 bunks come to 0.5, which rounds to 1 and is lifted to 2.
qint64 Scaled(double scale, double full, qint64 minimum)
{
    return std::max<qint64>(minimum, std::llround(full * scale));
}
}  // namespace

qint64 CampSpec::Bunks() const { return Scaled(Scale, 50, 2); }
// Integer division, so a second copy starts only at 100 bunks: scale 1.9 gives 95 bunks and still
// one copy, scale 2 gives two.
qint64 CampSpec::Copies() const { return std::max<qint64>(1, Bunks() / 50); }
// Capped by the bunks so that no unit is left without one; a camp of 2 bunks has 2 units, not 8.
qint64 CampSpec::Units() const { return std::min<qint64>(8 * Copies(), Bunks()); }
// At least two campers a bunk, which lets a bunk of a half-season unit have a camper in either
// session.
qint64 CampSpec::Campers() const { return std::max(2 * Bunks(), Scaled(Scale, 600, 4)); }
// The floor covers a leader for each unit and one counselor for each bunk, with six people over.
// MakePeople counts on this when it fills those posts without checking the total.
qint64 CampSpec::Staff() const { return std::max(Bunks() + Units() + 6, Scaled(Scale, 200, 4)); }
// At scale 1 this is 80, the 40 entries of kActivities once plain and once as an advanced group.
qint64 CampSpec::Activities() const { return Scaled(Scale, 80, 4); }
// The 4 added are the shared locations at the head of kLocations. At least 3 program locations
// come on top, so the remainders taken in LocationIndex never divide by zero.
qint64 CampSpec::Locations() const { return Scaled(Scale, 36, 3) + 4; }

// Counts what the table writers wrote. The parameter rows of WriteParameters are not entered in
// Rows and so are not in the total.
qint64 CampResult::TotalRows() const
{
    qint64 total = 0;
    for (const TableRows& t : Rows) total += t.Rows;
    return total;
}

// The name is compared with its case. A table that was not written gives 0, the same as one
// written without rows.
qint64 CampResult::RowsOf(const QString& table) const
{
    for (const TableRows& t : Rows)
        if (t.Table == table) return t.Rows;
    return 0;
}

namespace {

// Gives every whole number, and every bool passed through it, the same 64-bit type when it is
// bound.
QVariant I(qint64 value) { return QVariant::fromValue<qlonglong>(value); }
QString S(const char* text) { return QString::fromUtf8(text); }

// SplitMix64: the same numbers on every platform and standard library.
class Random {
public:
    // One generator serves the whole camp, so an added, dropped or moved draw anywhere changes
    // everything generated after it.
    explicit Random(quint64 seed) : state_(seed ^ 0x5DEECE66DULL) {}
    quint64 Next()
    {
        // The state moves on by a fixed odd step, wrapping at 64 bits as unsigned arithmetic does;
        // the lines below only mix a copy of it.
        quint64 z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    qint64 Below(qint64 n) { return n <= 0 ? 0 : static_cast<qint64>(Next() % static_cast<quint64>(n)); }
    // Both ends are included: Between(1, 7) is 1 + Below(7). When high is below low, Below gets 0
    // or less and the answer is low, with no number drawn.
    qint64 Between(qint64 low, qint64 high) { return low + Below(high - low + 1); }
    // The shift keeps the upper 53 bits, as many as a double holds exactly, and the factor is 1 /
    // 2^53. The value is thus at least 0 and below 1, so p = 0 never succeeds and p = 1 always
    // does.
    bool Chance(double p) { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0) < p; }
    // The list must not be empty: Below(0) answers 0, and that element would not exist. Callers
    // test for this first or pass a list known to be filled.
    template <typename T>
    const T& Pick(const std::vector<T>& items)
    {
        return items[static_cast<size_t>(Below(static_cast<qint64>(items.size())))];
    }
    // Fisher-Yates from the back: the last open place is swapped with a random one up to and
    // including itself. A list of n items takes n - 1 draws, and an empty list or a single item
    // takes none.
    template <typename T>
    void Shuffle(std::vector<T>& items)
    {
        for (size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[static_cast<size_t>(Below(static_cast<qint64>(i)))]);
    }

private:
    quint64 state_;
};

// ------------------------------------------------------------ the writer

// Collects the rows of one table and writes them with multi-row INSERTs of
// bound values in one transaction. Columns the generator does not give take
// their defaults from the column definitions; the audit columns are filled
// from the stamp the generator passes with each row.
class TableWriter {
public:
    // Who entered a row, when, and its sequence number: the values of the three audit columns that
    // end every INSERT.
    struct Stamp {
        qint64 By = 1;
        QString When;
        qint64 Seq = 0;
    };

    // Matches the caller's columns, whatever their case, with the column definitions of the table.
    // For each defined column it records either the position of the value in the caller's rows or
    // the default to use, so the INSERT names every column in definition order while callers list
    // only what they care about.
    TableWriter(qint64 itemType, const QStringList& columns, std::function<Stamp()> stamper)
        : table_(Data::GetTableName(itemType)), given_(columns.size()), stamper_(std::move(stamper))
    {
        QHash<QString, int> position;
        for (int i = 0; i < columns.size(); ++i) position.insert(columns[i].toLower(), i);
        // Field numbers start at 1 and may have gaps; slots not in use are passed over.
        for (qint64 n = 1; n <= BackupRestore::FieldTable::kMaxField; ++n) {
            const BackupRestore::FieldInfo& field = App().Fields.Entry(itemType - 10000, n);
            if (!field.InUse) continue;
            names_ << Data::BackQuoted(field.Name);
            // -1 marks a column the caller does not give; Write then takes the entry at the same
            // place in defaults_. names_, source_ and defaults_ must grow together here, as Write
            // pairs them by position.
            source_.push_back(position.value(field.Name.toLower(), -1));
            defaults_.push_back(DefaultOf(field));
            // Names that were matched are struck off, so whatever remains after the loop is a name
            // the table does not have.
            position.remove(field.Name.toLower());
        }
        // A misspelt column stops the run here, before anything is written, instead of silently
        // leaving the real column at its default.
        if (!position.isEmpty())
            throw std::logic_error("not a column of " + table_.toStdString() + ": " +
                                   position.keys().join(QLatin1Char(',')).toStdString());
        // These three have no entry in source_ or defaults_. Their order must stay that of the
        // values Add appends: user, time, sequence.
        names_ << QStringLiteral("`UpdateBy`") << QStringLiteral("`UpdateDate`") << QStringLiteral("`Seq`");
    }

    // The values are complete before the stamp is drawn, so the order of the
    // random draws does not depend on the compiler's order of arguments.
    void Add(QVariantList values) { Add(std::move(values), stamper_()); }

    // Takes a stamp given by the caller and so draws no random numbers.
    void Add(QVariantList values, const Stamp& stamp)
    {
        // A row with one value too many or too few would shift the values behind it into the wrong
        // columns, so it is refused at once.
        if (values.size() != given_) throw std::logic_error("wrong number of values for " + table_.toStdString());
        // The stamp lands right behind the given values, at positions given_, given_ + 1 and
        // given_ + 2, where Write looks for it.
        values << I(stamp.By) << stamp.When << I(stamp.Seq);
        rows_.push_back(std::move(values));
    }

    qint64 Count() const { return static_cast<qint64>(rows_.size()); }
    const QString& Table() const { return table_; }

    // Sends the collected rows in batches within one transaction. A table without rows is a
    // success and sends no statement. When a statement fails the method returns before Commit, so
    // none of the batches has been committed.
    bool Write()
    {
        if (rows_.empty()) return true;
        const qsizetype width = names_.size();
        // Keeps a statement to about 24000 bound values and 2000 rows. With 30 columns that is 800
        // rows; with 6 columns the division gives 4000 and the cap makes it 2000. The lower bound
        // of 1 keeps the loop below moving.
        const size_t perStatement = static_cast<size_t>(std::clamp<qsizetype>(24000 / width, 1, 2000));
        const QString head = QStringLiteral("INSERT INTO `") + table_ + QStringLiteral("` (") +
                             names_.join(QLatin1Char(',')) + QStringLiteral(") VALUES ");
        // One group of placeholders, as many as there are names including the audit columns.
        QString tuple = QStringLiteral("(?");
        for (qsizetype i = 1; i < width; ++i) tuple += QStringLiteral(",?");
        tuple += QLatin1Char(')');

        Data::Transaction transaction;
        // The text of a full batch is built once and used again, as full batches differ only in
        // their values. With 4500 rows at 2000 a statement, the first and second share a text and
        // the last 500 rows get one of their own.
        QString fullText;
        for (size_t first = 0; first < rows_.size(); first += perStatement) {
            const size_t count = std::min(perStatement, rows_.size() - first);
            QString text;
            if (count == perStatement && !fullText.isEmpty()) {
                text = fullText;
            } else {
                QStringList tuples;
                for (size_t i = 0; i < count; ++i) tuples << tuple;
                text = head + tuples.join(QLatin1Char(','));
                if (count == perStatement) fullText = text;
            }
            QVariantList params;
            params.reserve(static_cast<qsizetype>(count) * width);
            // The values go in row by row and, within a row, in the order of names_: the defined
            // columns first, then the audit columns. The placeholders are filled by position, so
            // this order is all that ties a value to its column.
            for (size_t r = first; r < first + count; ++r) {
                const QVariantList& row = rows_[r];
                for (size_t c = 0; c < source_.size(); ++c)
                    params << (source_[c] >= 0 ? row[source_[c]] : defaults_[c]);
                params << row[given_] << row[given_ + 1] << row[given_ + 2];
            }
            if (!Data::SQLExecute(text, params)) return false;
        }
        return transaction.Commit();
    }

private:
    // Turns a column's stored default into a value of the column's kind. Texts and times are
    // passed as they stand; anything not listed is taken as a whole number.
    static QVariant DefaultOf(const BackupRestore::FieldInfo& field)
    {
        switch (field.DataType) {
        case BackupRestore::kVarchar:
        case BackupRestore::kDateTime: return field.DefaultValue;
        case BackupRestore::kFloat: return field.DefaultValue.toDouble();
        default: return I(field.DefaultValue.toLongLong());
        }
    }

    QString table_;
    // The number of values a caller gives with a row, which is also the position of the first
    // audit value in a stored row.
    qsizetype given_;
    std::function<Stamp()> stamper_;
    QStringList names_;
    // For each defined column, the position of its value in a row, or -1 for the default.
    std::vector<int> source_;
    std::vector<QVariant> defaults_;
    std::vector<QVariantList> rows_;
};

// ------------------------------------------------------------ camp content

const char* const kBoysNames[] = {
    "Aaron",  "Adam", "Alex",  "Andrew",    "Ben",   "Caleb", "Charlie", "Daniel", "David", "Dylan", "Eli",    "Ethan",
    "Evan",   "Gabe", "Harry", "Henry",     "Isaac", "Jack",  "Jacob",   "Jake",   "James", "Jonah", "Josh",   "Julian",
    "Leo",    "Liam", "Logan", "Lucas",     "Luke",  "Max",   "Micah",   "Miles",  "Nate",  "Noah",  "Oliver", "Owen",
    "Parker", "Ryan", "Sam",   "Sebastian", "Simon", "Theo",  "Tyler",   "Will",   "Wyatt", "Zach"};
const char* const kGirlsNames[] = {"Abby",   "Alice", "Amelia", "Anna",   "Ava",    "Bella", "Chloe",  "Claire",
                                   "Ella",   "Ellie", "Emily",  "Emma",   "Eva",    "Grace", "Hannah", "Harper",
                                   "Isabel", "Ivy",   "Jade",   "Julia",  "Leah",   "Lily",  "Lucy",   "Maya",
                                   "Mia",    "Molly", "Naomi",  "Nora",   "Olivia", "Paige", "Rachel", "Rose",
                                   "Ruby",   "Sadie", "Sarah",  "Sophie", "Stella", "Tess",  "Violet", "Zoe"};
// The apostrophe in O'Brien needs no escaping, because the rows are sent as bound values and never
// pasted into the SQL text.
const char* const kLastNames[] = {
    "Abrams", "Baker",   "Bennett", "Brooks",  "Carter",  "Chen",     "Cohen",  "Collins", "Cooper",  "Davis",
    "Diaz",   "Edwards", "Evans",   "Fischer", "Foster",  "Garcia",   "Gold",   "Gordon",  "Graham",  "Green",
    "Hall",   "Harris",  "Hayes",   "Hughes",  "Jackson", "Jensen",   "Kaplan", "Kelly",   "Kim",     "King",
    "Klein",  "Lee",     "Levin",   "Lewis",   "Lopez",   "Marks",    "Martin", "Meyer",   "Miller",  "Mitchell",
    "Moore",  "Morgan",  "Murphy",  "Nelson",  "Nguyen",  "O'Brien",  "Parker", "Patel",   "Perry",   "Peters",
    "Price",  "Reed",    "Reyes",   "Rivera",  "Roberts", "Rosen",    "Ross",   "Russell", "Sanders", "Schwartz",
    "Scott",  "Shapiro", "Singh",   "Stein",   "Stewart", "Sullivan", "Taylor", "Thomas",  "Turner",  "Walker",
    "Ward",   "Weiss",   "White",   "Wood",    "Wright",  "Young"};
const char* const kNicknames[] = {"Ace", "Buzz", "Cricket", "Dash", "Moose", "Pip", "Scout", "Sunny", "Tank", "Ziggy"};
const char* const kDiets[] = {"Vegetarian", "Gluten free", "Nut allergy", "Dairy free", "Kosher"};

struct DeptDef {
    const char* name;
    const char* description;
};
// The first seven run program activities.
constexpr int kProgramDepts = 7;
// Positions in kDepts, not DeptIDs. The ID is one higher: the kitchen at position 7 is department
// 8.
constexpr int kKitchen = 7, kOffice = 8, kHealth = 9;
// The order matters: activities name their department by position, and the program departments
// must come before the others, since random choices and loops take positions 0 to kProgramDepts -
// 1.
const DeptDef kDepts[] = {
    {"Waterfront", "Swimming, boating and the lake"},
    {"Athletics", "Team sports and fields"},
    {"Arts", "Arts and crafts studios"},
    {"Adventure", "Climbing, ropes, archery and riflery"},
    {"Nature", "Nature, camping and gardening"},
    {"Performing Arts", "Music, dance and theater"},
    {"Tennis", "Tennis courts"},
    {"Kitchen", "Dining hall and kitchen"},
    {"Office", "Camp office"},
    {"Health Center", "Nurses and the health center"},
};

const char* const kCategories[] = {"Aquatics",        "Sports", "Arts & Crafts",  "Outdoor",
                                   "Performing Arts", "Meals",  "Evening Program"};
// Positions in kCategories; the CategoryID written is one higher.
constexpr int kMealsCategory = 5, kEveningCategory = 6;

// Locations refer to these by position; the AreaID is the position plus 1.
const char* const kAreas[] = {"Lakefront", "Upper Fields", "Lower Fields", "Arts Village", "Main Camp", "Woods"};

struct LocDef {
    const char* name;
    int area;
};
// The first four are shared: several events may use them at once.
constexpr int kSharedLocations = 4;
// Positions in kLocations. Because even the smallest camp has the shared locations, these also
// serve directly as location indexes.
constexpr int kDiningHall = 0, kCampfire = 1, kRecHall = 2;
// kActivities names its locations by position here, and MakeActivities tests a few positions by
// number, so a new location belongs at the end. Entries past the camp's number of locations are
// not created; LocationIndex folds references to them.
const LocDef kLocations[] = {
    {"Dining Hall", 4},
    {"Campfire Circle", 5},
    {"Rec Hall", 4},
    {"Flagpole Field", 4},
    {"Swim Dock", 0},
    {"Soccer Field", 1},
    {"Arts Barn", 3},
    {"Archery Range", 2},
    {"Theater", 4},
    {"Tennis Courts 1-4", 1},
    {"Nature Cabin", 5},
    {"Boat Dock", 0},
    {"Basketball Court A", 1},
    {"Pottery Studio", 3},
    {"Climbing Tower", 5},
    {"Music Room", 3},
    {"Baseball Field", 1},
    {"Sailing Shed", 0},
    {"Woodshop", 3},
    {"Ropes Course", 5},
    {"Gym", 4},
    {"Lacrosse Field", 1},
    {"Dance Studio", 3},
    {"Riflery Range", 2},
    {"Pool", 0},
    {"Softball Field", 2},
    {"Jewelry Studio", 3},
    {"Mountain Bike Trail", 5},
    {"Volleyball Court", 2},
    {"Waterski Dock", 0},
    {"Photo Lab", 3},
    {"Gaga Pit", 2},
    {"Track", 1},
    {"Hockey Rink", 2},
    {"Outpost Campsite", 5},
    {"Library", 4},
    {"Beach", 0},
    {"Tennis Courts 5-8", 1},
    {"Garden", 5},
    {"Fishing Pier", 0},
};

// The pattern from which MakeActivities makes the plain activity, its advanced group and their
// copies at further sites.
struct ActDef {
    const char* name;
    const char* abbrev;
    // Position in kDepts, to be one of the program departments: staffing looks for heads and
    // specialists there.
    int dept;
    // Position in kCategories. Category 0 also raises the staff an activity needs to two.
    int category;
    int location;        // index into kLocations
    int secondLocation;  // -1: none
    bool permission;     // campers need a qualification
    // 0 when campers of any age may come. An advanced group asks for at least 12 whatever stands
    // here.
    int minAge;
};
// In an order that mixes departments, so a small camp still has a bit of everything.
const ActDef kActivities[] = {
    {"Swim Instruction", "Swim", 0, 0, 4, 24, false, 0},
    {"Soccer", "Soccer", 1, 1, 5, -1, false, 0},
    {"Arts & Crafts", "Arts", 2, 2, 6, -1, false, 0},
    {"Archery", "Arch", 3, 3, 7, -1, false, 0},
    {"Drama", "Drama", 5, 4, 8, -1, false, 0},
    {"Tennis", "Tennis", 6, 1, 9, 37, false, 0},
    {"Nature Lore", "Nature", 4, 3, 10, -1, false, 0},
    {"Canoeing", "Canoe", 0, 0, 11, -1, false, 0},
    {"Basketball", "BBall", 1, 1, 12, 20, false, 0},
    {"Pottery", "Pottery", 2, 2, 13, -1, false, 0},
    {"Climbing", "Climb", 3, 3, 14, -1, true, 0},
    {"Music", "Music", 5, 4, 15, -1, false, 0},
    {"Baseball", "Base", 1, 1, 16, -1, false, 0},
    {"Sailing", "Sail", 0, 0, 17, -1, true, 10},
    {"Woodworking", "Wood", 2, 2, 18, -1, false, 0},
    {"Ropes Course", "Ropes", 3, 3, 19, -1, true, 0},
    {"Gymnastics", "Gym", 1, 1, 20, -1, false, 0},
    {"Lacrosse", "Lax", 1, 1, 21, -1, false, 0},
    {"Dance", "Dance", 5, 4, 22, -1, false, 0},
    {"Riflery", "Rifle", 3, 3, 23, -1, true, 11},
    {"Water Polo", "WPolo", 0, 0, 24, -1, false, 0},
    {"Softball", "SBall", 1, 1, 25, -1, false, 0},
    {"Jewelry", "Jewel", 2, 2, 26, -1, false, 0},
    {"Mountain Biking", "MtnBike", 3, 3, 27, -1, true, 12},
    {"Volleyball", "VBall", 1, 1, 28, -1, false, 0},
    {"Waterskiing", "Ski", 0, 0, 29, -1, true, 10},
    {"Photography", "Photo", 2, 2, 30, -1, false, 0},
    {"Gaga", "Gaga", 1, 1, 31, -1, false, 0},
    {"Track & Field", "Track", 1, 1, 32, -1, false, 0},
    {"Hockey", "Hockey", 1, 1, 33, -1, false, 0},
    {"Camping Skills", "Camping", 4, 3, 34, -1, false, 0},
    {"Chess", "Chess", 5, 4, 35, -1, false, 0},
    {"Kayaking", "Kayak", 0, 0, 36, 11, false, 0},
    {"Tennis Drills", "TDrill", 6, 1, 37, 9, false, 0},
    {"Gardening", "Garden", 4, 3, 38, -1, false, 0},
    {"Fishing", "Fish", 4, 3, 39, -1, false, 0},
    {"Diving", "Dive", 0, 0, 24, -1, false, 0},
    {"Ultimate Frisbee", "Ultimate", 1, 1, 5, 21, false, 0},
    {"Yoga", "Yoga", 5, 4, 22, -1, false, 0},
    {"Improv", "Improv", 5, 4, 8, -1, false, 0},
};
constexpr qint64 kActivityKinds = static_cast<qint64>(std::size(kActivities));

// A kind of unit; a larger camp has several units of the same kind.
struct UnitDef {
    const char* name;
    const char* code;
    int gender;  // 1 male, 2 female
    int age;     // youngest age
};
// The first two entries are the youngest, and MakeUnitsBunksSessions relies on that when it gives
// half sessions to the kinds at positions 0 and 1.
const UnitDef kUnits[] = {
    {"Junior Boys", "JB", 1, 8},   {"Junior Girls", "JG", 2, 8},   {"Inter Boys", "IB", 1, 10},
    {"Inter Girls", "IG", 2, 10},  {"Senior Boys", "SB", 1, 12},   {"Senior Girls", "SG", 2, 12},
    {"Pioneer Boys", "PB", 1, 14}, {"Pioneer Girls", "PG", 2, 14},
};
constexpr qint64 kUnitKinds = static_cast<qint64>(std::size(kUnits));
// A camp of several copies has each kind of unit that many times.
const UnitDef& UnitKind(qint64 unit) { return kUnits[unit % kUnitKinds]; }
// " 2" for a second copy of a unit, location or activity, nothing for the first.
QString CopySuffix(qint64 copy) { return copy == 0 ? QString() : QLatin1Char(' ') + QString::number(copy + 1); }

// A period of the day; its PeriodID is its position in kPeriods plus 1.
struct PeriodDef {
    const char* name;
    int type;  // 1 activity period, 2 meal
    // Numbers the three meals and the evening from 1 to 4; 0 for the other periods.
    int medicationTime;
};
const PeriodDef kPeriods[kPeriodsPerDay] = {
    {"Breakfast", 2, 1}, {"Period 1", 1, 0}, {"Period 2", 1, 0}, {"Lunch", 2, 2},
    {"Period 3", 1, 0},  {"Elective", 1, 0}, {"Dinner", 2, 3},   {"Evening", 1, 4},
};
// PeriodIDs, so they start at 1. They must follow the order of kPeriods, and they also index the
// sets of DayState.
constexpr int kBreakfast = 1, kPeriod1 = 2, kPeriod2 = 3, kLunch = 4, kPeriod3 = 5, kElective = 6, kDinner = 7,
              kEvening = 8;

// Event types, ETypeID = position + 1.
enum EType { kReg = 1, kElectiveType, kMeal, kEveningType, kDoublePeriod };

// Person kinds (StaffType).
constexpr qint64 kCounselor = 1, kCAL = 2, kUnitLeader = 3, kDeptHead = 4, kSpecialist = 5, kOther = 6, kCAL2 = 7,
                 kCIT = 12, kCA = 13, kCamper = 14;

// ------------------------------------------------------------ the model

struct Person {
    // The StaffID, which campers share with the staff: the staff are numbered from 1 and the
    // campers go on after the last of them.
    qint64 id = 0;
    qint64 type = 0;
    qint64 gender = 0;
    qint64 unit = 0;  // UnitID, 0 none
    qint64 bunk = 0;  // BunkID, 0 none
    qint64 dept = 0;  // DeptID, 0 none
    qint64 age = 0;
    // Weekdays from 1 for Sunday to 7 for Saturday, as WeekdayOfDay gives them. They stay 0 for
    // campers.
    qint64 dayOff = 0, nightOff = 0;
    // Weeks count from 1 and both ends belong to the session. CamperInCamp tests them.
    qint64 firstWeek = 1, lastWeek = 1;  // campers: the weeks of their session
};

struct Activity {
    qint64 id = 0;
    const ActDef* def = nullptr;
    QString name;
    qint64 dept = 0;  // DeptID
    // What the events of the activity are built from: the staff to look for, the places, and the
    // youngest age admitted.
    qint64 minStaff = 1, maxCampers = 16, minAge = 0;
    bool permission = false;
    bool advanced = false;
};

// An activity held at one place. id is the database's ActLocID, while the other two are positions
// in the generator's vectors and must not be written as IDs.
struct ActLoc {
    qint64 id = 0;
    qint64 act = 0;       // index into activities
    qint64 location = 0;  // index into locations
};

// Runs once for one camp: its vectors and counters start empty and are only ever added to. Besides
// the rows it keeps a small model of the camp (people, bunks, places, permissions), because the
// events must fit together and nothing is read back from the database.
class Generator {
public:
    // The spec is kept by reference and must outlive the generator. The random stream starts from
    // its seed alone, so neither the clock nor the server influences the rows.
    explicit Generator(const CampSpec& spec) : spec_(spec), random_(spec.Seed) {}

    // Checks the database, makes all rows, then writes them. When a table fails, the tables before
    // it stay written and are listed in Rows, so a failed run leaves a partly filled database
    // behind.
    CampResult Run()
    {
        CampResult result;
        // The first field of the activity table stands for all definitions. Without them the
        // writers would find no columns and refuse the first name they are given.
        if (!App().Fields.Entry(ItemType::Act - 10000, 1).InUse) {
            result.Error = QStringLiteral("The column definitions are not entered (BackupRestore::DefineFields)");
            return result;
        }
        if (!CheckEmpty(result)) return result;
        openWeekday_ = spec_.OpenDate.dayOfWeek() % 7 + 1;

        // The order is part of the result. MakeUsers must come before the first row that draws a
        // stamp, places before activities, units before people, and people and skills before the
        // events that use them. Swapping two steps that draw random numbers would also change the
        // camp a seed stands for.
        MakeCampParameters();
        MakeUsers();
        MakeDepartmentsAndPlaces();
        MakeActivities();
        MakePeriodsAndTypes();
        MakeUnitsBunksSessions();
        MakePeople();
        MakeSkills();
        MakeTimeOff();
        MakeEvents();

        // Only now does anything go to the server. The time taken covers building the statements
        // as well as running them.
        for (TableWriter* writer : writers_) {
            QElapsedTimer timer;
            timer.start();
            if (!writer->Write()) {
                result.Error = QStringLiteral("Writing table ") + writer->Table() + QStringLiteral(" failed");
                return result;
            }
            // Nanoseconds divided by a million: the time of the table in milliseconds, with
            // fractions.
            result.Rows.push_back(TableRows{writer->Table(), writer->Count(), timer.nsecsElapsed() / 1e6});
        }
        if (!WriteParameters()) {
            result.Error = QStringLiteral("Writing the camp parameters failed");
            return result;
        }
        // Fresh statistics, so that the first queries on the new camp are
        // planned for its real size.
        QStringList tables;
        for (TableWriter* writer : writers_) tables << Data::BackQuoted(writer->Table());
        Data::RowSet analyzed;
        // ANALYZE TABLE answers with rows, so it goes through the call for queries. One statement
        // names all the tables.
        if (!tables.isEmpty() &&
            !Data::SQLSelect(analyzed, QStringLiteral("ANALYZE TABLE ") + tables.join(QLatin1Char(',')))) {
            result.Error = QStringLiteral("Analyzing the tables failed");
            return result;
        }
        result.Ok = true;
        return result;
    }

private:
    const CampSpec& spec_;
    Random random_;
    qint64 openWeekday_ = 1;
    // The writers in order of creation, which is the order of writing. The pointers stay good
    // while owned_ grows, since each writer lives in an allocation of its own.
    std::vector<TableWriter*> writers_;
    std::vector<std::unique_ptr<TableWriter>> owned_;
    std::vector<std::pair<QString, QString>> parameters_;

    // Kept as a member because its rows are added long after it is created: MakePeople adds them
    // once the heads have IDs.
    TableWriter* dept_ = nullptr;
    // The UserIDs a stamp may name. Never empty once MakeUsers has run, which Pick needs.
    std::vector<qint64> users_;
    std::vector<qint64> deptIds_;      // by kDepts index
    std::vector<qint64> locationIds_;  // by location index
    // By location index, like the vectors of IDs and kinds around it; one entry is added to each
    // for every location.
    std::vector<bool> locationShared_;
    std::vector<qint64> locationKinds_;  // by location index: index into kLocations
    std::vector<Activity> activities_;  // program activities
    // Meals and the evening program are held apart from activities_ and actLocs_, so the random
    // choice of a program activity can never land on them.
    qint64 mealAct_[3] = {0, 0, 0};     // breakfast, lunch, dinner ActID
    qint64 mealActLoc_[3] = {0, 0, 0};
    qint64 eveningAct_ = 0;
    std::vector<qint64> eveningActLocs_;
    std::vector<ActLoc> actLocs_;  // program activity-locations
    std::vector<qint64> unitIds_;
    std::vector<qint64> unitOfBunk_;  // by bunk index: unit index
    std::vector<qint64> bunkIds_;
    std::vector<std::vector<qint64>> bunksOfUnit_;  // unit index -> bunk indexes
    // By unit index: whether the unit's campers come in two groups, one for each half of the
    // season.
    std::vector<bool> unitHalfSessions_;
    // The person at index i has StaffID i + 1. The pools below hold indexes into this vector, not
    // IDs.
    std::vector<Person> staff_;
    // The camper at index i has StaffID staff_.size() + i + 1.
    std::vector<Person> campers_;
    std::vector<std::vector<size_t>> campersOfBunk_;  // bunk index -> camper indexes
    std::vector<std::vector<size_t>> staffOfDept_;    // dept index -> staff indexes (heads, specialists)
    std::vector<size_t> flexibleStaff_;               // others who can take any activity
    std::vector<size_t> unitLeaders_;                 // unit index -> staff index
    // Filled by MakeSkills and asked when campers choose electives, so that nobody signs up for an
    // activity that needs a qualification they lack.
    QSet<QPair<qint64, qint64>> permissions_;         // (camper StaffID, ActID)

    // Creates the writer of a table and enters it for writing. The reference stays valid as more
    // writers are added. Rows added without a stamp of their own draw one from Stamp().
    TableWriter& Writer(qint64 itemType, const QStringList& columns)
    {
        owned_.push_back(std::make_unique<TableWriter>(itemType, columns, [this] { return Stamp(); }));
        writers_.push_back(owned_.back().get());
        return *owned_.back();
    }

    // Each draw goes into a variable of its own, which fixes their order. The time falls on one of
    // the 30 days before opening, from 08:00:00 to 17:59:59.
    TableWriter::Stamp Stamp()
    {
        // Entered by one of the office users during the month before camp.
        const qint64 daysBefore = random_.Between(1, 30);
        const int hour = static_cast<int>(random_.Between(8, 17));
        const int minute = static_cast<int>(random_.Below(60));
        const int second = static_cast<int>(random_.Below(60));
        // One row in five counts as changed again, with a sequence number from 1 to 3; the others
        // keep 0.
        const qint64 seq = random_.Chance(0.2) ? random_.Between(1, 3) : 0;
        const qint64 by = random_.Pick(users_);
        const QDateTime when(spec_.OpenDate.addDays(-daysBefore), QTime(hour, minute, second));
        return {by, Data::SQLDateTimeText(when), seq};
    }

    QString SqlDate(const QDate& date) const { return date.toString(QStringLiteral("yyyy-MM-dd")); }
    // Days of camp count from 0, the opening day.
    QDate DateOfDay(qint64 day) const { return spec_.OpenDate.addDays(day); }
    // Qt counts Monday as 1 to Sunday as 7. The remainder turns Sunday into 0, so the result runs
    // from 1 for Sunday over 2 for Monday to 7 for Saturday.
    qint64 WeekdayOfDay(qint64 day) const { return DateOfDay(day).dayOfWeek() % 7 + 1; }

    // The generated IDs start at 1 in every table but the users' and would collide with rows
    // already there, so a database holding people, events, activities or bunks is refused. Admin
    // and the column definitions do not count.
    bool CheckEmpty(CampResult& result)
    {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT (SELECT COUNT(*) FROM staff) + (SELECT COUNT(*) FROM event) + "
                                            "(SELECT COUNT(*) FROM act) + (SELECT COUNT(*) FROM bunk) AS n"))) {
            result.Error = QStringLiteral("The database cannot be read");
            return false;
        }
        if (rows.Column(QStringLiteral("n")).IntegerValue() != 0) {
            result.Error = QStringLiteral("The database already holds people, activities, bunks or events");
            return false;
        }
        return true;
    }

    // -------------------------------------------------------- parameters

    void MakeCampParameters()
    {
        // Days count from 0, so the last one is Days() - 1. The same number is written as MaxDay.
        const QDate close = DateOfDay(spec_.Days() - 1);
        // Collected as texts here and written by WriteParameters after all tables. No random
        // numbers are drawn.
        parameters_ = {
            {QStringLiteral("CampName"), QStringLiteral("Camp Lakeview")},
            {QStringLiteral("DatabaseTitle"),
             QStringLiteral("Camp Lakeview %1 (seed %2)").arg(spec_.OpenDate.year()).arg(spec_.Seed)},
            {QStringLiteral("OpenDate"), SqlDate(spec_.OpenDate)},
            {QStringLiteral("MaxWeek"), QString::number(spec_.Weeks)},
            {QStringLiteral("MaxDay"), QString::number(spec_.Days() - 1)},
            {QStringLiteral("PublishWeekBegin"), QStringLiteral("1")},
            {QStringLiteral("PublishWeekEnd"), QString::number(spec_.Weeks)},
            {QStringLiteral("PublishDateBegin"), SqlDate(spec_.OpenDate)},
            {QStringLiteral("PublishDateEnd"), SqlDate(close)},
            {QStringLiteral("TimeOffBegins"), SqlDate(spec_.OpenDate)},
            {QStringLiteral("TimeOffEnds"), SqlDate(close)},
            // The camp's words for the three levels of a staff assignment.
            {QStringLiteral("StktLevel1Word"), QStringLiteral("Primary")},
            {QStringLiteral("StktLevel1Indicator"), QStringLiteral("P")},
            {QStringLiteral("StktLevel2Word"), QStringLiteral("Secondary")},
            {QStringLiteral("StktLevel2Indicator"), QStringLiteral("S")},
            {QStringLiteral("StktLevel3Word"), QStringLiteral("Assist")},
            {QStringLiteral("StktLevel3Indicator"), QStringLiteral("A")},
        };
    }

    // Deletes the named parameters and inserts them again in one transaction, so a value that was
    // already in the table is replaced instead of appearing twice, and parameters not named here
    // keep theirs.
    bool WriteParameters()
    {
        Data::Transaction transaction;
        QStringList marks, tuples;
        QVariantList names, rows;
        // Builds both statements in one pass: names for the DELETE, and name and value in turn for
        // the INSERT, each with matching placeholders.
        for (const auto& [name, value] : parameters_) {
            marks << QStringLiteral("?");
            names << name;
            tuples << QStringLiteral("(?,?)");
            rows << name << value;
        }
        if (!Data::SQLExecute(
                QStringLiteral("DELETE FROM db WHERE ParamName IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                names))
            return false;
        if (!Data::SQLExecute(
                QStringLiteral("INSERT INTO db (`ParamName`, `ParamValue`) VALUES ") + tuples.join(QLatin1Char(',')),
                rows))
            return false;
        return transaction.Commit();
    }

    // The office users who enter the camp; Admin (UserID 1) is there already.
    // They have no password, so nobody logs in with them.
    void MakeUsers()
    {
        users_ = {1};
        TableWriter& user = Writer(
            ItemType::User, {QStringLiteral("UserID"), QStringLiteral("Username"), QStringLiteral("Fullname"),
                             QStringLiteral("AdminPriv"), QStringLiteral("StaffPriv"), QStringLiteral("ActivityPriv"),
                             QStringLiteral("SetWeeksPriv"), QStringLiteral("MedicalPriv")});
        const std::array<std::pair<const char*, const char*>, 4> office = {{{"director", "Camp Director"},
                                                                            {"office", "Office Manager"},
                                                                            {"program", "Program Director"},
                                                                            {"nurse", "Head Nurse"}}};
        // Starts behind Admin, so the four users get the IDs 2 to 5. The tests on id below depend
        // on their order in the list.
        qint64 id = 2;
        for (const auto& [login, name] : office) {
            const bool director = id == 2;
            // The director (2) gets the administrator and week-setting rights, the first three the
            // rights on staff and activities, and the nurse (5) only the medical one. The stamp is
            // given, entered by Admin 60 days before opening, so this step draws no random
            // numbers.
            user.Add({I(id), S(login), S(name), I(director), I(id <= 4), I(id <= 4), I(director), I(id == 5)},
                     {1, SqlDate(spec_.OpenDate.addDays(-60)) + QStringLiteral(" 09:00:00"), 0});
            // From here on, stamps may name this user.
            users_.push_back(id++);
        }
    }

    void MakeDepartmentsAndPlaces()
    {
        // The rows come once the heads exist (MakePeople).
        dept_ = &Writer(ItemType::Dept, {QStringLiteral("DeptID"), QStringLiteral("Name"),
                                         QStringLiteral("Description"), QStringLiteral("HeadStaffID"),
                                         QStringLiteral("AsstHeadStaffID"), QStringLiteral("PrintDeptRosters")});
        // The IDs are fixed now, although the rows follow later, because activities and people
        // refer to them.
        for (size_t i = 0; i < std::size(kDepts); ++i) deptIds_.push_back(static_cast<qint64>(i) + 1);

        TableWriter& category = Writer(ItemType::Category, {QStringLiteral("CategoryID"), QStringLiteral("Name")});
        for (size_t i = 0; i < std::size(kCategories); ++i) category.Add({I(qint64(i) + 1), S(kCategories[i])});

        TableWriter& area = Writer(ItemType::Area, {QStringLiteral("AreaID"), QStringLiteral("Name")});
        for (size_t i = 0; i < std::size(kAreas); ++i) area.Add({I(qint64(i) + 1), S(kAreas[i])});

        TableWriter& loc =
            Writer(ItemType::Loc, {QStringLiteral("LocID"), QStringLiteral("Name"), QStringLiteral("MultipleEvents"),
                                   QStringLiteral("AreaID"), QStringLiteral("SpecialMeals")});
        const qint64 count = spec_.Locations();
        const qint64 kinds = static_cast<qint64>(std::size(kLocations));
        for (qint64 i = 0; i < count; ++i) {
            // Past the list, second sites of the program locations: "Pool 2".
            const qint64 kind = i < kinds ? i : kSharedLocations + (i - kSharedLocations) % (kinds - kSharedLocations);
            // Worked through for location index 60: the kind is 4 + 56 % 36 = 24, the pool, and
            // the copy is 2 + 20 / 36 = 2, so it is named "Pool 2". Index 76 comes to kind 4 and
            // copy 3, "Swim Dock 3". Shared locations are not repeated.
            const qint64 copy = i < kinds ? 1 : 2 + (i - kinds) / (kinds - kSharedLocations);
            QString name = S(kLocations[kind].name);
            if (copy > 1) name += QLatin1Char(' ') + QString::number(copy);
            const bool shared = kind < kSharedLocations;
            // Four things are noted at the same index: the ID, whether it is shared, its kind and,
            // in the table, its row.
            locationIds_.push_back(i + 1);
            locationShared_.push_back(shared);
            locationKinds_.push_back(kind);
            // The area is turned from a position into an ID by adding 1. Only the dining hall is
            // marked for special meals.
            loc.Add({I(i + 1), name, I(shared), I(kLocations[kind].area + 1), I(kind == kDiningHall)});
        }
    }

    // A location of the list that exists in this camp: small camps fold the
    // program locations onto the ones they have.
    qint64 LocationIndex(qint64 kind) const
    {
        // In a camp of 7 locations, kind 9 is not there and becomes 4 + (9 - 4) % 3 = 6. The
        // shared places are left out of the folding, so a program activity never ends up in the
        // dining hall.
        const qint64 count = static_cast<qint64>(locationIds_.size());
        if (kind < count) return kind;
        return kSharedLocations + (kind - kSharedLocations) % (count - kSharedLocations);
    }
    // The location of the list at its site (0 the first, 1 its second ...)
    // when the camp has that site, else at the first.
    qint64 LocationIndex(qint64 kind, qint64 site) const
    {
        const qint64 kinds = static_cast<qint64>(std::size(kLocations));
        // The reverse of the numbering in MakeDepartmentsAndPlaces: the pool (24) at site 1 gives
        // 40 + 0 * 36 + 20 = 60, the index of "Pool 2". The two formulas must change together.
        const qint64 index = kinds + (site - 1) * (kinds - kSharedLocations) + (kind - kSharedLocations);
        // Site 0, a shared place, or a site this camp does not have goes to the one-argument
        // version, which always finds a location.
        if (site == 0 || kind < kSharedLocations || index >= static_cast<qint64>(locationIds_.size()))
            return LocationIndex(kind);
        return index;
    }

    // Makes the program activities with their locations, then the three meals and the evening
    // program. The ActIDs run on through all of them, so those four come right after the last
    // program activity.
    void MakeActivities()
    {
        TableWriter& act = Writer(ItemType::Act, {QStringLiteral("ActID"),
                                                  QStringLiteral("Name"),
                                                  QStringLiteral("SignupName"),
                                                  QStringLiteral("NameOnSchedules"),
                                                  QStringLiteral("Abbrev"),
                                                  QStringLiteral("Description"),
                                                  QStringLiteral("SignupDescription"),
                                                  QStringLiteral("DeptID"),
                                                  QStringLiteral("CategoryID"),
                                                  QStringLiteral("MinStaff"),
                                                  QStringLiteral("StaffRatio"),
                                                  QStringLiteral("MinSkilledStaff"),
                                                  QStringLiteral("MinCampers"),
                                                  QStringLiteral("MaxCampers"),
                                                  QStringLiteral("TargetCampers"),
                                                  QStringLiteral("MaxCampersHardLimit"),
                                                  QStringLiteral("CamperSchedType"),
                                                  QStringLiteral("MinAgeCamper"),
                                                  QStringLiteral("MinAgeStaff"),
                                                  QStringLiteral("MaxPerDayBunk"),
                                                  QStringLiteral("MaxPerDayCamper"),
                                                  QStringLiteral("PermissionRequired"),
                                                  QStringLiteral("MaxBunks"),
                                                  QStringLiteral("Cost"),
                                                  QStringLiteral("MedsNeeded"),
                                                  QStringLiteral("SpecialMeals"),
                                                  QStringLiteral("CountAsSched")});
        TableWriter& actloc =
            Writer(ItemType::ActLoc,
                   {QStringLiteral("ActLocID"), QStringLiteral("Name"), QStringLiteral("ActID"),
                    QStringLiteral("LocID"), QStringLiteral("ScheduleOrder"), QStringLiteral("LocationQuality"),
                    QStringLiteral("RainyDay"), QStringLiteral("HotDay")});
        // Shared by the loop, the meals and the evening program, which keeps the IDs free of gaps
        // and duplicates.
        qint64 actId = 0, actLocId = 0;
        // Adds the row that places an activity at a location and returns its ActLocID. The
        // location is an index into the vectors, not a LocID; order ranks the places of one
        // activity.
        auto addActLoc = [&](qint64 actIdOfRow, qint64 location, qint64 order) {
            const qint64 kind = locationKinds_[size_t(location)];
            const QString name = S(kLocations[kind].name);
            // The values stand in braces, which C++ evaluates from left to right, so the two
            // random draws keep their order on every compiler. Kinds 8 and 20 are the theater and
            // the gym, marked for rainy days together with the rec hall.
            actloc.Add({I(++actLocId), name.left(20), I(actIdOfRow), I(locationIds_[size_t(location)]), I(order),
                        I(random_.Between(1, 5)), I(kind == kRecHall || kind == 8 || kind == 20),
                        I(random_.Chance(0.2))});
            return actLocId;
        };

        const qint64 count = spec_.Activities();
        for (qint64 i = 0; i < count; ++i) {
            // Past the end of the list it starts again. Index 45 is "Adv Tennis" (entry 5, level
            // 45 / 40 % 2 = 1, site 0), and index 85 is "Tennis 2" (entry 5, level 0, site 85 / 80
            // = 1).
            const ActDef& def = kActivities[i % kActivityKinds];
            // The activity and its advanced group, then (in a camp of several
            // copies) the two again at the second sites of their locations.
            const qint64 level = i / kActivityKinds % 2;
            const qint64 site = i / (2 * kActivityKinds);
            Activity a;
            a.id = ++actId;
            a.def = &def;
            a.advanced = level > 0;
            const QString suffix = CopySuffix(site);
            // The name is cut before the suffix is added, so that 20 characters hold both and the
            // copies stay distinct. "Adv Swim Instruction" just fits; its second site becomes "Adv
            // Swim Instructi 2".
            a.name = ((level == 0 ? QString() : QStringLiteral("Adv ")) + S(def.name)).left(20 - suffix.size()) + suffix;
            a.dept = deptIds_[size_t(def.dept)];
            // Two staff for water activities and for those that need a qualification, else one.
            a.minStaff = def.category == 0 || def.permission ? 2 : 1;
            // Plain activities take 18, 20, 22 or 24 campers. An advanced group has 12 places and
            // draws no random number here.
            a.maxCampers = a.advanced ? 12 : 18 + 2 * random_.Below(4);
            a.minAge = std::max<qint64>(def.minAge, a.advanced ? 12 : 0);
            a.permission = def.permission;
            // At most an "A", eight letters and the site number, for example "AUltimate2", which
            // is exactly the 10 characters that are kept.
            const QString abbrev = (a.advanced ? QStringLiteral("A") : QString()) + S(def.abbrev).left(8) +
                                   (site == 0 ? QString() : QString::number(site + 1));
            // The values follow the column list above one for one, and only their number is
            // checked, so two swapped values of the same kind would go unnoticed.
            act.Add({I(a.id),
                     a.name,
                     a.name,
                     a.name,
                     abbrev.left(10),
                     a.name + (a.advanced ? QStringLiteral(" for experienced campers") : QStringLiteral(" at camp")),
                     QStringLiteral("Come and try ") + a.name + QLatin1Char('.'),
                     I(a.dept),
                     I(def.category + 1),
                     I(a.minStaff),
                     I(8),
                     I(a.permission ? 1 : 0),
                     I(4),
                     I(a.maxCampers),
                     I(a.maxCampers - 4),
                     I(a.permission),
                     I(1),
                     I(a.minAge),
                     I(18),
                     I(2),
                     I(1),
                     I(a.permission),
                     I(2),
                     a.permission ? 12.5 : 0.0,
                     I(0),
                     I(0),
                     I(1)});
            activities_.push_back(a);
            // ActLoc refers to the activity by this index, so it has to be taken after the push.
            const qint64 activityIndex = static_cast<qint64>(activities_.size()) - 1;
            const qint64 first = LocationIndex(def.location, site);
            actLocs_.push_back({addActLoc(a.id, first, 1), activityIndex, first});
            // In a small camp both places may fold onto one. With 8 locations the pool (24)
            // becomes 4 + 20 % 4 = 4, the swim dock itself, and a second row would put the
            // activity at the same place twice.
            if (def.secondLocation >= 0 && LocationIndex(def.secondLocation, site) != first) {
                const qint64 second = LocationIndex(def.secondLocation, site);
                actLocs_.push_back({addActLoc(a.id, second, 2), activityIndex, second});
            }
        }

        // The meals and the evening program: camp-wide, at shared locations.
        const char* const meals[] = {"Breakfast", "Lunch", "Dinner"};
        // The indexes 0, 1 and 2 are what MakeEvents passes to MakeMeal for breakfast, lunch and
        // dinner.
        for (int m = 0; m < 3; ++m) {
            mealAct_[m] = ++actId;
            // A meal needs no staff and has no limit on campers; it may come once a day for a bunk
            // and does not count as scheduled.
            act.Add({I(actId),
                     S(meals[m]),
                     S(meals[m]),
                     S(meals[m]),
                     QString::fromLatin1(meals[m]).left(5),
                     S(meals[m]),
                     S(meals[m]),
                     I(deptIds_[kKitchen]),
                     I(kMealsCategory + 1),
                     I(0),
                     I(0),
                     I(0),
                     I(0),
                     I(0),
                     I(0),
                     I(0),
                     I(0),
                     I(0),
                     I(0),
                     I(1),
                     I(1),
                     I(0),
                     I(0),
                     0.0,
                     I(1),
                     I(1),
                     I(0)});
            mealActLoc_[m] = addActLoc(actId, kDiningHall, 1);
        }
        eveningAct_ = ++actId;
        act.Add({I(actId),
                 QStringLiteral("Evening Program"),
                 QStringLiteral("Evening Program"),
                 QStringLiteral("Evening"),
                 QStringLiteral("Eve"),
                 QStringLiteral("Unit evening program"),
                 QStringLiteral("Evening program"),
                 I(deptIds_[kOffice]),
                 I(kEveningCategory + 1),
                 I(1),
                 I(0),
                 I(0),
                 I(0),
                 I(0),
                 I(0),
                 I(0),
                 I(0),
                 I(0),
                 I(0),
                 I(1),
                 I(1),
                 I(0),
                 I(0),
                 0.0,
                 I(0),
                 I(0),
                 I(1)});
        // The braces fix the order of the two calls, so the campfire circle gets the lower
        // ActLocID and the first place in the list, which the sign-up events use.
        eveningActLocs_ = {addActLoc(actId, kCampfire, 1), addActLoc(actId, kRecHall, 2)};
    }

    void MakePeriodsAndTypes()
    {
        TableWriter& period = Writer(ItemType::Period, {QStringLiteral("PeriodID"), QStringLiteral("Name"),
                                                        QStringLiteral("PeriodType"), QStringLiteral("MedicationTime"),
                                                        QStringLiteral("DisplayOrder"), QStringLiteral("Header1")});
        // The position in kPeriods gives both the PeriodID and the display order.
        for (int i = 0; i < kPeriodsPerDay; ++i)
            period.Add({I(i + 1), S(kPeriods[i].name), I(kPeriods[i].type), I(kPeriods[i].medicationTime), I(i + 1),
                        QString::fromUtf8(kPeriods[i].name).left(15)});

        TableWriter& etype =
            Writer(ItemType::EType,
                   {QStringLiteral("ETypeID"), QStringLiteral("Name"), QStringLiteral("NameOnBunkSched"),
                    QStringLiteral("Description"), QStringLiteral("SchedCampersForGroup"),
                    QStringLiteral("CamperSignup"), QStringLiteral("NoStaffRequired"), QStringLiteral("SignupStyle"),
                    QStringLiteral("SignupDescription"), QStringLiteral("SignupDisplayOrder"),
                    QStringLiteral("ParentETypeID")});
        struct TypeDef {
            const char* name;
            const char* onBunk;
            const char* description;
            int group, signup, noStaff;
        };
        // The IDs are handed out by position, so this list must keep the order of the EType enum,
        // which the events use.
        const TypeDef types[] = {
            {"Reg", "", "Regular bunk activity", 0, 0, 0},          {"Elective", "Elect", "Camper elective", 1, 1, 0},
            {"Meal", "", "Meal in the dining hall", 0, 0, 1},       {"Evening", "Eve", "Unit evening program", 0, 0, 0},
            {"Double", "x2", "Activity over two periods", 0, 0, 0},
        };
        qint64 id = 0;
        for (const TypeDef& t : types) {
            ++id;
            // Every type is offered under itself.
            etype.Add({I(id), S(t.name), S(t.onBunk), S(t.description), I(t.group), I(t.signup), I(t.noStaff),
                       I(t.signup), S(t.description), I(id), I(id)});
        }

        // Electives may be held at every program activity-location.
        TableWriter& set = Writer(
            ItemType::ETypeSet, {QStringLiteral("ETypeSetID"), QStringLiteral("ETypeID"), QStringLiteral("ActLocID")});
        qint64 setId = 0;
        for (const ActLoc& al : actLocs_) set.Add({I(++setId), I(kElectiveType), I(al.id)});
    }

    void MakeUnitsBunksSessions()
    {
        // Deals the bunks out to the units, names them, and then makes the sessions and says which
        // of them each bunk takes part in.
        const qint64 units = spec_.Units();
        const qint64 bunks = spec_.Bunks();
        bunksOfUnit_.resize(size_t(units));
        for (qint64 u = 0; u < units; ++u) {
            unitIds_.push_back(u + 1);
            // The youngest two units come for half the season, one group in each half.
            unitHalfSessions_.push_back(spec_.Weeks >= 2 && units >= 4 && u % kUnitKinds < 2);
        }
        TableWriter& bunk =
            Writer(ItemType::Bunk, {QStringLiteral("BunkID"), QStringLiteral("Name"), QStringLiteral("Description"),
                                    QStringLiteral("ExternalName"), QStringLiteral("UnitID"), QStringLiteral("Gender"),
                                    QStringLiteral("Trainee"), QStringLiteral("DisplayOrder")});
        // Counts the bunks of each kind over all copies of a unit, so that the names of two units
        // of one kind do not clash.
        std::vector<qint64> bunksOfKind(size_t(kUnitKinds), 0);
        for (qint64 b = 0; b < bunks; ++b) {
            // Dealt in turn, so units differ by at most one bunk: 50 bunks over 8 units give the
            // first two units 7 and the others 6.
            const qint64 u = b % units;
            // The bunk's number within its own unit, used for the display order, unlike the number
            // in its name.
            const qint64 number = static_cast<qint64>(bunksOfUnit_[size_t(u)].size()) + 1;
            bunkIds_.push_back(b + 1);
            unitOfBunk_.push_back(u);
            bunksOfUnit_[size_t(u)].push_back(b);
            const UnitDef& def = UnitKind(u);
            // Bunk names go on through the copies of a unit: JB1 ... JB13.
            const qint64 ofKind = ++bunksOfKind[size_t(u % kUnitKinds)];
            // With 16 units, bunk 0 is JB1 and bunk 8, in the second Junior Boys unit, is JB2. The
            // display order sorts by unit first: the third bunk of the first unit gets 103. Units
            // aged 14 and over are marked as trainees.
            bunk.Add({I(b + 1), QStringLiteral("%1%2").arg(S(def.code)).arg(ofKind),
                      QStringLiteral("%1 cabin %2").arg(S(def.name)).arg(ofKind), QStringLiteral("Cabin %1").arg(b + 1),
                      I(unitIds_[size_t(u)]), I(def.gender), I(def.age >= 14 ? 1 : 0), I((u + 1) * 100 + number)});
        }

        TableWriter& session = Writer(
            ItemType::Session, {QStringLiteral("SessionID"), QStringLiteral("Name"), QStringLiteral("DisplayOrder"),
                                QStringLiteral("WeekBegin"), QStringLiteral("WeekEnd"), QStringLiteral("DayBegin"),
                                QStringLiteral("DayEnd")});
        // An odd number of weeks gives the longer part to the second session: 7 weeks make 1 to 3
        // and 4 to 7.
        const qint64 half = spec_.Weeks / 2;
        auto addSession = [&](qint64 id, const QString& name, qint64 first, qint64 last) {
            // Weeks count from 1 and days from 0. Weeks 1 to 3 are the days 0 to 20, and weeks 4
            // to 7 the days 21 to 48, so the sessions neither overlap nor leave a gap.
            session.Add({I(id), name, I(id), I(first), I(last), I(7 * (first - 1)), I(7 * last - 1)});
        };
        addSession(1, QStringLiteral("Full Season"), 1, spec_.Weeks);
        // A camp of one week cannot be halved and has the full season only.
        if (spec_.Weeks >= 2) {
            addSession(2, QStringLiteral("First Session"), 1, half);
            addSession(3, QStringLiteral("Second Session"), half + 1, spec_.Weeks);
        }
        TableWriter& bunkSession = Writer(
            ItemType::BunkSession, {QStringLiteral("BSID"), QStringLiteral("BunkID"), QStringLiteral("SessionID")});
        qint64 bsid = 0;
        for (qint64 b = 0; b < bunks; ++b) {
            // Bunks of a half-season unit belong to both halves, the others to the full season.
            // Units are split only in camps of two weeks or more, so sessions 2 and 3 exist
            // whenever they are named here.
            if (unitHalfSessions_[size_t(unitOfBunk_[size_t(b)])]) {
                bunkSession.Add({I(++bsid), I(bunkIds_[size_t(b)]), I(2)});
                bunkSession.Add({I(++bsid), I(bunkIds_[size_t(b)]), I(3)});
            } else {
                bunkSession.Add({I(++bsid), I(bunkIds_[size_t(b)]), I(1)});
            }
        }
    }

    // -------------------------------------------------------- people

    QString FirstName(qint64 gender)
    {
        return gender == 1 ? S(kBoysNames[random_.Below(qint64(std::size(kBoysNames)))])
                           : S(kGirlsNames[random_.Below(qint64(std::size(kGirlsNames)))]);
    }

    // Makes the staff, then the campers, then the department and unit rows that had to wait for
    // the IDs of their heads and leaders. It leaves behind the pools from which events are staffed
    // and the campers of each bunk.
    void MakePeople()
    {
        TableWriter& staff =
            Writer(ItemType::Staff, {QStringLiteral("StaffID"),        QStringLiteral("Active"),
                                     QStringLiteral("StaffType"),      QStringLiteral("Dept1ID"),
                                     QStringLiteral("Dept1Target"),    QStringLiteral("Dept1Experience"),
                                     QStringLiteral("Dept2ID"),        QStringLiteral("UnitID"),
                                     QStringLiteral("BunkID"),         QStringLiteral("DayOff"),
                                     QStringLiteral("NitOff"),         QStringLiteral("DayChoice"),
                                     QStringLiteral("NitChoice"),      QStringLiteral("TimeOffPlanID"),
                                     QStringLiteral("Gender"),         QStringLiteral("Firstname"),
                                     QStringLiteral("Lastname"),       QStringLiteral("Pname"),
                                     QStringLiteral("UseNickname"),    QStringLiteral("Nickname"),
                                     QStringLiteral("Veteran"),        QStringLiteral("XCIT"),
                                     QStringLiteral("StartDate"),      QStringLiteral("EndDate"),
                                     QStringLiteral("BirthDate"),      QStringLiteral("UpdateIn"),
                                     QStringLiteral("ContractIn"),     QStringLiteral("SignupComplete"),
                                     QStringLiteral("Barcode"),        QStringLiteral("ExternalID"),
                                     QStringLiteral("Notes"),          QStringLiteral("EMail"),
                                     QStringLiteral("YearsOfService"), QStringLiteral("Diet")});

        const qint64 units = spec_.Units();
        const qint64 bunks = spec_.Bunks();
        const qint64 total = spec_.Staff();

        // Who the staff are: unit leaders, two counselors a bunk as far as the
        // staff goes, heads of the program departments, a few general
        // counselors, office, kitchen and health staff, the rest specialists.
        std::vector<Person> people;
        // Adds a staff member without an ID; that comes from the position once everybody is there.
        // A gender of 0 means that it is drawn.
        auto add = [&](qint64 type, qint64 dept, qint64 unit, qint64 bunk, qint64 gender) {
            Person p;
            p.type = type;
            p.dept = dept;
            p.unit = unit;
            p.bunk = bunk;
            p.gender = gender ? gender : random_.Between(1, 2);
            p.age = type == kCounselor ? random_.Between(18, 24) : random_.Between(19, 55);
            p.dayOff = random_.Between(1, 7);
            // Adds 1 to 5 to the day off, wraps at 7 and adds 1 more, so the night off falls 2 to
            // 6 days after the day off and never on the same weekday. Day off 7 with a draw of 5
            // gives 1 + 12 % 7 = 6.
            p.nightOff = 1 + (p.dayOff + random_.Between(1, 5)) % 7;
            people.push_back(p);
        };
        // Leaders come first, so their StaffIDs are 1 up to the number of units.
        for (qint64 u = 0; u < units; ++u) add(kUnitLeader, 0, unitIds_[size_t(u)], 0, UnitKind(u).gender);
        // A second counselor a bunk is given only when a whole further round of bunks would still
        // be left for other staff. At full size 200 - 8 = 192 is at least 150, so it is two.
        const qint64 counselorsPerBunk = total - units >= 3 * bunks ? 2 : 1;
        for (qint64 c = 0; c < counselorsPerBunk; ++c)
            for (qint64 b = 0; b < bunks; ++b) {
                const qint64 u = unitOfBunk_[size_t(b)];
                add(kCounselor, deptIds_[size_t(random_.Below(kProgramDepts))], unitIds_[size_t(u)],
                    bunkIds_[size_t(b)], UnitKind(u).gender);
            }
        // Stops when the staff is used up. At scale 0.07 there are 14 staff, of whom 4 lead units
        // and 4 are counselors, so the six left head the first six departments and tennis has no
        // head.
        for (int d = 0; d < kProgramDepts && qint64(people.size()) < total; ++d)
            add(kDeptHead, deptIds_[size_t(d)], 0, 0, 0);
        // At full size 200 - 8 - 100 - 7 leaves 85: 5 kitchen, office and health staff, 5 and 3 of
        // the two general kinds, and 72 specialists. With fewer than 12 left, all of them become
        // specialists.
        const qint64 remaining = total - static_cast<qint64>(people.size());
        const qint64 others = remaining >= 12 ? std::max<qint64>(3, remaining / 15) : 0;
        const qint64 cal = remaining >= 12 ? std::max<qint64>(1, remaining / 15) : 0;
        const qint64 cal2 = remaining >= 12 ? std::max<qint64>(1, remaining / 25) : 0;
        for (qint64 i = 0; i < others; ++i) add(kOther, deptIds_[size_t(kKitchen + i % 3)], 0, 0, 0);
        for (qint64 i = 0; i < cal; ++i) add(kCAL, deptIds_[size_t(random_.Below(kProgramDepts))], 0, 0, 0);
        for (qint64 i = 0; i < cal2; ++i) add(kCAL2, deptIds_[size_t(random_.Below(kProgramDepts))], 0, 0, 0);
        // Fills up to exactly the number asked for, going round the program departments so that
        // they get about equally many.
        for (qint64 i = 0; qint64(people.size()) < total; ++i)
            add(kSpecialist, deptIds_[size_t(i % kProgramDepts)], 0, 0, 0);

        staffOfDept_.assign(std::size(kDepts), {});
        unitLeaders_.assign(size_t(units), 0);
        const QDate close = DateOfDay(spec_.Days() - 1);
        for (size_t i = 0; i < people.size(); ++i) {
            Person& p = people[i];
            p.id = static_cast<qint64>(i) + 1;
            // -1 for unit leaders, who have no department. It is used only for heads and
            // specialists, who do have one.
            const qint64 deptIndex = p.dept - 1;
            // The pools hold positions in the staff list, which stay right when the list is moved
            // into staff_ below. Unit leaders and the kitchen, office and health staff go into
            // neither pool and so are never drawn for an activity.
            if (p.type == kDeptHead || p.type == kSpecialist) staffOfDept_[size_t(deptIndex)].push_back(i);
            if (p.type == kCAL || p.type == kCAL2 || p.type == kCounselor) flexibleStaff_.push_back(i);
            if (p.type == kUnitLeader) unitLeaders_[size_t(p.unit - 1)] = i;
            WritePerson(staff, p, spec_.OpenDate.addDays(-7), close);
        }
        // Must happen before the campers are made, as their IDs count on from the size of staff_.
        staff_ = std::move(people);

        // Campers: spread over the bunks; in half-season units each bunk has
        // one group for the first session and one for the second.
        campersOfBunk_.assign(size_t(bunks), {});
        const qint64 half = spec_.Weeks / 2;
        const qint64 campers = spec_.Campers();
        for (qint64 c = 0; c < campers; ++c) {
            // Dealt in turn over the bunks, so bunks differ by at most one camper.
            const qint64 b = c % bunks;
            const qint64 u = unitOfBunk_[size_t(b)];
            Person p;
            p.id = static_cast<qint64>(staff_.size() + campers_.size()) + 1;
            p.gender = UnitKind(u).gender;
            p.unit = unitIds_[size_t(u)];
            p.bunk = bunkIds_[size_t(b)];
            p.age = UnitKind(u).age + random_.Below(2);
            // In the oldest units 30% become kCIT; of the rest 40%, or 28% of all, kCA; the
            // remaining 42% stay campers. Younger units draw no random number here.
            p.type =
                UnitKind(u).age >= 14 ? (random_.Chance(0.3) ? kCIT : (random_.Chance(0.4) ? kCA : kCamper)) : kCamper;
            // Every second round over the bunks goes to the second session: with 50 bunks, campers
            // 0 to 49 are in the first group, 50 to 99 in the second, and so on.
            const bool secondGroup = unitHalfSessions_[size_t(u)] && (c / bunks) % 2 == 1;
            p.firstWeek = unitHalfSessions_[size_t(u)] ? (secondGroup ? half + 1 : 1) : 1;
            p.lastWeek = unitHalfSessions_[size_t(u)] ? (secondGroup ? spec_.Weeks : half) : spec_.Weeks;
            // Noted before the push, when the size is still the index this camper is about to get.
            campersOfBunk_[size_t(b)].push_back(campers_.size());
            // The stay runs from the first day of the first week to the last day of the last:
            // weeks 1 to 3 are days 0 to 20.
            WritePerson(staff, p, DateOfDay(7 * (p.firstWeek - 1)), DateOfDay(7 * p.lastWeek - 1));
            campers_.push_back(p);
        }

        // Department heads, their assistants and unit leaders now that they have numbers.
        std::map<qint64, qint64> heads, assistants;
        for (const Person& p : staff_) {
            // The first one found keeps the post. Staff are visited in order of ID, so that is the
            // one with the lowest.
            if (p.type == kDeptHead && !heads.count(p.dept)) heads[p.dept] = p.id;
            if (p.type == kSpecialist && !assistants.count(p.dept)) assistants[p.dept] = p.id;
        }
        for (size_t i = 0; i < std::size(kDepts); ++i) {
            const qint64 id = deptIds_[i];
            // 0 stands for no head or no assistant. Testing with count first keeps the lookup from
            // being read as a person.
            dept_->Add({I(id), S(kDepts[i].name), S(kDepts[i].description), I(heads.count(id) ? heads[id] : 0),
                        I(assistants.count(id) ? assistants[id] : 0), I(i < kProgramDepts)});
        }
        TableWriter& unit =
            Writer(ItemType::Unit, {QStringLiteral("UnitID"), QStringLiteral("Name"), QStringLiteral("LeaderStaffID"),
                                    QStringLiteral("DefaultStaffID"), QStringLiteral("DisplayOrder")});
        for (qint64 u = 0; u < units; ++u) {
            const qint64 leader = staff_[unitLeaders_[size_t(u)]].id;
            // Unit 8 is the second unit of the first kind and is called "Junior Boys 2". The
            // leader is also the unit's default staff member.
            unit.Add({I(unitIds_[size_t(u)]), S(UnitKind(u).name) + CopySuffix(u / kUnitKinds), I(leader), I(leader),
                      I(u + 1)});
        }
    }

    // Draws the details that the model does not need and writes one row, for staff and campers
    // alike. Nothing drawn here goes back into the Person, but the draws still move the shared
    // random stream on.
    void WritePerson(TableWriter& writer, const Person& p, const QDate& start, const QDate& end)
    {
        // The kinds from 10 up (CIT, CA and camper) are the ones given to campers.
        const bool camper = p.type >= 10;
        const QString first = FirstName(p.gender);
        const QString last = S(kLastNames[random_.Below(qint64(std::size(kLastNames)))]);
        const bool nick = random_.Chance(0.08);
        const QString nickname = nick ? S(kNicknames[random_.Below(qint64(std::size(kNicknames)))]) : QString();
        const int month = static_cast<int>(random_.Between(1, 12));
        // Stops at 28 so that the date exists in every month.
        const int dayOfMonth = static_cast<int>(random_.Between(1, 28));
        // One year further back than the age, so the person is that old on opening day until their
        // birthday in the opening year and a year older after it.
        const QDate birth(spec_.OpenDate.year() - static_cast<int>(p.age) - 1, month, dayOfMonth);
        // Returning years are bounded by age: a camper of 8 has been there 0 or 1 years, and staff
        // at most 12 and none before the age of 18.
        const qint64 years = camper ? random_.Between(0, std::max<qint64>(0, p.age - 7))
                                    : random_.Between(0, std::max<qint64>(0, std::min<qint64>(12, p.age - 17)));
        QString notes;
        if (camper && random_.Chance(0.05)) notes = QStringLiteral("Homesick the first week last summer");
        const QString diet = random_.Chance(0.06) ? S(kDiets[random_.Below(qint64(std::size(kDiets)))]) : QString();
        // The plan IDs are those MakeTimeOff writes: 1 for counselors, 2 for the other staff.
        // Campers have none.
        const qint64 plan = camper ? 0 : (p.type == kCounselor ? 1 : 2);
        // The values stand in the order of the column list in MakePeople. Some are drawn within
        // the braces, from left to right, and only when their condition holds. Barcodes and
        // external numbers are offsets plus the StaffID, which keeps them unique.
        writer.Add(
            {I(p.id),
             I(1),
             I(p.type),
             I(p.dept),
             I(p.dept ? random_.Between(20, 60) : 0),
             I(p.dept ? random_.Between(0, 5) : 0),
             I(!camper && random_.Chance(0.25) ? random_.Between(1, kProgramDepts) : 0),
             I(p.unit),
             I(p.bunk),
             I(camper ? 0 : p.dayOff),
             I(camper ? 0 : p.nightOff),
             camper ? QString() : QString::number(p.dayOff),
             camper ? QString() : QString::number(p.nightOff),
             I(plan),
             I(p.gender),
             first,
             last,
             (first.left(1) + QLatin1Char('.') + last).left(20),
             I(nick),
             nickname,
             I(years > 0),
             I(!camper && p.age < 21 && random_.Chance(0.3)),
             SqlDate(start) + QStringLiteral(" 00:00:00"),
             SqlDate(end) + QStringLiteral(" 00:00:00"),
             SqlDate(birth) + QStringLiteral(" 00:00:00"),
             I(!camper),
             I(!camper),
             I(camper),
             I(camper ? 100000 + p.id : 0),
             I(camper ? 500000 + p.id : 900000 + p.id),
             notes,
             camper ? QString() : (first + QLatin1Char('.') + last + QStringLiteral("@lakeview.example")).toLower(),
             I(years),
             diet});
    }

    // Skills: staff know the activities of their department; campers have
    // interests, and qualifications for the activities that ask for one.
    void MakeSkills()
    {
        TableWriter& skill =
            Writer(ItemType::Skill, {QStringLiteral("SkillID"), QStringLiteral("StaffID"), QStringLiteral("ActID"),
                                     QStringLiteral("Level"), QStringLiteral("Interest"), QStringLiteral("Permission"),
                                     QStringLiteral("Source")});
        qint64 id = 0;
        const qint64 actCount = static_cast<qint64>(activities_.size());
        std::vector<std::vector<qint64>> actsOfDept(std::size(kDepts));
        // Activity indexes by department index. Meals and the evening program are not in
        // activities_, so the lists of the kitchen, office and health center stay empty.
        for (qint64 a = 0; a < actCount; ++a) actsOfDept[size_t(activities_[size_t(a)].dept - 1)].push_back(a);

        for (const Person& p : staff_) {
            QSet<qint64> taken;
            const int wanted = p.type == kSpecialist || p.type == kDeptHead ? 4 : 2;
            for (int k = 0; k < wanted; ++k) {
                // The conditional yields a copy of the list, or an empty one for people without a
                // department, and the reference keeps that temporary alive to the end of the loop
                // body.
                const auto& own = p.dept ? actsOfDept[size_t(p.dept - 1)] : std::vector<qint64>{};
                // All picks but the last come from the person's own department; the last may be
                // any activity. People whose department runs no activities draw from all of them
                // every time.
                const qint64 a = !own.empty() && k < wanted - 1 ? random_.Pick(own) : random_.Below(actCount);
                // A repeated pick is dropped and not drawn again, so a person may end up with
                // fewer skills than wanted but never with the same one twice.
                if (taken.contains(a)) continue;
                taken.insert(a);
                const qint64 level = p.type == kDeptHead ? random_.Between(4, 5) : random_.Between(1, 5);
                // Staff hold the qualification only for an activity that asks for one, and from
                // level 3 up.
                skill.Add({I(++id), I(p.id), I(activities_[size_t(a)].id), I(level), I(random_.Between(0, 3)),
                           I(activities_[size_t(a)].permission && level >= 3), I(1)});
            }
        }
        for (const Person& p : campers_) {
            QSet<qint64> taken;
            const int wanted = static_cast<int>(random_.Between(2, 5));
            for (int k = 0; k < wanted; ++k) {
                const qint64 a = random_.Below(actCount);
                if (taken.contains(a)) continue;
                taken.insert(a);
                const Activity& act = activities_[size_t(a)];
                // About seven in ten campers interested in such an activity get the qualification,
                // provided they are old enough. The random number is drawn only when the first two
                // conditions hold.
                const bool permitted = act.permission && p.age >= act.minAge && random_.Chance(0.7);
                // The same answer goes into the row and into the set, so the sign-ups generated
                // later agree with what the database says.
                if (permitted) permissions_.insert({p.id, act.id});
                skill.Add({I(++id), I(p.id), I(act.id), I(0), I(random_.Between(1, 5)), I(permitted), I(2)});
            }
        }
    }

    // Two time-off plans, each with a few periods off every week.
    void MakeTimeOff()
    {
        TableWriter& plan = Writer(ItemType::TimeOffPlan, {QStringLiteral("TimeOffPlanID"), QStringLiteral("Name")});
        plan.Add({I(1), QStringLiteral("Counselors")});
        plan.Add({I(2), QStringLiteral("Specialists")});
        TableWriter& entry =
            Writer(ItemType::TimeOffEntry, {QStringLiteral("TimeOffEntryID"), QStringLiteral("TimeOffPlanID"),
                                            QStringLiteral("ActLocID"), QStringLiteral("DayOfCamp"),
                                            QStringLiteral("Week"), QStringLiteral("Day"), QStringLiteral("PeriodID")});
        qint64 id = 0;
        // Meals are left out; time off falls only in activity periods and the evening.
        const qint64 activityPeriods[] = {kPeriod1, kPeriod2, kPeriod3, kElective, kEvening};
        for (qint64 p = 1; p <= 2; ++p)
            for (qint64 week = 1; week <= spec_.Weeks; ++week)
                for (int k = 0; k < 3; ++k) {
                    // A random day of that week. The three draws are independent, so two entries
                    // of a plan may fall on the same day and period.
                    const qint64 day = 7 * (week - 1) + random_.Below(7);
                    entry.Add({I(++id), I(p), I(0), I(day), I(week), I(WeekdayOfDay(day)),
                               I(activityPeriods[random_.Below(5)])});
                }
    }

    // -------------------------------------------------------- events

    struct DayState {
        // Indexed by PeriodID, which starts at 1, hence the one extra element; index 0 is not
        // used. The sets hold database IDs, not positions, so a lookup has to convert first.
        QSet<qint64> busyStaff[kPeriodsPerDay + 1];
        QSet<qint64> busyLocations[kPeriodsPerDay + 1];
        QSet<qint64> busyBunks[kPeriodsPerDay + 1];
    };

    // The writers of the event tables, set at the start of MakeEvents and used by all the helpers
    // that follow.
    TableWriter* event_ = nullptr;
    TableWriter* btkt_ = nullptr;
    TableWriter* stkt_ = nullptr;
    TableWriter* ctkt_ = nullptr;
    TableWriter* request_ = nullptr;
    TableWriter* gowith_ = nullptr;
    TableWriter* egroup_ = nullptr;
    // The last ID given out in each table. They run on over all days and start at 1 after the
    // increment.
    qint64 eventId_ = 0, btktId_ = 0, stktId_ = 0, ctktId_ = 0, requestId_ = 0, gowithId_ = 0, groupId_ = 0;
    std::map<qint64, qint64> signupGroups_;  // activity -> its group of the sign-up week

    // The values in which events differ; AddEvent derives the rest. Fields left at 0 mean none: no
    // continuation, no sign-up group, no limit on campers.
    struct EventRow {
        qint64 act = 0, actLoc = 0, type = 0, day = 0, period = 0, genderCamper = 0, minStaff = 0, maxCampers = 0,
               minAge = 0, chain = 0, group = 0;
        QString custom;
    };

    qint64 AddEvent(const EventRow& e)
    {
        const qint64 id = ++eventId_;
        // Day 13 is the last day of the second week: 13 / 7 + 1 = 2.
        const qint64 week = e.day / 7 + 1;
        // With a limit on campers, at least 4 are asked for and the target is 4 below the limit;
        // without one all three stay 0. Hidden events and notes go by the remainder of the ID, so
        // they are spread evenly and draw no random numbers. The barcode's offset lies far above
        // that of the campers' barcodes.
        event_->Add({I(id),
                     I(e.act),
                     I(e.actLoc),
                     I(e.type),
                     I(e.day),
                     I(week),
                     I(WeekdayOfDay(e.day)),
                     I(e.period),
                     I(e.genderCamper),
                     I(e.chain),
                     I(e.minStaff),
                     I(e.minStaff + 1),
                     I(e.minStaff),
                     I(e.maxCampers ? 4 : 0),
                     I(e.maxCampers),
                     I(e.maxCampers ? e.maxCampers - 4 : 0),
                     I(e.group),
                     I(e.minAge),
                     I(id % 97 == 0),
                     I(100000000 + id),
                     e.custom,
                     id % 61 == 0 ? QStringLiteral("Bring water bottles") : QString()});
        return id;
    }

    void AddBunk(qint64 eventId, qint64 bunkId) { btkt_->Add({I(++btktId_), I(eventId), I(bunkId)}); }
    void AddStaff(qint64 eventId, qint64 staffId)
    {
        stkt_->Add({I(++stktId_), I(eventId), I(staffId), I(random_.Chance(0.1) ? 1 : 0), I(random_.Chance(0.03))});
    }

    // Staff for an event: people of the activity's department first, then
    // general counselors; nobody twice in one period, nobody on a day off.
    void StaffEvent(qint64 eventId, const Activity& act, qint64 weekday, qint64 period, DayState& state,
                    qint64 continuesInto = 0, qint64 nextEvent = 0)
    {
        // Makes a limited number of tries, so an event may stay short of staff when the people are
        // taken. With continuesInto set, whoever is chosen must be free in both periods and gets
        // an assignment for both events.
        qint64 needed = act.minStaff;
        auto available = [&](size_t index) {
            const Person& p = staff_[index];
            if (p.dayOff == weekday || state.busyStaff[period].contains(p.id)) return false;
            return continuesInto == 0 || !state.busyStaff[continuesInto].contains(p.id);
        };
        // Draws at random from the pool until enough are found or the tries run out. A person who
        // is not available costs a try, which bounds the work when nearly everybody is busy.
        auto take = [&](const std::vector<size_t>& pool, int tries) {
            for (int t = 0; t < tries && needed > 0 && !pool.empty(); ++t) {
                const size_t index = random_.Pick(pool);
                if (!available(index)) continue;
                // Marked at once, so the next draw for this or a later event of the period passes
                // the person over.
                state.busyStaff[period].insert(staff_[index].id);
                AddStaff(eventId, staff_[index].id);
                if (continuesInto) {
                    state.busyStaff[continuesInto].insert(staff_[index].id);
                    AddStaff(nextEvent, staff_[index].id);
                }
                --needed;
            }
        };
        // The order is the preference: the general staff are asked only for what the department
        // could not fill.
        take(staffOfDept_[size_t(act.dept - 1)], 8);
        take(flexibleStaff_, 8);
    }

    // A free program activity-location for the period (and the next one when
    // the event continues), or -1.
    qint64 FreeActLoc(const DayState& state, qint64 period, qint64 alsoPeriod, qint64 youngest)
    {
        // Random tries instead of a search, so -1 means that none was found in 12 draws, not that
        // every place is taken. Callers treat it as a free period or try again.
        for (int tries = 0; tries < 12; ++tries) {
            const qint64 index = random_.Below(static_cast<qint64>(actLocs_.size()));
            const ActLoc& al = actLocs_[size_t(index)];
            // youngest is the lowest age in the group. An elective passes 99, which lifts the
            // limit here, because age is then checked camper by camper.
            if (activities_[size_t(al.act)].minAge > youngest) continue;
            const qint64 loc = locationIds_[size_t(al.location)];
            // A shared location is never full. Any other must be free in this period and, for an
            // event that continues, in the next one too.
            if (!locationShared_[size_t(al.location)] &&
                (state.busyLocations[period].contains(loc) ||
                 (alsoPeriod && state.busyLocations[alsoPeriod].contains(loc))))
                continue;
            return index;
        }
        return -1;
    }

    bool CamperInCamp(const Person& camper, qint64 day) const
    {
        // Days count from 0 and weeks from 1, hence the added 1.
        const qint64 week = day / 7 + 1;
        return week >= camper.firstWeek && week <= camper.lastWeek;
    }

    // Creates the writers of the event tables, events first, and then goes through the season day
    // by day. What is busy is tracked within a day only.
    void MakeEvents()
    {
        event_ = &Writer(ItemType::Event,
                         {QStringLiteral("EventID"),       QStringLiteral("ActID"),      QStringLiteral("ActLocID"),
                          QStringLiteral("ETypeID"),       QStringLiteral("DayOfCamp"),  QStringLiteral("Week"),
                          QStringLiteral("Day"),           QStringLiteral("PeriodID"),   QStringLiteral("GenderCamper"),
                          QStringLiteral("ChainEventID"),  QStringLiteral("MinStaff"),   QStringLiteral("MaxStaff"),
                          QStringLiteral("TargetStaff"),   QStringLiteral("MinCampers"), QStringLiteral("MaxCampers"),
                          QStringLiteral("TargetCampers"), QStringLiteral("GroupID"),    QStringLiteral("MinAgeCamper"),
                          QStringLiteral("HiddenEvent"),   QStringLiteral("Barcode"),    QStringLiteral("Custom"),
                          QStringLiteral("Notes")});
        btkt_ =
            &Writer(ItemType::Btkt, {QStringLiteral("BtktID"), QStringLiteral("EventID"), QStringLiteral("BunkID")});
        stkt_ = &Writer(ItemType::Stkt, {QStringLiteral("StktID"), QStringLiteral("EventID"), QStringLiteral("StaffID"),
                                         QStringLiteral("Level"), QStringLiteral("Flagged")});
        ctkt_ =
            &Writer(ItemType::Ctkt, {QStringLiteral("CtktID"), QStringLiteral("EventID"),
                                     QStringLiteral("CamperStaffID"), QStringLiteral("Hidden"),
                                     QStringLiteral("Choice"), QStringLiteral("NoShow"), QStringLiteral("AutoSched")});
        request_ = &Writer(ItemType::Request, {QStringLiteral("RequestID"), QStringLiteral("EventID"),
                                               QStringLiteral("CamperStaffID"), QStringLiteral("Choice")});
        gowith_ = &Writer(ItemType::GoWith, {QStringLiteral("GoWithID"), QStringLiteral("EventID"),
                                             QStringLiteral("RequestID"), QStringLiteral("CamperStaffID")});
        egroup_ = &Writer(ItemType::EGroup, {QStringLiteral("GroupID"), QStringLiteral("Locked")});

        for (qint64 day = 0; day < spec_.Days(); ++day) {
            // A fresh state for each day: nothing is taken in the morning.
            DayState state;
            const qint64 weekday = WeekdayOfDay(day);
            MakeMeal(day, kBreakfast, 0);
            // Period 1 must come before period 2, because an event that continues already takes
            // its bunks, staff and location for the second period.
            MakeBunkPeriod(day, weekday, kPeriod1, state);
            MakeBunkPeriod(day, weekday, kPeriod2, state);
            MakeMeal(day, kLunch, 1);
            MakeBunkPeriod(day, weekday, kPeriod3, state);
            // The sign-up week is compared with a week number counted from 0, unlike the weeks in
            // the tables.
            if (day / 7 == spec_.SignupWeek)
                MakeSignupPeriod(day, weekday, state);
            else
                MakeElectives(day, weekday, state);
            MakeMeal(day, kDinner, 2);
            MakeEvening(day, weekday, state);
        }
    }

    // One meal event for everybody; a camp of several copies eats in that
    // many sittings, each copy of the units at its own.
    void MakeMeal(qint64 day, qint64 period, int meal)
    {
        // Each bunk goes to exactly one sitting, that of its unit's copy: with 16 units, units 0
        // to 7 eat at the first and 8 to 15 at the second.
        for (qint64 sitting = 0; sitting < spec_.Copies(); ++sitting) {
            EventRow e;
            e.act = mealAct_[meal];
            e.actLoc = mealActLoc_[meal];
            e.type = kMeal;
            e.day = day;
            e.period = period;
            const qint64 id = AddEvent(e);
            for (size_t b = 0; b < bunkIds_.size(); ++b)
                if (std::min(unitOfBunk_[b] / kUnitKinds, spec_.Copies() - 1) == sitting) AddBunk(id, bunkIds_[b]);
        }
    }

    // Each unit's bunks go out in pairs; now and then a pair stays on for the
    // next period (an event that continues into the next one).
    void MakeBunkPeriod(qint64 day, qint64 weekday, qint64 period, DayState& state)
    {
        for (size_t u = 0; u < bunksOfUnit_.size(); ++u) {
            // Only bunks still free in this period; those held by an event continuing from period
            // 1 are left out of period 2.
            std::vector<qint64> bunks;
            for (const qint64 b : bunksOfUnit_[u])
                if (!state.busyBunks[period].contains(bunkIds_[size_t(b)])) bunks.push_back(b);
            // Mixes the pairs anew each time, so the same two bunks do not stay together all
            // season.
            random_.Shuffle(bunks);
            for (size_t i = 0; i < bunks.size(); i += 2) {
                // The last bunk of an odd number goes alone.
                const size_t groupSize = std::min<size_t>(2, bunks.size() - i);
                // Only period 1 can run on, as period 2 follows it without a meal between. In the
                // other periods the test stops before drawing a random number.
                const qint64 next = period == kPeriod1 && random_.Chance(0.08) ? kPeriod2 : 0;
                const qint64 index = FreeActLoc(state, period, next, UnitKind(qint64(u)).age);
                if (index < 0) continue;  // a free period for these bunks
                const ActLoc& al = actLocs_[size_t(index)];
                const Activity& act = activities_[size_t(al.act)];
                EventRow e;
                e.act = act.id;
                e.actLoc = al.id;
                e.type = next ? kDoublePeriod : kReg;
                e.day = day;
                e.genderCamper = UnitKind(qint64(u)).gender;
                e.minStaff = act.minStaff;
                // Twice the activity's limit, since two bunks come together.
                e.maxCampers = act.maxCampers * 2;
                e.minAge = act.minAge;
                qint64 second = 0;
                if (next) {
                    // The second half first, so the first can name it.
                    e.period = next;
                    second = AddEvent(e);
                    // Only the first half names the other; the second was written while chain was
                    // still 0.
                    e.chain = second;
                }
                e.period = period;
                const qint64 first = AddEvent(e);
                const qint64 loc = locationIds_[size_t(al.location)];
                // next is 0 for an ordinary event and is skipped. For one that continues, the
                // location and the bunks are taken in both periods, and each period's bunk rows go
                // to its own event.
                for (const qint64 p : {period, next}) {
                    if (!p) continue;
                    state.busyLocations[p].insert(loc);
                    for (size_t k = i; k < i + groupSize; ++k) {
                        state.busyBunks[p].insert(bunkIds_[size_t(bunks[k])]);
                        AddBunk(p == period ? first : second, bunkIds_[size_t(bunks[k])]);
                    }
                }
                StaffEvent(first, act, weekday, period, state, next, second);
            }
        }
    }

    // One elective of the group at the activity-location with its staff; the
    // location is taken for the period unless it is shared.
    qint64 AddElective(const ActLoc& al, qint64 day, qint64 weekday, qint64 group, DayState& state)
    {
        const Activity& act = activities_[size_t(al.act)];
        EventRow e;
        e.act = act.id;
        e.actLoc = al.id;
        e.type = kElectiveType;
        e.day = day;
        e.period = kElective;
        // An elective gets by with one staff member, whatever the activity asks for otherwise.
        e.minStaff = 1;
        e.maxCampers = act.maxCampers;
        e.minAge = act.minAge;
        e.group = group;
        const qint64 id = AddEvent(e);
        if (!locationShared_[size_t(al.location)])
            state.busyLocations[kElective].insert(locationIds_[size_t(al.location)]);
        // StaffEvent reads the number of staff from the activity, so it is given a copy with that
        // number changed; the activity itself must keep its own for the bunk periods.
        Activity one = act;
        one.minStaff = 1;
        StaffEvent(id, one, weekday, kElective, state);
        return id;
    }

    // Campers choose electives: on the second day of each week they sign up
    // with three ranked requests (sometimes asking to go with a bunkmate) and
    // get their best choice that has room; on other days they are placed.
    void MakeElectives(qint64 day, qint64 weekday, DayState& state)
    {
        std::vector<size_t> present;
        for (size_t c = 0; c < campers_.size(); ++c)
            if (CamperInCamp(campers_[c], day)) present.push_back(c);
        // Nobody there means no group either, so no empty group is written.
        if (present.empty()) return;

        const qint64 group = ++groupId_;
        // The electives of one day form one group. The groups of the first week are locked.
        egroup_->Add({I(group), I(day < 7)});

        struct Elective {
            qint64 id;
            // Points into activities_, which no longer grows once the events are being made.
            const Activity* act;
            // Places left; counts down as campers are placed.
            qint64 room;
        };
        std::vector<Elective> electives;
        // One elective for every 14 campers, rounded up: 100 campers give 113 / 14 = 8.
        const qint64 wanted = (static_cast<qint64>(present.size()) + 13) / 14;
        // Tries are limited to four times the number wanted, so a camp with few locations ends up
        // with fewer electives instead of looping on.
        for (qint64 tries = 0; tries < 4 * wanted && qint64(electives.size()) < wanted; ++tries) {
            const qint64 index = FreeActLoc(state, kElective, 0, 99);
            if (index < 0) continue;
            const ActLoc& al = actLocs_[size_t(index)];
            const Activity& act = activities_[size_t(al.act)];
            electives.push_back({AddElective(al, day, weekday, group, state), &act, act.maxCampers});
        }
        if (electives.empty()) return;

        // Old enough and, where the activity asks for it, qualified according to MakeSkills.
        auto eligible = [&](const Person& camper, const Elective& e) {
            return camper.age >= e.act->minAge && (!e.act->permission || permissions_.contains({camper.id, e.act->id}));
        };
        const bool signupDay = day % 7 == 1;
        // Places go to whoever comes first, so the order is drawn anew each day; otherwise the
        // same campers would always get the scarce places.
        random_.Shuffle(present);
        for (const size_t c : present) {
            const Person& camper = campers_[c];
            // Positions in electives, best choice first.
            std::vector<size_t> choices;
            if (signupDay) {
                // Ten tries for three choices: a camper who is eligible for few of the electives
                // ends with fewer, or with none.
                for (int tries = 0; tries < 10 && choices.size() < 3; ++tries) {
                    const size_t e = static_cast<size_t>(random_.Below(static_cast<qint64>(electives.size())));
                    if (!eligible(camper, electives[e]) ||
                        std::find(choices.begin(), choices.end(), e) != choices.end())
                        continue;
                    choices.push_back(e);
                    const qint64 requestId = ++requestId_;
                    // The rank is the size after the push, so it runs 1, 2, 3 without gaps.
                    request_->Add({I(requestId), I(electives[e].id), I(camper.id), I(qint64(choices.size()))});
                    if (choices.size() == 1 && random_.Chance(0.1)) {
                        const auto& mates = campersOfBunk_[size_t(camper.bunk - 1)];
                        // The mate drawn may be the camper or somebody from the other session;
                        // then no wish is written.
                        const Person& mate = campers_[mates[size_t(random_.Below(qint64(mates.size())))]];
                        if (mate.id != camper.id && CamperInCamp(mate, day))
                            gowith_->Add({I(++gowithId_), I(electives[e].id), I(requestId), I(mate.id)});
                    }
                }
            }
            qint64 choice = 0;
            // The size of the list, which is no valid position, stands for not placed yet.
            size_t placed = electives.size();
            // Takes the best-ranked choice with a place left. Campers without requests pass
            // straight on to the random placement below.
            for (size_t k = 0; k < choices.size() && placed == electives.size(); ++k)
                if (electives[choices[k]].room > 0) {
                    placed = choices[k];
                    choice = static_cast<qint64>(k) + 1;
                }
            for (int tries = 0; tries < 12 && placed == electives.size(); ++tries) {
                const size_t e = static_cast<size_t>(random_.Below(static_cast<qint64>(electives.size())));
                if (electives[e].room > 0 && eligible(camper, electives[e])) placed = e;
            }
            if (placed == electives.size()) continue;  // a free period
            --electives[placed].room;
            // choice is 0 for a camper placed at random. On a sign-up day the last value is 101
            // for the first choice or a random place, 102 for the second and 103 for the third; on
            // other days it is 101. No-shows occur in the first week only.
            ctkt_->Add({I(++ctktId_), I(electives[placed].id), I(camper.id), I(random_.Chance(0.01)), I(choice),
                        I(day < 7 && random_.Chance(0.01)), I(signupDay ? 100 + std::max<qint64>(1, choice) : 101)});
        }
    }

    // A day of the sign-up week: each bunk holds a sign-up event in the
    // elective period; the electives (somewhat fewer places than campers, a
    // few popular ones) wait for the campers' three or four ranked requests,
    // and nobody is placed. One activity's electives of the week form a group.
    void MakeSignupPeriod(qint64 day, qint64 weekday, DayState& state)
    {
        // The sign-up events use the evening activity at its first place but are of the elective
        // type. They take neither staff nor a location, so the electives of the period are not
        // held back by them.
        for (const qint64 bunk : bunkIds_) {
            EventRow e;
            e.act = eveningAct_;
            e.actLoc = eveningActLocs_[0];
            e.type = kElectiveType;
            e.day = day;
            e.period = kElective;
            AddBunk(AddEvent(e), bunk);
        }
        std::vector<size_t> present;
        for (size_t c = 0; c < campers_.size(); ++c)
            if (CamperInCamp(campers_[c], day)) present.push_back(c);
        if (present.empty()) return;

        // Without a count of places, since nobody is placed in this week.
        struct Elective {
            qint64 id;
            const Activity* act;
        };
        std::vector<Elective> electives;
        // One for every 12 campers, rounded up: 100 campers give 111 / 12 = 9.
        const qint64 wanted = (static_cast<qint64>(present.size()) + 11) / 12;
        for (qint64 tries = 0; tries < 4 * wanted && qint64(electives.size()) < wanted; ++tries) {
            const qint64 index = FreeActLoc(state, kElective, 0, 99);
            if (index < 0) continue;
            const ActLoc& al = actLocs_[size_t(index)];
            const Activity& act = activities_[size_t(al.act)];
            // A reference into the map: a first visit creates the entry as 0, and the assignment
            // below stores the new group there. Later days of the week find it and share the
            // group.
            qint64& group = signupGroups_[act.id];
            if (group == 0) {
                group = ++groupId_;
                egroup_->Add({I(group), I(0)});
            }
            electives.push_back({AddElective(al, day, weekday, group, state), &act});
        }
        if (electives.empty()) return;

        // The first quarter of the electives, at least one. Their order is already random, so no
        // activity is favored by its place in the list.
        const qint64 popular = std::max<qint64>(1, static_cast<qint64>(electives.size()) / 4);
        random_.Shuffle(present);
        for (const size_t c : present) {
            const Person& camper = campers_[c];
            // Half the campers aim for four requests, the others for three.
            const size_t wantedChoices = random_.Chance(0.5) ? 4 : 3;
            std::vector<size_t> choices;
            for (int tries = 0; tries < 16 && choices.size() < wantedChoices; ++tries) {
                // A first choice is often one of the popular few.
                const qint64 range = choices.empty() && random_.Chance(0.5) ? popular : qint64(electives.size());
                // A range of popular limits the draw to the electives at the front of the list.
                const size_t e = static_cast<size_t>(random_.Below(range));
                // An elective the camper may not take, or has chosen already, uses up a try and
                // leaves no gap in the ranks.
                if (camper.age < electives[e].act->minAge ||
                    (electives[e].act->permission && !permissions_.contains({camper.id, electives[e].act->id})) ||
                    std::find(choices.begin(), choices.end(), e) != choices.end())
                    continue;
                choices.push_back(e);
                request_->Add({I(++requestId_), I(electives[e].id), I(camper.id), I(qint64(choices.size()))});
            }
        }
    }

    // One evening program per unit, led by the unit leader.
    void MakeEvening(qint64 day, qint64 weekday, DayState& state)
    {
        for (size_t u = 0; u < bunksOfUnit_.size(); ++u) {
            EventRow e;
            e.act = eveningAct_;
            // Units take turns between the two places, even positions at the campfire circle and
            // odd ones in the rec hall. Several share a place, which is why only shared locations
            // serve here.
            e.actLoc = eveningActLocs_[u % eveningActLocs_.size()];
            e.type = kEveningType;
            e.day = day;
            e.period = kEvening;
            e.genderCamper = UnitKind(qint64(u)).gender;
            e.minStaff = 1;
            const qint64 id = AddEvent(e);
            for (const qint64 b : bunksOfUnit_[u]) AddBunk(id, bunkIds_[size_t(b)]);
            const Person& leader = staff_[unitLeaders_[u]];
            // On the leader's night off the program goes on without a staff member; nobody stands
            // in.
            if (leader.nightOff != weekday && !state.busyStaff[kEvening].contains(leader.id)) {
                state.busyStaff[kEvening].insert(leader.id);
                AddStaff(id, leader.id);
            }
        }
    }
};

}  // namespace

// The database must be open, hold the column definitions and be otherwise empty. The generator
// lives only for this call, so nothing carries over from one camp to the next.
CampResult GenerateCamp(const CampSpec& spec) { return Generator(spec).Run(); }

}  // namespace CampGen
