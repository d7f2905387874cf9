// The camper and the staff imports on the database: new and updated people,
// types by bunk, barcodes kept or drawn, the lines refused with their numbers
// (nothing written), Ignore and Abort of the staff import, the rights, and the
// command's question and file.

#include "integration/CamperImport.h"
#include "integration/StaffImport.h"

#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/DateTexts.h"
#include "data/TextHelpers.h"
#include "integration/PeopleImportPlan.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "model/People.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"

#include <QDate>
#include <QTemporaryDir>

#include <map>

namespace {

using Integration::BadLine;
using Integration::PeopleImportEnd;

// One person's columns as texts (dates as yyyy-MM-dd), by the row with the ExternalID.
std::map<QString, QString> ImportedPersonRow(qint64 externalId)
{
    // Where several rows share the ExternalID, the one with the lowest StaffID is given.
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT * FROM staff WHERE ExternalID=? ORDER BY StaffID"),
                                {Data::Id(externalId)}));
    std::map<QString, QString> row;
    // With no row the map stays empty, and reading a column from it gives an empty text, so a
    // missing person shows as a failed comparison.
    if (rows.AfterLastRow()) return row;
    for (const char* column : {"StaffID", "Firstname", "Lastname", "Nickname", "Pname", "Gender", "BunkID", "UnitID",
                               "Barcode", "Active", "StaffType", "Seq", "UpdateBy", "EMail", "Dept1ID",
                               "Dept1Target", "Dept2ID", "Dept2Target", "TimeOffPlanID", "DayOff", "NitOff"})
        row[QLatin1String(column)] = rows.Column(QLatin1String(column)).StringValue();
    // Dates are cut to their day and written as 2026-06-01, so a time part in the column does not
    // matter to the tests.
    for (const char* column : {"BirthDate", "StartDate", "EndDate"})
        row[QLatin1String(column)] = rows.Column(QLatin1String(column)).DateTimeValue().date().toString(Qt::ISODate);
    return row;
}

// Every staff row with its Seq, to show that nothing was written.
QStringList ImportStaffTable()
{
    Data::RowSet rows;
    // Seq rises when a person is written and Barcode changes when a number is drawn, so equal
    // lists mean that neither happened. A row reads like "12/3/55".
    EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT StaffID, Seq, Barcode FROM staff ORDER BY StaffID")));
    QStringList seen;
    // The loop starts without MoveFirst, as a fresh result already stands on its first row.
    for (; !rows.AfterLastRow(); rows.MoveNext())
        seen << rows.Column(QStringLiteral("StaffID")).StringValue() + QLatin1Char('/') +
                    rows.Column(QStringLiteral("Seq")).StringValue() + QLatin1Char('/') +
                    rows.Column(QStringLiteral("Barcode")).StringValue();
    return seen;
}

// The camper import as the other system's file was read before: line by line,
// each line's person looked up, added and written on its own, a barcode
// drawn by the database's own GetNextBarcode for a person without one.
void CamperImportLineByLine(const QByteArray& file)
{
    // Dropping the first part removes the heading. The plain split at line feeds is enough because
    // the file given to this function has no quoted line breaks and no carriage returns.
    const QStringList lines = QString::fromUtf8(file).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1);
    for (const QString& text : lines) {
        const QStringList cells = SplitDelimited(text, QStringLiteral(","));
        Data::RowSet bunk;
        // A session counts when it overlaps the active days: it begins by their last day and ends
        // on or after their first. With days 0 to 6 a session from 0 to 6 fits, while one from 10
        // to 20 fails as 10 is above 6.
        ASSERT_TRUE(Data::SQLSelect(bunk,
                                    QStringLiteral("SELECT bunk.BunkID, UnitID, Trainee FROM (bunk INNER JOIN bunksession ON "
                                                   "bunk.BunkID = bunksession.BunkID) INNER JOIN session ON "
                                                   "bunksession.SessionID = session.SessionID WHERE session.DayBegin<=? "
                                                   "AND session.DayEnd>=? AND bunk.ExternalName=?"),
                                    {Data::Id(Data::DayEnd), Data::Id(Data::DayBegin), cells[7]}));
        // A failed ASSERT leaves this function only; the test that called it goes on, and its
        // comparison of the outcomes would then fail too.
        ASSERT_FALSE(bunk.AfterLastRow());
        Data::RowSet person;
        ASSERT_TRUE(Data::SQLSelect(person, QStringLiteral("SELECT StaffID, Barcode FROM staff WHERE ExternalID=? "
                                                           "ORDER BY StaffID LIMIT 1"),
                                    {cells[0].toLongLong()}));
        // Names are given only to a new row. A person found by the ExternalID keeps the stored
        // first and last name, which is the rule the import is compared against.
        const qint64 id = person.AfterLastRow()
                              ? TestDB::InsertRecord(ItemType::Staff, {{QStringLiteral("ExternalID"), cells[0].toLongLong()},
                                                                       {QStringLiteral("Firstname"), cells[2]},
                                                                       {QStringLiteral("Lastname"), cells[1]}})
                              : person.Column(QStringLiteral("StaffID")).IntegerValue();
        const qint64 trainee = bunk.Column(QStringLiteral("Trainee")).IntegerValue();
        QString sql = QStringLiteral("UPDATE staff SET Gender=?, Pname=?, BunkID=?, UnitID=?, Active=1, Seq=Seq+1, "
                                     "StaffType=?");
        // The values have to follow the order of the question marks: the four fixed columns and
        // the type first, then the dates that are present, and the StaffID last.
        QVariantList params = {Data::Id(Integration::GenderCode(cells[3])), Data::MakePName(cells[2], cells[1], cells[7]),
                               Data::Id(bunk.Column(QStringLiteral("BunkID")).IntegerValue()),
                               Data::Id(bunk.Column(QStringLiteral("UnitID")).IntegerValue())};
        params << Data::Id(trainee == 0 ? 14 : trainee == 1 ? 12 : 13);  // the test's bunks: 0, 1 or 2
        const std::pair<int, const char*> dates[] = {{4, "BirthDate"}, {5, "StartDate"}, {6, "EndDate"}};
        for (const auto& [column, name] : dates) {
            // An empty date cell leaves its column out of the statement, so the stored date stays.
            if (cells[column].isEmpty()) continue;
            sql += QStringLiteral(", %1=?").arg(QLatin1String(name));
            params << *ParseDate(cells[column]);
        }
        ASSERT_TRUE(Data::SQLExecute(sql + QStringLiteral(" WHERE StaffID=?"), params << Data::Id(id)));
        // Drawing a number after each line lets the next call see it as taken, so numbers are
        // given out in the order in which people without one first appear. This is a second rise
        // of Seq for the row, one reason why Seq is not compared.
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE staff SET Barcode=GetNextBarcode(), Seq=Seq+1 WHERE "
                                                    "StaffID=? AND Barcode=0"),
                                     {Data::Id(id)}));
    }
}

