// The medication records on the database: texts stored enciphered under the
// person's key and read back equal; a changed text whose stored form could
// outgrow its column refused, never cut; texts left as loaded written back as
// stored; the limits and date rules told all at once; another user's save,
// a failing write and a missing medical right leaving everything as it was.

#include "camplife/MedicationStore.h"
#include "data/Cipher.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/SQL.h"
#include "model/People.h"
#include "recordeditor/record_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

using RecordEditor::FieldValue;
using RecordEditor::Outcome;
using RecordTest::Journal;
using RecordTest::Make;
using RecordTest::Select;

// The form as the user fills it in.
struct MedForm {
    // The defaults form a valid record and match what StoredMedication writes, so a test that
    // changes one field changes just that field against the stored row.
    QString Name = QStringLiteral("Amoxicillin");
    QString Dose = QStringLiteral("250 mg");
    QString PrnInfo;
    QString Notes;
    QString Start = QStringLiteral("7/1/2026");
    QString End = QStringLiteral("7/10/2026");
    bool Breakfast = true, Lunch = false, Dinner = false, BedTime = false, Prn = false;

    // The keys are the column names. Dates travel as text, exactly as typed, which lets a test
    // hand Save something unreadable such as "soon" and see it refused.
    RecordEditor::Values Values() const
    {
        return {{QStringLiteral("Medication"), FieldValue::OfText(Name)},
                {QStringLiteral("Dose"), FieldValue::OfText(Dose)},
                {QStringLiteral("StartDate"), FieldValue::OfText(Start)},
                {QStringLiteral("EndDate"), FieldValue::OfText(End)},
                {QStringLiteral("Breakfast"), FieldValue::OfBoolean(Breakfast)},
                {QStringLiteral("Lunch"), FieldValue::OfBoolean(Lunch)},
                {QStringLiteral("Dinner"), FieldValue::OfBoolean(Dinner)},
                {QStringLiteral("BedTime"), FieldValue::OfBoolean(BedTime)},
                {QStringLiteral("PRN"), FieldValue::OfBoolean(Prn)},
                {QStringLiteral("PRNInfo"), FieldValue::OfText(PrnInfo)},
                {QStringLiteral("Notes"), FieldValue::OfText(Notes)}};
    }
};

