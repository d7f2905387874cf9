// Person texts and the small person lookups, against the private server.

#include "model/People.h"
#include "model/PeopleInternal.h"
#include "model/people_fixture.h"

#include <QSet>

#include <thread>

namespace {

using namespace PeopleFixture;

// The helpers write real staff and bunk rows, and the tests then compare the finished texts.
// Blanks and parentheses are part of what is checked, so the expected strings must be kept to the
// character.
class PersonTexts : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        People::ResetState();
    }

    static qint64 Bunk(const QString& name) { return Make(ItemType::Bunk, {{"Name", name}}); }

    // Describes one person with defaults for everything after the name: type 1, no bunk, active, a
    // fixed birth date. The constructor lets a case leave off the trailing values it does not care
    // about.
    struct P {
        P(QString first, QString last, QString nick = {}, bool useNick = false, qint64 type = 1, qint64 bunk = 0,
          QString born = "2010-07-04", QString notes = {}, bool active = true)
            : First(first), Last(last), Nick(nick), UseNick(useNick), Type(type), Bunk(bunk), Born(born), Notes(notes),
              Active(active)
        {
        }
        QString First, Last, Nick;
        bool UseNick;
        qint64 Type;
        qint64 Bunk;
        QString Born;
        QString Notes;
        bool Active;
    };
    // Stores the described person and returns the new key. The two flags are written as 1 and 0,
    // the form in which the staff columns hold them.
    static qint64 Person(const P& p)
    {
        return Make(ItemType::Staff, {{"Firstname", p.First},
                                      {"Lastname", p.Last},
                                      {"Nickname", p.Nick},
                                      {"UseNickname", p.UseNick ? 1 : 0},
                                      {"StaffType", p.Type},
                                      {"BunkID", p.Bunk},
                                      {"BirthDate", p.Born},
                                      {"Notes", p.Notes},
                                      {"Active", p.Active ? 1 : 0}});
    }
};

TEST_F(PersonTexts, PersonNameByPersonAndFlags)
{
    const qint64 pines = Bunk("Pines");
    struct Case {
        P person;
        bool birth, notes;
        QString expected;
    } cases[] = {
        // The nickname leads, the full name follows in parentheses; campers get their bunk.
        {{"Robert", "Smith", "Bo", true, 14, pines, "2010-07-04", "allergic"}, false, false, "Bo (Robert Smith) (Pines)"},
        {{"Robert", "Smith", "Bo", true, 14, pines, "2010-07-04", "allergic"}, true, false,
         "Bo (Robert Smith) (Pines)  7/4/2010"},
        {{"Robert", "Smith", "Bo", true, 14, pines, "2010-07-04", "allergic"}, false, true, "Bo (Robert Smith) (Pines)  *"},
        {{"Robert", "Smith", "Bo", true, 14, pines, "2010-07-04", "allergic"}, true, true,
         "Bo (Robert Smith) (Pines)  7/4/2010  *"},
        // A nickname that is not used is not shown; an empty one that is used leaves a leading blank.
        {{"Ann", "Lee", "Annie", false, 1}, false, false, "Ann Lee"},
        {{"Tom", "Ray", "", true, 1}, false, false, " (Tom Ray)"},
        // The bound between staff and campers is 10, whatever the type's name.
        {{"Sam", "Nine", "", false, 9, pines}, false, false, "Sam Nine"},
        {{"Ten", "Type", "", false, 10, pines}, false, false, "Ten Type (Pines)"},
        {{"Ela", "Eleven", "", false, 11, pines}, false, false, "Ela Eleven (Pines)"},
        // A camper without a bunk gets an empty pair of parentheses.
        {{"Cy", "Doe", "", false, 14, 0}, false, false, "Cy Doe ()"},
        // Notes of blanks earn the mark, empty notes do not.
        {{"Bea", "Blank", "", false, 1, 0, "2011-12-31", "   "}, true, true, "Bea Blank  12/31/2011  *"},
        {{"Ned", "None", "", false, 1, 0, "2011-01-02", ""}, true, true, "Ned None  1/2/2011"},
    };
    // Collected so that the batch form can be asked below for exactly the people the single form
    // has just answered.
    QList<qint64> ids;
    for (const Case& c : cases) {
        const qint64 id = Person(c.person);
        ids << id;
        EXPECT_EQ(People::PersonName(id, c.birth, c.notes), c.expected) << c.expected.toStdString();
    }
    // No row: the empty text, whatever the flags.
    for (bool birth : {false, true})
        for (bool notes : {false, true}) EXPECT_EQ(People::PersonName(999999, birth, notes), QString());

    // The batch form gives the same texts, leaves unknown people out, and asks once.
    const quint64 before = RoundTrips();
    // Asks for fourteen keys: the twelve people, one that has no row and the first one a second
    // time. Twelve entries come back, so the unknown key is left out and the repeated one is
    // answered once.
    const QHash<qint64, QString> names = People::PersonNames(ids + QList<qint64>{999999, ids.front()}, true, true);
    EXPECT_LE(RoundTrips() - before, 2u);
    EXPECT_EQ(names.size(), ids.size());
    EXPECT_FALSE(names.contains(999999));
    for (qint64 id : ids) EXPECT_EQ(names.value(id), People::PersonName(id, true, true));
}