// Every person as the imports leave them, by ExternalID (keys and stamps left out).
std::string CamperImportOutcome()
{
    Data::RowSet rows;
    // Ordering by ExternalID puts the people in the same order whichever import added them. Those
    // without an ExternalID share 0 and are ordered by their key.
    EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT * FROM staff ORDER BY ExternalID, StaffID")));
    QStringList seen;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        QStringList row;
        for (const char* column : {"ExternalID", "Firstname", "Lastname", "Pname", "Gender", "BunkID", "UnitID",
                                   "Barcode", "Active", "StaffType", "BirthDate", "StartDate", "EndDate"})
            row << rows.Column(QLatin1String(column)).StringValue();
        seen << row.join(QLatin1Char('|'));
    }
    // A standard string lets the test framework print both outcomes as readable text when they
    // differ.
    return seen.join(QLatin1Char('\n')).toStdString();
}

class PeopleImportTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The commands need both rights; the test of the commands takes them away one at a time.
        Data::AdminPriv = Data::UpdatePriv = true;
        Data::CurrentUserID = 1;
        // The words appear in the messages, so the texts expected below say "Cabin" where a bunk
        // is meant.
        Data::BunkWord = QStringLiteral("Cabin");
        Data::UnitWord = QStringLiteral("Unit");
        Data::CALWord = QStringLiteral("CAL");
        Data::CAL2Word = QStringLiteral("CAL2");
        // The active days are 0 to 6. Each session's days decide by overlap with them whether its
        // bunks can be found by name.
        Data::DayBegin = 0;
        Data::DayEnd = 6;
        const qint64 now = Session(0, 6);
        // Oak, CIT Cabin and CA differ in their trainee value, 0, 1 and 2, from which the camper
        // types 14, 12 and 13 follow. Oak alone has a gender, 2, which a staff line marked M then
        // conflicts with.
        oak_ = Bunk(QStringLiteral("Oak"), 3, 0, 2, now);
        cit_ = Bunk(QStringLiteral("CIT Cabin"), 4, 1, 0, now);
        ca_ = Bunk(QStringLiteral("CA"), 4, 2, 0, now);
        // Far exists but its session starts on day 10, after the active days, so its name must be
        // treated as unknown.
        far_ = Bunk(QStringLiteral("Far"), 5, 0, 0, Session(10, 20));
    }

    static qint64 Session(qint64 first, qint64 last)
    {
        return TestDB::InsertRecord(ItemType::Session, {{QStringLiteral("DayBegin"), first},
                                                        {QStringLiteral("DayEnd"), last}});
    }
    static qint64 Bunk(const QString& externalName, qint64 unit, qint64 trainee, qint64 gender, qint64 session)
    {
        const qint64 bunk = TestDB::InsertRecord(ItemType::Bunk, {{QStringLiteral("ExternalName"), externalName},
                                                                  {QStringLiteral("UnitID"), unit},
                                                                  {QStringLiteral("Trainee"), trainee},
                                                                  {QStringLiteral("Gender"), gender}});
        // A bunk is found through its session, so without this row its name would match nothing.
        TestDB::InsertRecord(ItemType::BunkSession, {{QStringLiteral("BunkID"), bunk},
                                                     {QStringLiteral("SessionID"), session}});
        return bunk;
    }
    static qint64 Person(qint64 externalId, qint64 barcode, const Data::ColumnValues& more = {})
    {
        // The stored name is Old Name in every test, so a test can tell whether the import kept it
        // or took the one from the file.
        Data::ColumnValues values = {{QStringLiteral("ExternalID"), externalId},
                                     {QStringLiteral("Barcode"), barcode},
                                     {QStringLiteral("Firstname"), QStringLiteral("Old")},
                                     {QStringLiteral("Lastname"), QStringLiteral("Name")}};
        values.insert(values.end(), more.begin(), more.end());
        return TestDB::InsertRecord(ItemType::Staff, values);
    }
    // A staff line of 19 cells from the ones given (the rest empty).
    static QByteArray StaffLine(std::map<int, QString> cells)
    {
        QStringList line;
        // The keys are the column numbers of the help text, counted from 1. Reading a missing key
        // adds an empty cell, which is why the map is taken by value. Cells are joined without
        // quotes, so a value must not contain a comma.
        for (int c = 1; c <= 19; ++c) line << cells[c];
        return line.join(QLatin1Char(',')).toUtf8();
    }

    qint64 oak_ = 0, cit_ = 0, ca_ = 0, far_ = 0;
};