// Gives each test a user with the medical right and one person whose key enciphers the texts. The
// helpers follow the editor's path: store a row, load it into a state, save a form through that
// state, and then read the raw row and the journal to see what happened.
class MedicationStoreTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        nurse_ = Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("nina")},
                                       {QStringLiteral("Fullname"), QStringLiteral("Nina Nurse")}});
        // The current user is set directly, without a login. The medical right must be on before
        // the helpers run, since LoadRecord refuses without it.
        Data::CurrentUserID = nurse_;
        Data::MedicalPriv = true;
        person_ = Make(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Cam")},
                                         {QStringLiteral("Lastname"), QStringLiteral("Per")},
                                         {QStringLiteral("StaffType"), 1}});
        // Kept for the whole test, because the key is needed both to store rows and to decipher
        // what Save wrote.
        key_ = People::BuildCipherKey(person_);
    }

    // A row as another client stores it: the texts enciphered under the person's key.
    qint64 StoredMedication(const MedForm& form, const Data::ColumnValues& raw = {})
    {
        // Only the texts come from the form; the dates and Breakfast are fixed. A test that needs
        // another stored date passes it in raw, since changing form.End has no effect here.
        Data::ColumnValues values{
            {QStringLiteral("StaffID"), Data::Id(person_)},
            {QStringLiteral("Medication"), Data::EncipherText(form.Name, key_, true)},
            {QStringLiteral("Dose"), Data::EncipherText(form.Dose, key_, false)},
            {QStringLiteral("PRNInfo"), Data::EncipherText(form.PrnInfo, key_, false)},
            {QStringLiteral("Notes"), Data::EncipherText(form.Notes, key_, false)},
            {QStringLiteral("StartDate"), QDateTime(QDate(2026, 7, 1), QTime(0, 0))},
            {QStringLiteral("EndDate"), QDateTime(QDate(2026, 7, 10), QTime(0, 0))},
            {QStringLiteral("Breakfast"), 1},
        };
        // A value in raw replaces the default of the same column, and a column not yet listed is
        // appended. This keeps each default column in the list once: passing EndDate for 8/3/2026
        // overwrites 7/10/2026 and does not add a second EndDate.
        for (const auto& [column, value] : raw) {
            bool replaced = false;
            for (auto& [name, old] : values)
                if (name == column) {
                    old = value;
                    replaced = true;
                }
            if (!replaced) values.emplace_back(column, value);
        }
        return Make(ItemType::Medication, values);
    }

    // The editor's state with the row loaded and edited.
    RecordEditor::EditorState Edited(qint64 medId)
    {
        // The state takes over the key and the Seq as they were at loading. Save compares that Seq
        // with the row, so a state made here goes stale as soon as somebody else changes the row;
        // the test with a second connection depends on this.
        RecordEditor::LoadedRecord record;
        EXPECT_TRUE(MedicationStore::LoadRecord(medId, record));
        RecordEditor::EditorState state;
        state.Key = record.Key;
        state.Seq = record.Seq;
        state.Loaded = record.Key != 0;
        // Marked as edited by hand, since no form is involved. Tests of a refused or failed save
        // check that the mark is still set, so the user's edits would not count as saved.
        state.MarkModified();
        return state;
    }

    // Reads the row afresh on each call, so values fetched before and after a save can be
    // compared.
    Data::RowSet Row(qint64 medId)
    {
        return Select(QStringLiteral("SELECT * FROM medication WHERE MedID=?"), {Data::Id(medId)});
    }
    // Gives the column as stored, which for the texts means the enciphered form and not the
    // readable one.
    QString Stored(qint64 medId, const char* column) { return Row(medId).Column(QLatin1String(column)).StringValue(); }
    qint64 Seq(qint64 medId) { return Row(medId).Column(QStringLiteral("Seq")).IntegerValue(); }

    // Saves the form into the row, expecting no message.
    Outcome SaveQuietly(qint64 medId, const MedForm& form)
    {
        // Loads a fresh state for each call, so repeated saves of one row start from its current
        // Seq and are not refused as stale.
        RecordEditor::EditorState state = Edited(medId);
        return MedicationStore::Save(state, form.Values()).Result;
    }

    // Saves the form expecting the refusal with that explanation; checks
    // that nothing was written.
    void ExpectRefused(qint64 medId, const MedForm& form, const QString& explanation)
    {
        // The three stored texts, the Seq and the number of journal rows are noted before the save
        // and compared after it. A text written back under fresh filler would change its stored
        // form, and a save of the same values would still raise the Seq, so both kinds of write
        // are noticed.
        const QString before = Stored(medId, "Medication") + Stored(medId, "Notes") + Stored(medId, "Dose");
        const qint64 seq = Seq(medId);
        const size_t journal = Journal(ItemType::Medication).size();
        ScopedPrompter prompter;
        // Installed before the row is loaded, so a message during loading would count as well;
        // exactly one message is allowed.
        prompter->Expect(QStringLiteral("Medication record cannot be saved:"), 1, kIconStop);
        RecordEditor::EditorState state = Edited(medId);
        EXPECT_EQ(MedicationStore::Save(state, form.Values()).Result, Outcome::Refused);
        ASSERT_EQ(prompter->Seen().size(), 1u);
        // Compared in full, not by its start, so an extra problem or a different order fails the
        // test.
        EXPECT_EQ(prompter->Seen()[0].Explanation, explanation);
        EXPECT_TRUE(state.Modified);
        EXPECT_EQ(Stored(medId, "Medication") + Stored(medId, "Notes") + Stored(medId, "Dose"), before);
        EXPECT_EQ(Seq(medId), seq);
        EXPECT_EQ(Journal(ItemType::Medication).size(), journal);
    }

    qint64 nurse_ = 0;
    qint64 person_ = 0;
    QString key_;
};