// The codes 1, 2, 3, 7, 12 and 13 take their text from the words a camp can set; 4, 5, 6 and 14
// have fixed texts. 10 and 11 are Unknown here although PersonName treats them as campers, so the
// name of a type does not tell on which side of that bound it lies.
TEST_F(PersonTexts, StaffTypeNamesFollowTheCampsWords)
{
    Data::BunkWord = "Cabin";
    Data::UnitWord = "Village";
    Data::CALWord = "Lifeguard";
    Data::CAL2Word = "Driver";
    Data::CITWord = "LIT";
    Data::CAWord = "Junior";
    const struct {
        qint64 code;
        const char* text;
    } cases[] = {{1, "Cabin Counselor"}, {2, "Lifeguard"}, {3, "Village Leader"}, {4, "Department Head"},
                 {5, "Department Specialist"}, {6, "Other"}, {7, "Driver"}, {12, "LIT"}, {13, "Junior"},
                 {14, "Camper"}, {0, "Unknown"}, {8, "Unknown"}, {9, "Unknown"}, {10, "Unknown"}, {11, "Unknown"},
                 {15, "Unknown"}, {-1, "Unknown"}};
    for (const auto& c : cases) EXPECT_EQ(People::StaffTypeName(c.code), c.text) << c.code;
    // A changed word shows at once.
    Data::BunkWord = "Tent";
    // The word is read at each call. Keeping the finished text in a cache would break this.
    EXPECT_EQ(People::StaffTypeName(1), "Tent Counselor");
}

// A permission of exactly 1 wins over any interest, so interest -1 with permission 1 gives Q.
// Otherwise the interest decides: -1, 0 and 1 have marks and other values give an empty text. A
// permission of 2 does not count as granted, so interest 0 then gives "0".
TEST_F(PersonTexts, InterestMarks)
{
    const struct {
        qint64 interest, permission;
        const char* mark;
    } cases[] = {{1, 1, "Q"}, {-1, 1, "Q"}, {-1, 0, "-"}, {0, 0, "0"}, {1, 0, "+"}, {2, 0, ""}, {5, 2, ""}, {0, 2, "0"}};
    for (const auto& c : cases) EXPECT_EQ(People::InterestMark(c.interest, c.permission), c.mark) << c.interest << c.permission;
}