TEST_F(PeopleImportTest, CampersAreAddedOrUpdatedTypedByTheirBunkAndKeepTheirBarcode)
{
    // This camper has values in columns the file leaves empty or does not have, next to some it
    // replaces, so the checks can see what is kept and what is overwritten.
    Person(100, 55, {{QStringLiteral("Nickname"), QStringLiteral("Nicky")},
                     {QStringLiteral("StaffType"), 1},
                     {QStringLiteral("Seq"), 3},
                     {QStringLiteral("UpdateBy"), 7},
                     {QStringLiteral("BirthDate"), QStringLiteral("2010-01-01")}});
    // A barcode of 0 means none yet, so this existing camper has one drawn during the import.
    Person(101, 0);
    Person(0, 1);
    Person(0, 2);  // the lowest free numbers: 3, then 4
    // Apart from the plain values, the lines try a gender with blanks around it, a bunk name in
    // other case, cells beyond the eighth, a blank line, a quoted comma, one new person on two
    // lines and a quote inside an unquoted cell.
    const QByteArray file = "ID,Last,First,Gender,Born,Start,End,Cabin\r\n"
                            "100,Smith,Ann, female ,,6/1/2026,8/1/2026,oak\r\n"
                            "101,Jones,Bo,m,5/1/2012,,,CIT Cabin,ignored,too\r\n"
                            "\r\n"
                            "200,\"Lee, Jr\",Cy,Boy,5/2/2013,,,CA\r\n"
                            "200,Lee,Cy,F,,,,Oak \r\n"
                            "300,Smith,Robert \"Bob\",M,,,,Oak\r\n";
    // Each person counted once: 200 is new however many lines name it.
    ScopedPrompter prompter;
    // The new campers are 200 and 300, the updated ones 100 and 101.
    prompter->Expect(QStringLiteral("Imported 2 new campers, Updated 2 existing campers"), 1, kIconNote);
    const auto result = Integration::ImportCampers(file);
    EXPECT_EQ(result.End, PeopleImportEnd::Imported);

    auto kept = ImportedPersonRow(100);
    // The names of an existing camper are not taken from the file, though the display name below
    // is built from them.
    EXPECT_EQ(kept["Firstname"], QStringLiteral("Old"));
    EXPECT_EQ(kept["Lastname"], QStringLiteral("Name"));
    EXPECT_EQ(kept["Nickname"], QStringLiteral("Nicky"));
    // The first initial, last name and bunk come from the file's line as typed, so the bunk
    // appears as "oak" although it matched Oak.
    EXPECT_EQ(kept["Pname"], QStringLiteral("A.Smith (oak)"));
    EXPECT_EQ(kept["Gender"], QStringLiteral("2"));
    EXPECT_EQ(kept["BunkID"], QString::number(oak_));
    EXPECT_EQ(kept["UnitID"], QStringLiteral("3"));
    // Oak has trainee value 0, which makes its people type 14, replacing the stored 1.
    EXPECT_EQ(kept["StaffType"], QStringLiteral("14"));
    EXPECT_EQ(kept["Barcode"], QStringLiteral("55"));
    EXPECT_EQ(kept["BirthDate"], QStringLiteral("2010-01-01"));  // an empty date leaves it
    EXPECT_EQ(kept["StartDate"], QStringLiteral("2026-06-01"));
    EXPECT_EQ(kept["EndDate"], QStringLiteral("2026-08-01"));
    // Seq was 3 and rose by one for the single line; no barcode had to be drawn.
    EXPECT_EQ(kept["Seq"], QStringLiteral("4"));
    EXPECT_EQ(kept["UpdateBy"], QStringLiteral("1"));

    auto drawn = ImportedPersonRow(101);
    EXPECT_EQ(drawn["Gender"], QStringLiteral("1"));
    // The type follows the bunk: trainee value 1 of CIT Cabin gives 12.
    EXPECT_EQ(drawn["StaffType"], QStringLiteral("12"));
    EXPECT_EQ(drawn["UnitID"], QStringLiteral("4"));
    // Numbers 1 and 2 are held by the two people without an ExternalID, so 3 is the lowest free
    // one.
    EXPECT_EQ(drawn["Barcode"], QStringLiteral("3"));
    EXPECT_EQ(drawn["BirthDate"], QStringLiteral("2012-05-01"));

    // Added by one line, updated by the next: the later line sees the earlier.
    auto added = ImportedPersonRow(200);
    EXPECT_EQ(added["Firstname"], QStringLiteral("Cy"));
    // The first line added this name with its comma. The second line found the person there and so
    // updated without touching the name.
    EXPECT_EQ(added["Lastname"], QStringLiteral("Lee, Jr"));
    // The display name was rebuilt by the second line, with its plain "Lee" and with the blank
    // that follows Oak in the cell. The blank did not keep the bunk from being found.
    EXPECT_EQ(added["Pname"], QStringLiteral("C.Lee (Oak )"));
    EXPECT_EQ(added["Gender"], QStringLiteral("2"));
    // The first line placed Cy in CA, which means type 13; the second moved him to Oak, so the
    // type became 14 along with the bunk.
    EXPECT_EQ(added["StaffType"], QStringLiteral("14"));
    EXPECT_EQ(added["BunkID"], QString::number(oak_));
    EXPECT_EQ(added["Barcode"], QStringLiteral("4"));
    // The first line's date stays because the second line's cell is empty.
    EXPECT_EQ(added["BirthDate"], QStringLiteral("2013-05-02"));
    EXPECT_EQ(added["Active"], QStringLiteral("1"));

    // A quote inside a cell is dropped; the text around it stays.
    EXPECT_EQ(ImportedPersonRow(300)["Firstname"], QStringLiteral("Robert Bob"));

    // The barcode lock was given back.
    const auto other = TestDB::OpenSecondConnection();
    const Data::RowSet lock = other->Select(
        QStringLiteral("SELECT GET_LOCK(") + People::BarcodeLockName() + QStringLiteral(", 0) AS Got"), {});
    EXPECT_EQ(lock.Column(QStringLiteral("Got")).IntegerValue(), 1);
    // The test hands the lock back, as it has now taken it itself.
    other->Select(QStringLiteral("SELECT RELEASE_LOCK(") + People::BarcodeLockName() + QStringLiteral(")"), {});
}

// A gender the program does not know (neither Male, Female, M nor F) is
// stored as not specified, and the closing message names its lines.
TEST_F(PeopleImportTest, AnUnknownCamperGenderIsStoredAsNotSpecifiedAndTold)
{
    const QByteArray file = "ID,Last,First,Gender,Born,Start,End,Cabin\r\n"
                            "400,Avery,Ann,X,,,,Oak\r\n"
                            "401,Brook,Bo,,,,,Oak\r\n"
                            "402,Cole,Cy,Male,,,,Oak\r\n"
                            "403,Dunn,Di, Non-binary ,,,,Oak\r\n";
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Imported 4 new campers, Updated 0 existing campers"), 1, kIconNote);
    EXPECT_EQ(Integration::ImportCampers(file).End, PeopleImportEnd::Imported);
    // The size is checked with ASSERT because reading the first message of an empty list would end
    // the test program.
    ASSERT_EQ(prompter->Seen().size(), 1u);
    EXPECT_EQ(prompter->Seen()[0].Explanation,
              QStringLiteral("Gender stored as not specified:\nLine 2: X (Ann Avery)\nLine 5: Non-binary (Di Dunn)"));
    EXPECT_EQ(ImportedPersonRow(400)["Gender"], QStringLiteral("0"));
    EXPECT_EQ(ImportedPersonRow(401)["Gender"], QStringLiteral("0"));
    EXPECT_EQ(ImportedPersonRow(402)["Gender"], QStringLiteral("1"));
}