TEST_F(MedicationStoreTest, ASavedRecordIsStoredEncipheredAndReadsBackEqualWithItsChangesJournalled)
{
    // The row starts at Seq 0 without a journal entry, because it is created directly and not
    // through the store. The counts below rest on that: Seq 1 and one entry after the first save.
    const qint64 medId = StoredMedication(MedForm());
    MedForm form;
    form.Name = QStringLiteral("Ibuprofen");
    form.Dose = QStringLiteral("200 mg");
    form.Notes = QStringLiteral("With food; not on an empty stomach");
    form.End = QStringLiteral("7/12/2026");
    form.Lunch = true;
    ASSERT_EQ(SaveQuietly(medId, form), Outcome::Done);

    for (const char* column : {"Medication", "Dose", "Notes"}) {
        // Without this check the two below would prove nothing, as an empty column contains
        // neither word.
        EXPECT_FALSE(Stored(medId, column).isEmpty());
        EXPECT_FALSE(Stored(medId, column).contains(QStringLiteral("Ibuprofen"))) << column;
        EXPECT_FALSE(Stored(medId, column).contains(QStringLiteral("food"))) << column;
    }
    // The flag must be true for the name, as it was when the name was enciphered.
    EXPECT_EQ(Data::DecipherText(Stored(medId, "Medication"), key_, true), form.Name);
    EXPECT_EQ(Seq(medId), 1);

    // The same values are read back through the store, which covers its own deciphering and not
    // just the cipher functions.
    RecordEditor::LoadedRecord record;
    ASSERT_TRUE(MedicationStore::LoadRecord(medId, record));
    EXPECT_EQ(record.Column(QStringLiteral("Medication")).toString(), form.Name);
    EXPECT_EQ(record.Column(QStringLiteral("Dose")).toString(), form.Dose);
    EXPECT_EQ(record.Column(QStringLiteral("Notes")).toString(), form.Notes);
    EXPECT_EQ(record.Column(QStringLiteral("EndDate")).toDateTime().date(), QDate(2026, 7, 12));
    EXPECT_TRUE(record.Column(QStringLiteral("Lunch")).toBool());

    const std::vector<RecordTest::LogEntry> journal = Journal(ItemType::Medication);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].FN, kLogUpdate);
    // The entry lists the changed fields in a fixed order. Dates and times of day carry their new
    // values, while the enciphered texts are named without their content, so the readable text
    // does not reach the journal.
    EXPECT_EQ(journal[0].Info,
              QStringLiteral("Updated Medication; Medication name; Dose; End Date: 7/12/2026; Lunch: True; Notes"));
    // The journal keeps the row as it was stored: enciphered.
    EXPECT_FALSE(journal[0].Image.contains(QStringLiteral("Amoxicillin")));

    // Nothing different from the stored row: the bare heading, and a new Seq.
    EXPECT_EQ(SaveQuietly(medId, form), Outcome::Done);
    EXPECT_EQ(Journal(ItemType::Medication).back().Info, QStringLiteral("Updated Medication"));
    EXPECT_EQ(Seq(medId), 2);
}