TEST_F(PersonTexts, LookupsOfTypeDepartmentsAndPermission)
{
    // The slots hold 7, 0 and 9. The lookup compares each slot with the number asked for, so
    // asking for 0 finds the empty second slot; a caller that passes 0 for "no department" gets
    // true for this person.
    const qint64 ann = Make(ItemType::Staff, {{"StaffType", 4}, {"Dept1ID", 7}, {"Dept2ID", 0}, {"Dept3ID", 9}});
    EXPECT_EQ(People::GetStaffType(ann), 4);
    // A person without a row gives 0, a code that StaffTypeName calls Unknown.
    EXPECT_EQ(People::GetStaffType(999999), 0);
    EXPECT_TRUE(People::GetStaffDepts(ann, 7));
    EXPECT_TRUE(People::GetStaffDepts(ann, 9));  // only in the third slot
    EXPECT_TRUE(People::GetStaffDepts(ann, 0));  // an empty slot
    EXPECT_FALSE(People::GetStaffDepts(ann, 8));
    EXPECT_FALSE(People::GetStaffDepts(999999, 0));

    const qint64 open = Make(ItemType::Act, {{"PermissionRequired", 0}});
    const qint64 closed = Make(ItemType::Act, {{"PermissionRequired", 1}});
    const qint64 camper = Make(ItemType::Staff, {{"StaffType", 14}});
    EXPECT_TRUE(People::HasPermission(camper, open));  // nobody needs a qualification
    EXPECT_FALSE(People::HasPermission(camper, closed));
    // The skill row alone is not enough. Only its Permission value opens an activity that requires
    // one, as the update below shows by changing nothing else.
    const qint64 skill = Make(ItemType::Skill, {{"StaffID", camper}, {"ActID", closed}, {"Permission", 0}});
    EXPECT_FALSE(People::HasPermission(camper, closed));
    ASSERT_TRUE(Data::SQLExecute("UPDATE skill SET Permission=1, Seq=Seq+1 WHERE SkillID=?", {skill}));
    EXPECT_TRUE(People::HasPermission(camper, closed));
    // An activity that does not exist is refused, not treated as one that needs no qualification.
    EXPECT_FALSE(People::HasPermission(camper, 999999));
}

// The form differs from PersonName: the full name leads and a nickname in use follows in
// parentheses, while an unused one such as Annie is left out. Campers and inactive people are
// skipped.
TEST_F(PersonTexts, BunkStaffNames)
{
    const qint64 pines = Bunk("Pines"), oaks = Bunk("Oaks"), empty = Bunk("Empty");
    // Tom is stored before Ann but listed after her, so the order comes from the names and not
    // from the keys.
    Person({"Tom", "Ray", "T", true, 1, pines});
    Person({"Ann", "Lee", "Annie", false, 2, pines});
    Person({"Cy", "Camper", "", false, 14, pines});
    Person({"Ina", "Active", "", false, 1, pines, "2000-01-01", "", false});
    Person({"Oscar", "Only", "", false, 14, oaks});
    Person({"Olga", "Gone", "", false, 1, oaks, "2000-01-01", "", false});

    EXPECT_EQ(People::BunkStaffNames(pines), "Ann Lee, Tom Ray (T)");
    EXPECT_EQ(People::BunkStaffNames(oaks), "");  // only a camper and inactive staff
    EXPECT_EQ(People::BunkStaffNames(empty), "");

    const QHash<qint64, QString> all = People::BunkStaffNamesOf({pines, oaks, empty, 999});
    EXPECT_EQ(all.value(pines), "Ann Lee, Tom Ray (T)");
    EXPECT_EQ(all.value(oaks), "");
    // Unlike PersonNames, the batch form here returns an entry for every bunk asked for, even for
    // 999, which has no row.
    EXPECT_TRUE(all.contains(empty) && all.contains(999));
}