// The import is compared with a plain one that handles each line by itself, which serves as the
// rule for repeated people, kept values and the order of barcodes.
TEST_F(PeopleImportTest, CampersEndAsTheyWouldLineByLine)
{
    // People 1, 3 and 5 have no barcode, while 2, 4 and 6 hold 12, 14 and 16.
    for (qint64 id = 1; id <= 6; ++id) Person(id, id % 2 ? 0 : 10 + id);
    // With 1, 2 and 5 taken the free numbers start with 3, 4 and 6, so a draw that merely counted
    // on from the highest number, or ignored the gap, would give other results.
    for (qint64 barcode : {1, 2, 5}) Person(0, barcode);
    const char* bunks[] = {"Oak", "CIT Cabin", "CA"};
    QByteArray file = "ID,Last,First,Gender,Born,Start,End,Cabin\n";
    for (int i = 0; i < 40; ++i) {
        // As 7 and 15 share no factor, the IDs step through 1, 8, 15, 7 and so on, and meet each
        // of the 15 once in every 15 lines. Over 40 lines an ID comes two or three times, with
        // other people's lines between.
        const int id = 1 + (i * 7) % 15;  // six people there, nine new, most twice or more
        // For i = 1 the line is "8,Last1,First1,F,2/2/2012,6/2/2026,,CIT Cabin". Each third line
        // has no birth date and each fourth no start, so later lines both replace and leave
        // earlier dates.
        file += QStringLiteral("%1,Last%2,First%2,%3,%4,%5,,%6\n")
                    .arg(id)
                    .arg(i)
                    .arg(i % 3 ? QStringLiteral("F") : QStringLiteral("m"))
                    .arg(i % 3 ? QStringLiteral("%1/2/2012").arg(1 + i % 12) : QString())
                    .arg(i % 4 ? QStringLiteral("6/%1/2026").arg(1 + i % 28) : QString())
                    .arg(QLatin1String(bunks[i % 3]))
                    .toUtf8();
    }
    // The outcome is kept as text outside the block, because the rows it describes are gone once
    // the block ends.
    std::string lineByLine;
    {
        // The transaction is not committed, so leaving the block undoes the line by line import
        // and the real one starts from the same people.
        Data::Transaction rolledBack;
        CamperImportLineByLine(file);
        lineByLine = CamperImportOutcome();
    }
    // Six campers and three barcode holders. If the new people were still there the import would
    // count them as existing and the comparison would prove nothing.
    ASSERT_EQ(ImportStaffTable().size(), 9);  // rolled back
    ScopedPrompter prompter;
    // IDs 7 to 15 are new, 1 to 6 were there; repeated lines do not raise the counts.
    prompter->Expect(QStringLiteral("Imported 9 new campers, Updated 6 existing campers"), 1, kIconNote);
    EXPECT_EQ(Integration::ImportCampers(file).End, PeopleImportEnd::Imported);
    EXPECT_EQ(CamperImportOutcome(), lineByLine);
}

TEST_F(PeopleImportTest, ABadCamperLineIsToldWithItsNumberAndNothingIsWritten)
{
    Person(100, 55);
    const QStringList before = ImportStaffTable();
    struct Case {
        const char* name;
        QByteArray line;
        QString reason;  // the start of it
    };
    // The reasons are compared by their start, so details such as a limit may follow. Far exists,
    // but in a session outside the active days. The two bytes before "no" are valid UTF-8 for one
    // letter, so that line fails on what the column can hold, not on its encoding.
    const std::vector<Case> cases = {
        {"ID 0", "0,Lee,Cy,F,,,,Oak", QStringLiteral("Unique ID: the ID 0 is not above 0")},
        {"empty ID", ",Lee,Cy,F,,,,Oak", QStringLiteral("Unique ID: the ID is empty")},
        {"non-numeric ID", "A7,Lee,Cy,F,,,,Oak", QStringLiteral("Unique ID: the ID \"A7\" is not a number")},
        {"ID beyond the column", "4294967296,Lee,Cy,F,,,,Oak", QStringLiteral("Unique ID: the ID 4294967296 is above")},
        {"unknown bunk", "201,Lee,Cy,F,,,,Nowhere", QStringLiteral("Cannot find Cabin External Name Nowhere")},
        {"bunk of a session outside the days", "201,Lee,Cy,F,,,,Far", QStringLiteral("Cannot find Cabin External Name Far")},
        {"too few columns", "201,Lee,Cy,F,,,", QStringLiteral("7 columns found, 8 expected")},
        {"unclosed quote", "201,\"Lee,Cy,F,,,,Oak", QStringLiteral("a quote is not closed")},
        {"bad date", "201,Lee,Cy,F,13/45/2012,,,Oak", QStringLiteral("Birthdate: \"13/45/2012\" is not a date")},
        {"name too long", "201," + QByteArray(46, 'x') + ",Cy,F,,,,Oak", QStringLiteral("Last Name: ")},
        {"name outside the column's characters", "201,\xC5\x8Cno,Cy,F,,,,Oak", QStringLiteral("Last Name: ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Some lines cannot be imported"), 1, kIconStop);
        const auto result =
            Integration::ImportCampers("ID,Last,First,Gender,Born,Start,End,Cabin\n100,Smith,Ann,F,,,,Oak\n" + c.line + "\n");
        EXPECT_EQ(result.End, PeopleImportEnd::BadLines);
        ASSERT_EQ(result.Bad.size(), 1u);
        EXPECT_EQ(result.Bad[0].Number, 3);
        EXPECT_TRUE(result.Bad[0].Reason.startsWith(c.reason)) << result.Bad[0].Reason.toStdString();
        ASSERT_EQ(prompter->Seen().size(), 1u);
        // The user gets the same number and reason in the message as the caller gets in the
        // result.
        EXPECT_TRUE(prompter->Seen()[0].Explanation.startsWith(QStringLiteral("Line 3: ") + c.reason));
        EXPECT_EQ(ImportStaffTable(), before);
    }
}