// Whether a changed text may be stored depends on the longest filler the
// cipher may draw; what fits is saved whole whatever filler it draws, what
// could outgrow its column of 255 is refused and nothing is written.
TEST_F(MedicationStoreTest, ATextIsSavedWholeWhenItsStoredFormAlwaysFitsAndRefusedOtherwise)
{
    const QString e = QString::fromUtf8("\u00e9");    // two bytes
    const QString euro = QString::fromUtf8("\u20ac");  // three bytes
    struct Case {
        const char* what;
        bool name;  // else notes
        QString text;
        bool fits;
    };
    // The stored form is base64, four characters for three bytes, so 255 characters hold at most
    // 189 bytes, as 252 characters. Notes of 189 bytes fit and 190 need 256. A name also needs a
    // mark byte: 188 letters fit and 189 do not. Possible filler adds a gap in between, so 140 and
    // 181 are refused although 182 fits. Bytes count, not letters: 70 two-byte letters are 140
    // bytes.
    const Case cases[] = {
        {"name of 139", true, QString(139, QLatin1Char('a')), true},
        {"name of 140", true, QString(140, QLatin1Char('a')), false},
        {"name of 181", true, QString(181, QLatin1Char('a')), false},
        {"name of 182", true, QString(182, QLatin1Char('a')), true},
        {"name of 188", true, QString(188, QLatin1Char('a')), true},
        {"name of 189", true, QString(189, QLatin1Char('a')), false},
        {"name of 69 two-byte letters", true, e.repeated(69), true},
        {"name of 70 two-byte letters", true, e.repeated(70), false},
        {"name of 150 two-byte letters", true, e.repeated(150), false},
        {"notes of 189 bytes", false, QString(189, QLatin1Char('n')), true},
        {"notes of 190 bytes", false, QString(190, QLatin1Char('n')), false},
        {"notes of 63 three-byte signs", false, euro.repeated(63), true},
        {"notes of 64 three-byte signs", false, euro.repeated(64), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 medId = StoredMedication(MedForm());
        // The other fields keep their valid defaults, so the text under test is the sole possible
        // reason for a refusal.
        MedForm form;
        (c.name ? form.Name : form.Notes) = c.text;
        if (!c.fits) {
            ExpectRefused(medId, form,
                          c.name ? QStringLiteral("Medication name is too long to be stored enciphered")
                                 : QStringLiteral("Notes is too long to be stored enciphered"));
            continue;
        }
        // Each save changes the text (a neighbour of its first letter, as
        // long in bytes), so each draws fresh filler; the last saves the case's text.
        QString neighbour = c.text;
        // Flipping the lowest bit changes the letter but not its length in UTF-8: n becomes o, and
        // the two-byte é becomes è. Both texts therefore meet the same limit.
        neighbour[0] = QChar(char16_t(c.text[0].unicode() ^ 1));
        // Eight saves alternate between the two texts, the neighbour at odd counts and the case's
        // text at even ones. Counting down to 0 makes the last save the case's own text, which the
        // checks below read back.
        for (int draw = 7; draw >= 0; --draw) {
            (c.name ? form.Name : form.Notes) = draw % 2 ? neighbour : c.text;
            ASSERT_EQ(SaveQuietly(medId, form), Outcome::Done);
        }
        const char* column = c.name ? "Medication" : "Notes";
        EXPECT_LE(Stored(medId, column).size(), 255);
        // Equality with the whole text shows that nothing was cut, which the length check alone
        // would not reveal.
        EXPECT_EQ(Data::DecipherText(Stored(medId, column), key_, c.name), c.text);
    }
}

// The bound the check relies on holds for every filler the cipher draws.
TEST_F(MedicationStoreTest, NoFillerTheCipherDrawsOutgrowsTheLongestStoredForm)
{
    // The lengths sit on both sides of the limits in the test above, such as 139 and 140 or 181
    // and 182, with an empty and a very long text added.
    for (int length : {0, 1, 100, 139, 140, 141, 160, 181, 182, 188, 189, 254}) {
        const QString text(length, QLatin1Char('x'));
        qsizetype longest = 0;
        // The filler is random, so one call proves little; the longest of 200 results is taken as
        // close to the real maximum.
        for (int draw = 0; draw < 200; ++draw)
            longest = std::max(longest, Data::EncipherText(text, key_, true).size());
        EXPECT_LE(longest, Data::LongestEncipheredLength(text, true)) << length;
        // The bound must also be tight, to within one base64 group of four characters. A bound
        // that was too generous would pass the check above and yet refuse names that fit.
        EXPECT_GE(longest + 4, Data::LongestEncipheredLength(text, true)) << length;
    }
    // With the flag false there is no filler, so the length is exact: 20 bytes make seven groups
    // of three, the last one padded, and 7 times 4 is 28.
    EXPECT_EQ(Data::LongestEncipheredLength(QString(20, QLatin1Char('d')), false), 28);
}

// Texts the user left as loaded go back exactly as stored: a fitting name is
// never pushed over by fresh filler, an undecipherable one is not replaced by
// its asterisks, and the hidden PRN information passes unchanged.
TEST_F(MedicationStoreTest, TextsLeftAsLoadedAreWrittenBackAsStoredSaveAfterSave)
{
    MedForm shown;
    // 139 is the longest name below the gap, where fresh filler has the least room. If Save
    // enciphered it again, the stored form would change even though the name did not.
    shown.Name = QString(139, QLatin1Char('m'));
    shown.PrnInfo = QStringLiteral("every 4 h");
    const qint64 medId = StoredMedication(shown);
    const QString storedName = Stored(medId, "Medication");
    const QString storedPrn = Stored(medId, "PRNInfo");
    // The end date moves on by a day each time, starting after the stored 7/10, so each of the ten
    // saves has one real change to write. The journal must name that date alone, which shows that
    // the name and the PRN information did not count as changed.
    for (int day = 11; day <= 20; ++day) {
        SCOPED_TRACE(day);
        shown.End = QStringLiteral("7/%1/2026").arg(day);
        ASSERT_EQ(SaveQuietly(medId, shown), Outcome::Done);
        EXPECT_EQ(Stored(medId, "Medication"), storedName);
        EXPECT_EQ(Stored(medId, "PRNInfo"), storedPrn);
        EXPECT_EQ(Journal(ItemType::Medication).back().Info,
                  QStringLiteral("Updated Medication; End Date: 7/%1/2026").arg(day));
    }

    // A name whose first byte is no mark shows as asterisks and stays as stored.
    const QString foreign = QString::fromLatin1(Data::RC4Hex(QByteArrayLiteral("\x01Insulin"), key_).toBase64());
    const qint64 other = StoredMedication(MedForm(), {{QStringLiteral("Medication"), foreign}});
    RecordEditor::LoadedRecord record;
    ASSERT_TRUE(MedicationStore::LoadRecord(other, record));
    MedForm asShown;
    // The form gets back what the user was shown, the placeholder. Save has to recognise it as
    // untouched; writing it would destroy the stored name for good.
    asShown.Name = record.Column(QStringLiteral("Medication")).toString();
    ASSERT_EQ(asShown.Name, QLatin1String(Data::kUndecipherable));
    asShown.End = QStringLiteral("7/20/2026");
    ASSERT_EQ(SaveQuietly(other, asShown), Outcome::Done);
    EXPECT_EQ(Stored(other, "Medication"), foreign);
}

TEST_F(MedicationStoreTest, TheLimitsOfTheTextsAreCheckedAndEveryProblemIsToldAtOnce)
{
    struct Case {
        const char* what;
        // A pointer to the member picks the form's field, so one loop can serve all four texts.
        QString MedForm::*field;
        int length;
        const char* problem;  // nullptr: saved
    };
    // Two limits apply: the number of characters, and then the room in the column. The dose's 20
    // characters become 28 and fit. The PRN information has the same limit of 20 but a narrower
    // column: 15 characters become 20 and are saved, while 20 become 28 and are refused. Beyond
    // the character limit just that problem is told, not the column's as well.
    const Case cases[] = {
        // A name or notes within the limit still have to fit their column enciphered.
        {"name of 254", &MedForm::Name, 254, "Medication name is too long to be stored enciphered"},
        {"name of 255", &MedForm::Name, 255, "Medication name exceeds 254 characters"},
        {"dose of 20", &MedForm::Dose, 20, nullptr},
        {"dose of 21", &MedForm::Dose, 21, "Dose information exceeds 20 characters"},
        {"PRN information of 15", &MedForm::PrnInfo, 15, nullptr},
        {"PRN information of 20", &MedForm::PrnInfo, 20, "PRN information is too long to be stored enciphered"},
        {"PRN information of 21", &MedForm::PrnInfo, 21, "PRN information exceeds 20 characters"},
        {"notes of 255", &MedForm::Notes, 255, "Notes is too long to be stored enciphered"},
        {"notes of 256", &MedForm::Notes, 256, "Notes exceeds 255 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 medId = StoredMedication(MedForm());
        MedForm form;
        form.*c.field = QString(c.length, QLatin1Char('x'));
        if (c.problem) {
            ExpectRefused(medId, form, QLatin1String(c.problem));
        } else {
            EXPECT_EQ(SaveQuietly(medId, form), Outcome::Done);
        }
    }

    // Six problems in one message, in order.
    const qint64 medId = StoredMedication(MedForm());
    // Each of the four texts is one character over its limit, both dates are 7/1/2026 and no time
    // is ticked. The expected text fixes the order: texts first, then dates, then times, one
    // problem to a line.
    MedForm all;
    all.Name = QString(255, QLatin1Char('x'));
    all.Dose = QString(21, QLatin1Char('x'));
    all.PrnInfo = QString(21, QLatin1Char('x'));
    all.Notes = QString(256, QLatin1Char('x'));
    all.End = all.Start;
    all.Breakfast = false;
    ExpectRefused(medId, all,
                  QStringLiteral("Medication name exceeds 254 characters\nDose information exceeds 20 characters\n"
                                 "PRN information exceeds 20 characters\nNotes exceeds 255 characters\n"
                                 "Start and End date are the same\nNo time has been selected"));
}

TEST_F(MedicationStoreTest, EmptyUnreadableEqualOrReversedDatesAreRefusedAndOnlyPrnIsATime)
{
    struct Case {
        const char* what;
        QString start, end;
        const char* problem;
    };
    // A date that is empty or unreadable is reported by itself, without a comparison against the
    // other one; two empty dates are not called the same. The end must be later than the start, so
    // a single day is refused and 7/1 to 7/2 is the shortest span accepted here.
    const Case cases[] = {
        {"both empty", QString(), QString(), "Start Date is empty\nEnd Date is empty"},
        {"start unreadable", QStringLiteral("soon"), QStringLiteral("7/10/2026"), "Invalid date format for Start Date"},
        {"end unreadable", QStringLiteral("7/1/2026"), QStringLiteral("7/40/2026"), "Invalid date format for End Date"},
        {"same day", QStringLiteral("7/1/2026"), QStringLiteral("7/1/2026"), "Start and End date are the same"},
        {"end before start", QStringLiteral("7/2/2026"), QStringLiteral("7/1/2026"), "End date is before the Start date"},
        {"end after start", QStringLiteral("7/1/2026"), QStringLiteral("7/2/2026"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 medId = StoredMedication(MedForm());
        MedForm form;
        form.Start = c.start;
        form.End = c.end;
        if (c.problem) {
            ExpectRefused(medId, form, QLatin1String(c.problem));
        } else {
            ASSERT_EQ(SaveQuietly(medId, form), Outcome::Done);
            // The stored row had 7/10/2026, so reading 7/2 shows that the typed text was parsed as
            // month and day and really written.
            EXPECT_EQ(Row(medId).Column(QStringLiteral("EndDate")).DateTimeValue().date(), QDate(2026, 7, 2));
        }
    }
    const qint64 medId = StoredMedication(MedForm());
    // PRN counts as a time although it names no hour, so the record is accepted with the other
    // four times off. Reading Breakfast as 0 shows that clearing a tick is written as well.
    MedForm prnOnly;
    prnOnly.Breakfast = false;
    prnOnly.Prn = true;
    EXPECT_EQ(SaveQuietly(medId, prnOnly), Outcome::Done);
    EXPECT_EQ(Row(medId).Column(QStringLiteral("PRN")).IntegerValue(), 1);
    EXPECT_EQ(Row(medId).Column(QStringLiteral("Breakfast")).IntegerValue(), 0);
}

TEST_F(MedicationStoreTest, ASaveByAnotherConnectionIsRefusedWithItsUserAndNothingIsWritten)
{
    const qint64 olive = Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("olive")},
                                               {QStringLiteral("Fullname"), QStringLiteral("Olive Other")}});
    const qint64 medId = StoredMedication(MedForm());
    // Loaded before the other connection writes, so this state holds Seq 0 while the row goes on
    // to 1. Loading it later would hide the conflict.
    RecordEditor::EditorState state = Edited(medId);
    // Raising the Seq and setting UpdateBy is how a save by another client looks to this one.
    // UpdateBy is what leads to the full name in the message.
    TestDB::OpenSecondConnection()->Execute(QStringLiteral("UPDATE medication SET Seq=Seq+1, UpdateBy=? WHERE MedID=?"),
                                            {Data::Id(olive), Data::Id(medId)});
    MedForm form;
    form.Name = QStringLiteral("Changed here");
    // The second attempt uses the same state and must fail in the same way. A refusal may not
    // quietly take over the new Seq, or pressing Save again would overwrite the other user's
    // changes.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Cannot save this record because it has been changed by Olive Other"), 1,
                         kIconStop);
        EXPECT_EQ(MedicationStore::Save(state, form.Values()).Result, Outcome::Refused);
    }
    EXPECT_EQ(Data::DecipherText(Stored(medId, "Medication"), key_, true), QStringLiteral("Amoxicillin"));
    // The 1 comes from the other connection's update, so neither attempt here has raised it.
    EXPECT_EQ(Seq(medId), 1);
    EXPECT_TRUE(Journal(ItemType::Medication).empty());
}