TEST_F(PersonTexts, BarcodeNumbers)
{
    // Replaces the whole staff table, so the numbers passed in are the only ones in use. An ASSERT
    // that fails in here leaves only this function, not the test.
    auto people = [](std::initializer_list<qint64> barcodes) {
        ASSERT_TRUE(Data::SQLExecute("DELETE FROM staff"));
        for (qint64 b : barcodes) Make(ItemType::Staff, {{"Barcode", b}, {"StaffType", 14}});
    };
    // The 3 between 2 and 4 is free and is given out before 5, so gaps are filled first.
    people({0, 1, 2, 4});
    EXPECT_EQ(People::NextBarcode(), 3);
    // The numbers 1 to 4 are free as well, but the answer is 7: a free number is looked for after
    // those in use, not below the lowest.
    people({5, 6});
    EXPECT_EQ(People::NextBarcode(), 7);
    people({});
    EXPECT_EQ(People::NextBarcode(), 0);  // no rows: the function gives NULL

    people({1, 2});
    // True means that nothing is missing, which the name does not suggest: the result is a
    // verdict, not a count.
    EXPECT_TRUE(People::CountMissingBarcodes());
    Make(ItemType::Staff, {{"Barcode", 0}, {"StaffType", 14}, {"Active", 0}});  // inactive without a number
    EXPECT_TRUE(People::CountMissingBarcodes());
    Make(ItemType::Staff, {{"Barcode", 0}, {"StaffType", 3}});  // staff without a number
    EXPECT_TRUE(People::CountMissingBarcodes());
    // Type 12 does need a number, unlike the type 3 person above. That one active person without a
    // number turns the answer to false.
    const qint64 noNumber = Make(ItemType::Staff, {{"Barcode", 0}, {"StaffType", 12}});
    EXPECT_FALSE(People::CountMissingBarcodes());
    // Gives this person a number and makes them inactive, so the earlier reason for false is gone
    // and the next check rests on the shared number alone.
    ASSERT_TRUE(Data::SQLExecute("UPDATE staff SET Barcode=9, Active=0, Seq=Seq+1 WHERE StaffID=?", {noNumber}));
    Make(ItemType::Staff, {{"Barcode", 9}, {"StaffType", 1}, {"Active", 0}});  // two inactive share 9
    // A number used twice counts even between inactive people. Several people with 0 are no such
    // clash, as the checks above with two zeros came back true.
    EXPECT_FALSE(People::CountMissingBarcodes());

    // Two people share the 9 at this point, so the test asks only that someone is found and not
    // who.
    EXPECT_EQ(People::StaffIDFromBarcode(9) > 0, true);
    EXPECT_EQ(People::StaffIDFromBarcode(12345), 0);
    // 0 stands for "no number" and is stored on many people, so it must not lead to any of them.
    const quint64 before = RoundTrips();
    EXPECT_EQ(People::StaffIDFromBarcode(0), 0);
    EXPECT_EQ(RoundTrips(), before);  // no query for 0
}

// Two workstations drawing barcodes at the same moment never get the same number.
TEST_F(PersonTexts, BarcodesDrawnAtOnceAreDistinct)
{
    constexpr int kEach = 25;
    // Each thread gets its own people. The two then compete for numbers only, never for the same
    // staff row.
    QList<qint64> first, second;
    for (int i = 0; i < kEach; ++i) {
        first << Make(ItemType::Staff, {{"StaffType", 14}});
        second << Make(ItemType::Staff, {{"StaffType", 14}});
    }
    // Each thread needs a connection of its own; on a shared one the draws would not meet on the
    // server as those of two workstations do.
    auto a = TestDB::OpenSecondConnection();
    auto b = TestDB::OpenSecondConnection();
    QList<qint64> drawnA, drawnB;
    QString failure;
    // An exception that leaves a thread's function ends the whole program, so a database error is
    // caught here and handed over as text.
    auto draw = [&failure](Data::Connection* c, const QList<qint64>& ids, QList<qint64>* out) {
        try {
            for (qint64 id : ids) *out << People::Detail::DrawBarcodeOn(*c, id);
        } catch (const Data::DatabaseError& e) {
            failure = e.Message();
        }
    };
    std::thread ta(draw, a.get(), first, &drawnA);
    std::thread tb(draw, b.get(), second, &drawnB);
    // Both threads must have ended before the lists and the error text are read, since nothing
    // else guards them.
    ta.join();
    tb.join();
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

    const QList<qint64> all = drawnA + drawnB;
    const QSet<qint64> distinct(all.begin(), all.end());
    // With 25 draws on each side, 50 different numbers must come back. One number given to both
    // sides would leave 49.
    EXPECT_EQ(distinct.size(), 2 * kEach);
    EXPECT_FALSE(distinct.contains(0));
    // Checks the same on the stored rows, because a number could be returned correctly and still
    // not reach its person.
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT Barcode) FROM staff WHERE Barcode<>0"), 2 * kEach);
    EXPECT_TRUE(People::CountMissingBarcodes());

    // Through the program's own connection, the number lands on the person.
    const qint64 late = Make(ItemType::Staff, {{"StaffType", 14}});
    const qint64 number = People::DrawBarcode(late);
    // The 50 draws filled 1 to 50 without a gap, so the next number is 51.
    EXPECT_EQ(number, 2 * kEach + 1);
    EXPECT_EQ(People::StaffIDFromBarcode(number), late);
    EXPECT_EQ(People::DrawBarcode(999999), 0);  // nobody to give it to

    // Inside a transaction the number would be given away before it is
    // committed: nothing is drawn.
    const qint64 inside = Make(ItemType::Staff, {{"StaffType", 14}});
    {
        Data::Transaction transaction;
        EXPECT_EQ(People::DrawBarcode(inside), 0);
        EXPECT_TRUE(transaction.Commit());
    }
    // The commit went through and the person still has no number, so the refusal wrote nothing.
    EXPECT_EQ(Count("SELECT Barcode FROM staff WHERE StaffID=?", {inside}), 0);
}