TEST_F(PeopleImportTest, TwoBunksOfTheActiveSessionsSharingANameBlockTheCamperImport)
{
    // This session runs from day 5 to 9 and meets the active days on 5 and 6. OAK and Oak count as
    // one name, since bunk names are matched without regard to case.
    Bunk(QStringLiteral("OAK"), 6, 0, 0, Session(5, 9));
    Bunk(QStringLiteral("Far"), 6, 0, 0, Session(30, 40));  // outside the days: no matter
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("The following External Cabin Names appear more than once, cannot import campers."),
                     1, kIconStop);
    ScopedFileChooser chooser;
    // The command refuses before its question and before a file is chosen: the scripted messages
    // hold just the refusal, and the chooser is not opened. A line naming Oak could not tell which
    // of the two bunks is meant.
    EXPECT_EQ(Integration::ImportCamperNames().End, PeopleImportEnd::Refused);
    ASSERT_EQ(prompter->Seen().size(), 1u);
    EXPECT_EQ(prompter->Seen()[0].Explanation, QStringLiteral("Cabin Oak (2)\n"));
    EXPECT_TRUE(chooser->Seen().empty());
}

// A bunk that two sessions over the active days hold is one bunk: its name
// blocks nothing, and its campers go to it.
TEST_F(PeopleImportTest, ABunkOfTwoActiveSessionsIsOneBunkToTheCamperImport)
{
    // The bunk now has two session rows that both meet the active days, so a join over sessions
    // returns it twice. Counting those rows instead of bunks would report Oak as a repeated name.
    TestDB::InsertRecord(ItemType::BunkSession, {{QStringLiteral("BunkID"), oak_}, {QStringLiteral("SessionID"), Session(3, 9)}});
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Imported 1 new campers, Updated 0 existing campers"), 1, kIconNote);
    const auto result = Integration::ImportCampers("ID,Last,First,Gender,Born,Start,End,Cabin\n100,Smith,Ann,F,,,,Oak\n");
    EXPECT_EQ(result.End, PeopleImportEnd::Imported);
    Data::RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT BunkID FROM staff WHERE ExternalID=100"), {}));
    ASSERT_FALSE(rows.AfterLastRow());
    EXPECT_EQ(rows.Column(QStringLiteral("BunkID")).IntegerValue(), oak_);
}

TEST_F(PeopleImportTest, StaffAreAddedOrUpdatedWithDepartmentsTypeAndTimeOff)
{
    // The database gives the keys, and the file names departments and plan by text, so the checks
    // below compare against these IDs.
    const qint64 kitchen = TestDB::InsertRecord(ItemType::Dept, {{QStringLiteral("Name"), QStringLiteral("Kitchen")}});
    const qint64 waterfront = TestDB::InsertRecord(ItemType::Dept, {{QStringLiteral("Name"), QStringLiteral("Waterfront")}});
    const qint64 plan = TestDB::InsertRecord(ItemType::TimeOffPlan, {{QStringLiteral("Name"), QStringLiteral("Weekly")}});
    // The second department is filled here and empty in the file, to show what an empty slot does.
    Person(300, 77, {{QStringLiteral("Dept2ID"), kitchen}, {QStringLiteral("Dept2Target"), 10}, {QStringLiteral("Seq"), 2}});
    // The lines try values that need some reading: a department in small letters, a percent with
    // decimals, one with a percent sign, and a weekday followed by a blank.
    const QByteArray file = "heading\n" +
                            StaffLine({{1, "300"}, {2, "Smith"}, {3, "Ann"}, {4, "F"}, {6, "6/1/2026"}, {8, "Oak"},
                                       {9, "ann@camp.org"}, {10, "waterfront"}, {11, "45.9"}, {16, "CAL2"},
                                       {17, "Weekly"}, {18, "Tue"}, {19, "Sun "}}) +
                            "\n" +
                            StaffLine({{1, "301"}, {2, "Lee"}, {3, "Cy"}, {4, "m"}, {10, "Kitchen"}, {11, "50%"},
                                       {16, "UnitLeader"}, {19, "sat"}}) +
                            "\n";
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Imported 1 new staff, Updated 1 existing staff"), 1, kIconNote);
    EXPECT_EQ(Integration::ImportStaff(file).End, PeopleImportEnd::Imported);

    auto updated = ImportedPersonRow(300);
    EXPECT_EQ(updated["Firstname"], QStringLiteral("Old"));
    // The staff display name has no bunk in it, unlike a camper's, although Ann is placed in Oak.
    EXPECT_EQ(updated["Pname"], QStringLiteral("A.Smith"));
    EXPECT_EQ(updated["BunkID"], QString::number(oak_));
    EXPECT_EQ(updated["UnitID"], QStringLiteral("3"));
    EXPECT_EQ(updated["EMail"], QStringLiteral("ann@camp.org"));
    EXPECT_EQ(updated["Dept1ID"], QString::number(waterfront));
    // The decimals are cut off, not rounded: 45.9 would round to 46.
    EXPECT_EQ(updated["Dept1Target"], QStringLiteral("45"));
    EXPECT_EQ(updated["Dept2ID"], QString::number(kitchen));  // an empty slot is left
    EXPECT_EQ(updated["Dept2Target"], QStringLiteral("10"));
    // CAL2 is the word that SetUp gave the second counselor kind, and the type is found by it.
    EXPECT_EQ(updated["StaffType"], QStringLiteral("7"));
    EXPECT_EQ(updated["TimeOffPlanID"], QString::number(plan));
    // Weekdays are numbered from Sunday as 1, so Tue is 3 and the sat of the other line is 7.
    EXPECT_EQ(updated["DayOff"], QStringLiteral("3"));
    EXPECT_EQ(updated["NitOff"], QStringLiteral("0"));  // "Sun " is no weekday
    EXPECT_EQ(updated["StartDate"], QStringLiteral("2026-06-01"));
    EXPECT_EQ(updated["Barcode"], QStringLiteral("77"));
    EXPECT_EQ(updated["Seq"], QStringLiteral("3"));

    auto added = ImportedPersonRow(301);
    EXPECT_EQ(added["Firstname"], QStringLiteral("Cy"));
    EXPECT_EQ(added["Lastname"], QStringLiteral("Lee"));
    EXPECT_EQ(added["Gender"], QStringLiteral("1"));
    // A line without a bunk puts a new person in none, and this raises no remark.
    EXPECT_EQ(added["BunkID"], QStringLiteral("0"));
    EXPECT_EQ(added["Dept1ID"], QString::number(kitchen));
    EXPECT_EQ(added["Dept1Target"], QStringLiteral("50"));
    // UnitLeader is one of the fixed type names listed in the help.
    EXPECT_EQ(added["StaffType"], QStringLiteral("3"));
    EXPECT_EQ(added["NitOff"], QStringLiteral("7"));
    EXPECT_EQ(added["Barcode"], QStringLiteral("0"));  // the staff import gives out no barcodes
}