TEST_F(MedicationStoreTest, AFailureAtTheWriteLeavesNoJournalRowAndTheRowAsItWas)
{
    const qint64 medId = StoredMedication(MedForm());
    const QString storedName = Stored(medId, "Medication");
    // The trigger makes MySQL reject updates of this table while reads and inserts still work, so
    // the save gets as far as its write and fails there. Dropping it in the destructor covers an
    // early return from the test too; left behind, it would break later tests that save a
    // medication.
    struct RefusedUpdate {
        RefusedUpdate()
        {
            TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER fixture_refuse_medication BEFORE UPDATE ON medication "
                                                "FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'"));
        }
        ~RefusedUpdate() { TestDB::AdminExecute(QStringLiteral("DROP TRIGGER IF EXISTS fixture_refuse_medication")); }
    } refused;
    MedForm form;
    form.Name = QStringLiteral("Ibuprofen");
    RecordEditor::EditorState state = Edited(medId);
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("Database error"));
    EXPECT_EQ(MedicationStore::Save(state, form.Values()).Result, Outcome::Failed);
    EXPECT_TRUE(state.Modified);
    // The state must keep the Seq it was loaded with. Had it moved on to 1 with the row still at
    // 0, the next attempt would be refused as a conflict that does not exist.
    EXPECT_EQ(state.Seq, 0);
    EXPECT_EQ(Stored(medId, "Medication"), storedName);
    EXPECT_EQ(Seq(medId), 0);
    // A journal entry written before the failing update must be undone with it, or the journal
    // would tell of a change that did not take place.
    EXPECT_TRUE(Journal(ItemType::Medication).empty());
}