TEST(SkillRecords, TextsAreKeptWholeAndCopiedByValue)
{
    People::SkillRecord skill;
    skill.SetActName("[New]");
    EXPECT_EQ(skill.GetActName(), "[New]");
    skill.SetActName("Archery and Riflery for Beginners");
    EXPECT_EQ(skill.GetActName(), "Archery and Riflery for Beginners");
    // Nine letters and one accented letter make ten characters but eleven bytes in UTF-8. The text
    // must come back whole, neither cut nor split inside the last letter.
    const QString abbrev = QString(9, 'a') + QString::fromUtf8("\xc3\xa9");
    skill.SetAbbrev(abbrev);
    EXPECT_EQ(skill.GetAbbrev(), abbrev);
    // Setting the abbreviation must leave the longer activity name alone.
    EXPECT_EQ(skill.GetActName(), "Archery and Riflery for Beginners");
    skill.SetActName("");
    EXPECT_EQ(skill.GetActName(), "");

    // Copied by value, as the editor's arrays do.
    People::SkillRecord copy = skill;
    copy.SetAbbrev("X");
    // Writing to the copy must not show in the record it was made from, or editing one entry would
    // change another.
    EXPECT_EQ(skill.GetAbbrev(), abbrev);
}

// The first test needs a key to depend on the number and the two fixed parts only, so equal
// numbers give equal keys and different numbers never share one.
TEST(CipherKeys, OneKeyPerNumber)
{
    People::ResetCipherKey();
    QSet<QString> keys;
    // From -50 to 5000, with 0 counted, there are 5051 numbers; a set of that size means no two
    // keys were equal.
    for (qint64 n = -50; n <= 5000; ++n) {
        const QString key = People::BuildCipherKey(n);
        EXPECT_EQ(key, People::BuildCipherKey(n));
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 5051);
    // The five parts: last digit, fixed part A, the number, fixed part B, first digit.
    const QString key = People::BuildCipherKey(7);
    // The parts are kept as base64 text and are decoded before they go into a key. Twenty
    // characters without padding decode to fifteen bytes, the length checked below.
    const QString partA = QString::fromLatin1(QByteArray::fromBase64(People::CipherKeyPartA.toLatin1()));
    const QString partB = QString::fromLatin1(QByteArray::fromBase64(People::CipherKeyPartB.toLatin1()));
    EXPECT_EQ(partA.size(), 15);
    EXPECT_EQ(partB.size(), 15);
    // With a single digit the first and the last one are the same, so 7 stands at the front, in
    // the middle and at the end.
    EXPECT_EQ(key, QStringLiteral("7") + partA + QStringLiteral("7") + partB + QStringLiteral("7"));
    // Four digits show which end is which: the last digit, 4, comes first and the first digit, 1,
    // comes last.
    EXPECT_EQ(People::BuildCipherKey(1234), QStringLiteral("4") + partA + QStringLiteral("1234") + partB +
                                                QStringLiteral("1"));
    // The parts are settings that start from the built-in values and can be put back.
    EXPECT_EQ(People::CipherKeyPartA.size(), 20);
    // A changed part must show in the next key without any reset in between.
    People::CipherKeyPartA = QStringLiteral("c2l0ZS1zcGVjaWZpYyBr");
    EXPECT_NE(People::BuildCipherKey(7), key);
    // Besides being checked here, the reset leaves the built-in parts in place for the tests that
    // run afterwards.
    People::ResetState();
    EXPECT_EQ(People::CipherKeyPartA, People::DefaultCipherKeyPartA());
    EXPECT_EQ(People::BuildCipherKey(7), key);
}

}  // namespace