// A new camp leaves its second counselor word empty: the help names that kind
// by its plain caption, no type between two commas, and a file that writes the
// caption as the help gives it imports that kind. An empty cell names no type.
TEST_F(PeopleImportTest, ANewCampsStaffHelpNamesEveryTypeAndTheImportTakesWhatItNames)
{
    ASSERT_TRUE(Data::ConnectDatabase());  // the words as a new camp holds them
    ASSERT_EQ(Data::FindDBParam(QStringLiteral("CAL2Word")), QString());
    const QStringList help = Integration::StaffImportColumns().split(QLatin1Char('\n'));
    // One help line for each of the 19 cells of a staff line. The check has to come first, since
    // item 15, the text of column 16, is read next.
    ASSERT_EQ(help.size(), 19);
    const QString prefix = QStringLiteral("16. Staff Type: ");
    ASSERT_TRUE(help[15].startsWith(prefix)) << help[15].toStdString();
    // A type with an empty caption would leave an empty piece between two separators and so break
    // the comparison below.
    const QStringList types = help[15].mid(prefix.size()).split(QStringLiteral(", "));
    EXPECT_EQ(types, (QStringList{QStringLiteral("Bunk"), QStringLiteral("Counselor at Large"),
                                  QStringLiteral("Counselor Type 2"), QStringLiteral("UnitLeader"),
                                  QStringLiteral("DeptHead"), QStringLiteral("DeptSpec"), QStringLiteral("Other")}));

    // Ann's line uses the help's own caption in small letters; Cy's line leaves the type empty.
    const QByteArray file = "heading\n" +
                            StaffLine({{1, "300"}, {2, "Smith"}, {3, "Ann"}, {16, "counselor type 2"}}) + "\n" +
                            StaffLine({{1, "301"}, {2, "Lee"}, {3, "Cy"}}) + "\n";
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Some values of the file match nothing"), 1, kIconCaution);
        prompter->Expect(QStringLiteral("Imported 2 new staff, Updated 0 existing staff"), 1, kIconNote);
        EXPECT_EQ(Integration::ImportStaff(file).End, PeopleImportEnd::Imported);
        ASSERT_FALSE(prompter->Seen().empty());
        EXPECT_EQ(prompter->Seen()[0].Explanation, QStringLiteral("Line 3: Invalid Staff type ()"));
    }
    // This is the same type number that the word CAL2 gave in the test before.
    EXPECT_EQ(ImportedPersonRow(300)["StaffType"], QStringLiteral("7"));
}

TEST_F(PeopleImportTest, StaffValuesThatMatchNothingAreAskedOnceIgnoredOrAbortedBeforeAnyWrite)
{
    const qint64 kitchen = TestDB::InsertRecord(ItemType::Dept, {{QStringLiteral("Name"), QStringLiteral("Kitchen")}});
    const qint64 plan = TestDB::InsertRecord(ItemType::TimeOffPlan, {{QStringLiteral("Name"), QStringLiteral("Weekly")}});
    // Every slot the file fills with an unknown value holds something here, so the checks can tell
    // a cleared column from one that was left.
    Person(300, 0, {{QStringLiteral("BunkID"), cit_}, {QStringLiteral("UnitID"), 4}, {QStringLiteral("StaffType"), 5},
                    {QStringLiteral("Dept1ID"), kitchen}, {QStringLiteral("Dept1Target"), 30},
                    {QStringLiteral("TimeOffPlanID"), plan}});
    const QByteArray file = "heading\n" +
                            StaffLine({{1, "300"}, {2, "Smith"}, {3, "Ann"}, {4, "F"}, {8, "Nowhere"},
                                       {10, "Pottery"}, {11, "40"}, {16, "Boss"}, {17, "Never"}}) +
                            "\n" + StaffLine({{1, "301"}, {2, "Lee"}, {3, "Cy"}, {4, "M"}, {8, "Oak"}, {16, "Other"}}) +
                            "\n";
    // The remarks of both lines are gathered into one question, in the order of lines and, within
    // a line, of columns.
    const QString remarks = QStringLiteral("Line 2: Invalid Cabin name (Nowhere)\n"
                                           "Line 2: Invalid Department name (Pottery)\n"
                                           "Line 2: Invalid Staff type (Boss)\n"
                                           "Line 2: Invalid Time Off Plan (Never)\n"
                                           "Line 3: Mismatched gender for Cy Lee in Cabin Oak");
    const QStringList before = ImportStaffTable();
    {
        ScopedPrompter prompter;
        // Answer 3 takes the button captioned "Abort Import" and answer 1 "Ignore", as the
        // captions below confirm.
        prompter->ExpectPrefix(QStringLiteral("Some values of the file match nothing"), 3, kIconCaution);
        EXPECT_EQ(Integration::ImportStaff(file).End, PeopleImportEnd::Aborted);
        ASSERT_EQ(prompter->Seen().size(), 1u);
        EXPECT_EQ(prompter->Seen()[0].Explanation, remarks);
        EXPECT_EQ(prompter->Seen()[0].ActionCaption, QStringLiteral("Ignore"));
        EXPECT_EQ(prompter->Seen()[0].CancelCaption, QStringLiteral("Abort Import"));
        // No transaction is open while the user thinks, so a question left on the screen does not
        // hold up others through it.
        EXPECT_FALSE(prompter->Seen()[0].InsideTransaction);
        EXPECT_EQ(ImportStaffTable(), before);
    }
    {
        ScopedPrompter prompter;
        // The same file again, now with Ignore: the question comes first and the closing count
        // after it.
        prompter->ExpectPrefix(QStringLiteral("Some values of the file match nothing"), 1, kIconCaution);
        prompter->Expect(QStringLiteral("Imported 1 new staff, Updated 1 existing staff"), 1, kIconNote);
        EXPECT_EQ(Integration::ImportStaff(file).End, PeopleImportEnd::Imported);
    }
    auto ignored = ImportedPersonRow(300);
    EXPECT_EQ(ignored["BunkID"], QStringLiteral("0"));  // an unknown bunk: none
    EXPECT_EQ(ignored["UnitID"], QStringLiteral("0"));
    EXPECT_EQ(ignored["Dept1ID"], QStringLiteral("0"));  // an unknown department clears its slot
    // The file's 40 percent is dropped together with the unknown department, and the old 30 goes
    // too, so no target stands without a department.
    EXPECT_EQ(ignored["Dept1Target"], QStringLiteral("0"));
    EXPECT_EQ(ignored["StaffType"], QStringLiteral("5"));  // unknown type and plan: left
    EXPECT_EQ(ignored["TimeOffPlanID"], QString::number(plan));
    auto mismatched = ImportedPersonRow(301);
    EXPECT_EQ(mismatched["BunkID"], QString::number(oak_));  // placed all the same
    EXPECT_EQ(mismatched["StaffType"], QStringLiteral("6"));
}