TEST_F(MedicationStoreTest, WithoutTheMedicalRightNothingIsReadOrWritten)
{
    MedForm shown;
    shown.Notes = QStringLiteral("private");
    const qint64 medId = StoredMedication(shown);
    // Loaded while the right is still on, because loading is itself refused without it. Save and
    // Delete then get a valid state, and the missing right is what stops them.
    RecordEditor::EditorState state = Edited(medId);
    Data::MedicalPriv = false;
    ScopedPrompter prompter;
    // The five messages follow the order of the calls below: list, record, save, add and delete.
    // Delete must refuse before it asks for confirmation, as no question is expected.
    prompter->Expect(QStringLiteral("You cannot view medication records because you do not have the medical right."))
        .Expect(QStringLiteral("You cannot view medication records because you do not have the medical right."))
        .Expect(QStringLiteral("You cannot change medication records because you do not have the medical right."))
        .Expect(QStringLiteral("You cannot add medication records because you do not have the medical right."))
        .Expect(QStringLiteral("You cannot delete medication records because you do not have the medical right."));
    std::vector<RecordEditor::ListRow> rows;
    EXPECT_FALSE(MedicationStore::LoadList(person_, rows));
    EXPECT_TRUE(rows.empty());
    RecordEditor::LoadedRecord record;
    EXPECT_FALSE(MedicationStore::LoadRecord(medId, record));
    // A refused load leaves the record empty, so no deciphered text reaches the caller by way of a
    // half-filled result.
    EXPECT_TRUE(record.Columns.empty());
    MedForm form;
    form.Name = QStringLiteral("Changed");
    EXPECT_EQ(MedicationStore::Save(state, form.Values()).Result, Outcome::Refused);
    EXPECT_EQ(MedicationStore::Add(person_), 0);
    EXPECT_EQ(MedicationStore::Delete(state, QStringLiteral("Amoxicillin")), Outcome::Refused);
    // Still one row: nothing was added and nothing deleted.
    EXPECT_EQ(RecordTest::Count(QStringLiteral("SELECT COUNT(*) FROM medication")), 1);
    EXPECT_EQ(Seq(medId), 0);
    EXPECT_TRUE(Journal(ItemType::Medication).empty());
}