TEST_F(PeopleImportTest, ANameChangedWhileTheStaffQuestionWaitsEndsTheImportUnwritten)
{
    const qint64 kitchen = TestDB::InsertRecord(ItemType::Dept, {{QStringLiteral("Name"), QStringLiteral("Kitchen")}});
    // Boss is an unknown type and is there to bring up the question; Kitchen is the name that is
    // valid when the file is checked.
    const QByteArray file = "heading\n" +
                            StaffLine({{1, "300"}, {2, "Smith"}, {3, "Ann"}, {10, "Kitchen"}, {11, "40"}, {16, "Boss"}}) +
                            "\n";
    const QStringList before = ImportStaffTable();
    ScopedPrompter prompter;
    // The callback runs while the question is on the screen, so Kitchen has become Galley by the
    // time the answer arrives. The import has to look the names up again and must not go on with
    // its earlier result.
    prompter->ExpectPrefix(QStringLiteral("Some values of the file match nothing"), 1, kIconCaution)
        .WhileShown([&](const MessageRequest&) {
            TestDB::SetColumns(ItemType::Dept, kitchen, {{QStringLiteral("Name"), QStringLiteral("Galley")}});
        });
    prompter->ExpectPrefix(QStringLiteral("Another user changed the camp's data"), 1, kIconStop);
    // The answer was Ignore, yet the import ends as Changed, since the plan the user agreed to no
    // longer fits the data.
    EXPECT_EQ(Integration::ImportStaff(file).End, PeopleImportEnd::Changed);
    EXPECT_EQ(ImportStaffTable(), before);
}

// A second workstation starts a staff import while the question waits here:
// after the answer this import takes its lock again, finds it taken, is
// refused with the job lock's message and writes nothing.
TEST_F(PeopleImportTest, AStaffImportStartedElsewhereWhileTheQuestionWaitsRefusesThisOne)
{
    // The unknown type Boss makes the import stop at its question, which is the moment the other
    // workstation needs.
    const QByteArray file = "heading\n" + StaffLine({{1, "300"}, {2, "Smith"}, {3, "Ann"}, {16, "Boss"}}) + "\n";
    const QString lockName = Data::JobLockName(QStringLiteral("Staff Import"));
    // Named locks belong to a session, so a second connection is needed to stand for another
    // workstation.
    auto other = TestDB::OpenSecondConnection();
    const QStringList before = ImportStaffTable();
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Some values of the file match nothing"), 1, kIconCaution)
            .WhileShown([&](const MessageRequest&) {
                // Getting 1 without waiting proves that this import does not hold its lock during
                // the question. It has to take it again before writing, and this is where it meets
                // the other one.
                ASSERT_EQ(other->Select(QStringLiteral("SELECT GET_LOCK(?, 0)"), {lockName}).Column(0).IntegerValue(), 1);
            });
        prompter->Expect(QStringLiteral("Staff Import is being run by another user."), 1, kIconStop);
        EXPECT_EQ(Integration::ImportStaff(file).End, PeopleImportEnd::Refused);
    }
    EXPECT_EQ(ImportStaffTable(), before);
    // The lock is given back explicitly, so a later staff import does not find it still taken
    // while this connection closes.
    other->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {lockName});
}

// Two users importing staff at once: the second is refused with the job
// lock's message and writes nothing.
TEST_F(PeopleImportTest, ASecondStaffImportWhileOneRunsIsRefusedPlainly)
{
    // Each value of this line is known, so no question comes up and the refusal is the one message
    // expected.
    const QByteArray file = "heading\n" + StaffLine({{1, "301"}, {2, "Lee"}, {3, "Cy"}, {4, "M"}, {16, "Other"}}) + "\n";
    auto other = TestDB::OpenSecondConnection();
    // The lock is taken before the import starts, unlike in the test above, so the import is
    // turned away at its first attempt.
    other->Select(QStringLiteral("SELECT GET_LOCK(?, 0)"), {Data::JobLockName(QStringLiteral("Staff Import"))});
    const QStringList before = ImportStaffTable();
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Staff Import is being run by another user."), 1, kIconStop);
        EXPECT_EQ(Integration::ImportStaff(file).End, PeopleImportEnd::Refused);
    }
    EXPECT_EQ(ImportStaffTable(), before);
    // The other user's import ends, as a job does: its lock given back before
    // the session closes (a close alone frees it a moment later).
    other->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {Data::JobLockName(QStringLiteral("Staff Import"))});
    other.reset();
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("Imported 1 new staff"));
    // The same file goes through once the lock is free, so it was the lock and nothing in the file
    // that caused the refusal.
    EXPECT_EQ(Integration::ImportStaff(file).End, PeopleImportEnd::Imported);
}

TEST_F(PeopleImportTest, ABadStaffLineIsToldAndNothingIsWrittenNorAsked)
{
    const QStringList before = ImportStaffTable();
    struct Case {
        const char* name;
        QByteArray line;
        QString reason;
    };
    // StaffLine already gives 19 cells, so one more comma makes 20. The line with the negative
    // percent also has an unknown department, but as a bad line it is told for its percent and not
    // asked about.
    const std::vector<Case> cases = {
        {"a cell too many", StaffLine({{1, "5"}, {16, "Other"}}) + ",", QStringLiteral("20 columns found, 19 expected")},
        {"negative ID", StaffLine({{1, "-5"}, {16, "Other"}}), QStringLiteral("Unique ID: the ID -5 is not above 0")},
        {"negative percent", StaffLine({{1, "5"}, {10, "Nowhere"}, {11, "-3"}, {16, "Other"}}),
         QStringLiteral("Department 1 Percent: \"-3\" is not a percent")},
        {"e-mail too long", StaffLine({{1, "5"}, {9, QString(101, QLatin1Char('e'))}, {16, "Other"}}),
         QStringLiteral("EMail: ")},
        {"bad date", StaffLine({{1, "5"}, {7, "someday"}, {16, "Other"}}),
         QStringLiteral("End Date: \"someday\" is not a date")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Some lines cannot be imported"), 1, kIconStop);
        // Line 2 also holds an unknown bunk: with a bad line nothing is asked.
        const auto result = Integration::ImportStaff("heading\n" + StaffLine({{1, "4"}, {8, "Nowhere"}, {16, "Other"}}) +
                                                     "\n" + c.line + "\n");
        EXPECT_EQ(result.End, PeopleImportEnd::BadLines);
        ASSERT_EQ(result.Bad.size(), 1u);
        EXPECT_EQ(result.Bad[0].Number, 3);
        EXPECT_TRUE(result.Bad[0].Reason.startsWith(c.reason)) << result.Bad[0].Reason.toStdString();
        EXPECT_EQ(ImportStaffTable(), before);
    }
}

TEST_F(PeopleImportTest, TheCommandsCheckTheRightsThenAskThenTakeTheChosenFile)
{
    QTemporaryDir dir;
    const QString campers = dir.filePath(QStringLiteral("campers.csv"));
    const QString staff = dir.filePath(QStringLiteral("staff.csv"));
    {
        // Each file is written in a block of its own, so it is closed and its bytes are on disk
        // before a command reads it.
        QFile file(campers);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ID,Last,First,Gender,Born,Start,End,Cabin\n400,Lee,Cy,F,,,,Oak\n");
    }
    {
        QFile file(staff);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("heading\n" + StaffLine({{1, "500"}, {2, "Lee"}, {3, "Di"}, {16, "Other"}}) + "\n");
    }
    struct Case {
        const char* name;
        // Both commands take no arguments and give the same result type, so one loop can run them
        // with their own texts and files.
        std::function<Integration::PeopleImportResult()> command;
        QString path;
        QString refusal, done, columnStart;
    };
    const std::vector<Case> cases = {
        {"campers", Integration::ImportCamperNames, campers, QStringLiteral("You are not allowed to import campers."),
         QStringLiteral("Imported 1 new campers, Updated 0 existing campers"), QStringLiteral("1. Unique ID (numeric)\n")},
        {"staff", Integration::ImportStaffNames, staff, QStringLiteral("You are not allowed to import staff."),
         QStringLiteral("Imported 1 new staff, Updated 0 existing staff"), QStringLiteral("1. Unique ID (numeric)\n")},
    };
    const QString ready = QStringLiteral(
        "Ready to import? Your CSV file needs a heading row that will be ignored, and the following columns:");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This is taken anew in each pass, as the staff pass starts with the camper that the first
        // pass imported.
        const QStringList before = ImportStaffTable();
        // Each right is tried without the other, to show that one of them is not enough.
        for (const auto& [admin, update] : {std::pair{true, false}, std::pair{false, true}}) {
            Data::AdminPriv = admin;
            Data::UpdatePriv = update;
            ScopedPrompter prompter;
            prompter->Expect(c.refusal, 1, kIconStop);
            ScopedFileChooser chooser;
            EXPECT_EQ(c.command().End, PeopleImportEnd::Refused);
            // The refusal comes before the chooser is opened, and the scripted messages show that
            // the question is not asked either.
            EXPECT_TRUE(chooser->Seen().empty());
        }
        Data::AdminPriv = Data::UpdatePriv = true;
        {
            ScopedPrompter prompter;
            // Answer 2 is the button captioned "Cancel"; the chooser must then stay closed.
            prompter->Expect(ready, 2, kIconQuestion);
            ScopedFileChooser chooser;
            EXPECT_EQ(c.command().End, PeopleImportEnd::NotStarted);
            EXPECT_TRUE(chooser->Seen().empty());
            // The question is now answered with Next, but no path was scripted for the chooser,
            // which acts like a user who closes it without a choice.
            prompter->Expect(ready, 1, kIconQuestion);
            EXPECT_EQ(c.command().End, PeopleImportEnd::NotStarted);  // no file chosen
            ASSERT_EQ(chooser->Seen().size(), 1u);
            EXPECT_EQ(chooser->Seen()[0].Title, QStringLiteral("Select the import file"));
            EXPECT_FALSE(chooser->Seen()[0].Saving);
            // A file that cannot be read is told, and nothing is written.
            prompter->Expect(ready, 1, kIconQuestion);
            prompter->Expect(QStringLiteral("The import file cannot be read."), 1, kIconStop);
            chooser->Answer(c.path + QStringLiteral(".missing"));
            EXPECT_EQ(c.command().End, PeopleImportEnd::NotStarted);
        }
        EXPECT_EQ(ImportStaffTable(), before);
        // A new prompter starts with an empty list of seen messages, so its first entry below is
        // the question of this run and not one of the earlier attempts.
        ScopedPrompter prompter;
        prompter->Expect(ready, 1, kIconQuestion);
        prompter->Expect(c.done, 1, kIconNote);
        ScopedFileChooser chooser;
        chooser->Answer(c.path);
        EXPECT_EQ(c.command().End, PeopleImportEnd::Imported);
        ASSERT_FALSE(prompter->Seen().empty());
        EXPECT_TRUE(prompter->Seen()[0].Explanation.startsWith(c.columnStart));
        EXPECT_EQ(prompter->Seen()[0].ActionCaption, QStringLiteral("Next"));
        EXPECT_EQ(prompter->Seen()[0].AlternateCaption, QStringLiteral("Cancel"));
    }
    // Cy was placed in Oak, which makes a camper of type 14. Di's line says Other, which is 6, so
    // each command ran its own kind of import.
    EXPECT_EQ(ImportedPersonRow(400)["StaffType"], QStringLiteral("14"));
    EXPECT_EQ(ImportedPersonRow(500)["StaffType"], QStringLiteral("6"));
}

}  // namespace