TEST_F(MedicationStoreTest, TheListShowsThePersonsRowsInOrderDeciphered)
{
    MedForm first;
    // Zyrtec is stored first and expected first, so the list is not in order of the names.
    first.Name = QStringLiteral("Zyrtec");
    first.Notes = QStringLiteral("as needed");
    const qint64 a = StoredMedication(first);
    const qint64 b = StoredMedication(MedForm(), {{QStringLiteral("EndDate"), QDateTime(QDate(2026, 8, 3), QTime(0, 0))}});
    const qint64 stranger = Make(ItemType::Staff, {{QStringLiteral("Lastname"), QStringLiteral("Else")}});
    // A row of somebody else, which must not appear; without it the test could not tell whether
    // the list is limited to the person.
    Make(ItemType::Medication, {{QStringLiteral("StaffID"), Data::Id(stranger)}});

    std::vector<RecordEditor::ListRow> rows;
    ASSERT_TRUE(MedicationStore::LoadList(person_, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Key, a);
    EXPECT_EQ(rows[0].Name, QStringLiteral("Zyrtec"));
    // The extra columns are dose, start date, end date and a mark for notes. The asterisk tells
    // that there are notes without showing them.
    EXPECT_EQ(rows[0].Extra, (QStringList{QStringLiteral("250 mg"), QStringLiteral("7/1/2026"),
                                          QStringLiteral("7/10/2026"), QStringLiteral("*")}));
    EXPECT_EQ(rows[1].Key, b);
    EXPECT_EQ(rows[1].Name, QStringLiteral("Amoxicillin"));
    EXPECT_EQ(rows[1].Extra.value(2), QStringLiteral("8/3/2026"));
    // The second row has no notes. QStringList::value gives an empty string for an index past the
    // end, so this holds whether the column is empty or left out.
    EXPECT_EQ(rows[1].Extra.value(3), QString());
}

TEST_F(MedicationStoreTest, AddingLeavesNoJournalRowAndDeletingAsksThenJournalsTheStoredRow)
{
    // Add creates the row at once with the person's ID and returns its key; 0 means that no row
    // was added, as for the missing person below.
    const qint64 medId = MedicationStore::Add(person_);
    ASSERT_GT(medId, 0);
    EXPECT_EQ(Row(medId).Column(QStringLiteral("StaffID")).IntegerValue(), person_);
    EXPECT_TRUE(Journal(ItemType::Medication).empty());
    EXPECT_EQ(MedicationStore::Add(0), 0);

    // A state with nothing loaded. Delete must stop at the request to select a medication and not
    // go on to its question.
    RecordEditor::EditorState none;
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Select a medication"), 1, kIconStop);
        EXPECT_EQ(MedicationStore::Delete(none, QStringLiteral("x")), Outcome::Refused);
    }
    RecordEditor::EditorState state = Edited(medId);
    {
        ScopedPrompter prompter;
        // The question uses the name the caller passes, not the stored one, which is still blank
        // on a newly added row. The scripted answer 3 declines: the result is Nothing, and the row
        // and the journal stay as they were.
        prompter->Expect(QStringLiteral("Really delete Typed name?"), 3, kIconQuestion);
        EXPECT_EQ(MedicationStore::Delete(state, QStringLiteral("Typed name")), Outcome::Nothing);
    }
    EXPECT_EQ(RecordTest::Count(QStringLiteral("SELECT COUNT(*) FROM medication")), 1);
    EXPECT_TRUE(Journal(ItemType::Medication).empty());
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Really delete Typed name?"), 1, kIconQuestion);
        // The same state is used again, so the declined question has left it usable. After the
        // deletion it no longer counts as loaded, which keeps a later call from acting on a row
        // that is gone.
        EXPECT_EQ(MedicationStore::Delete(state, QStringLiteral("Typed name")), Outcome::Done);
    }
    EXPECT_EQ(RecordTest::Count(QStringLiteral("SELECT COUNT(*) FROM medication")), 0);
    EXPECT_FALSE(state.Loaded);
    const std::vector<RecordTest::LogEntry> journal = Journal(ItemType::Medication);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].FN, kLogDelete);
    EXPECT_EQ(journal[0].Info, QStringLiteral("Medication Deleted"));
}

}  // namespace
