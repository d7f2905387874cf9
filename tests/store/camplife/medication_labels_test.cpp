// The medication label files of a trip, written into a temporary folder with
// the clock fixed: their names and exact bytes (16 lines, 17 with the
// nickname, CR LF), one label per dose for a person on the trip by two kinds
// of ticket, the medication's first and last day, a name already taken, a
// write failure in the middle of a run, and a user without the medical right.

#include "camplife/Labels.h"

#include "model/events_fixture.h"

#include "data/Cipher.h"
#include "data/MessageBox.h"
#include "model/People.h"
#include "support/ScriptedPrompter.h"
#include "support/StoppingProgress.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace EventsFixture;

namespace {

// Labels print this date and file names are built from this moment, so a fixed value makes both
// predictable. The medications below have first and last days chosen around 7/2/2024.
const QDateTime kLabelMoment(QDate(2024, 7, 2), QTime(8, 5, 9));

// Builds one small trip on the test database: two chained events, a camper and a staff member with
// tickets, and a temporary folder as the drop folder. The medications are left to the tests, so
// each test decides which doses the run finds.
class MedicationLabelsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        UseOpenDate();
        LogIn(Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("nora")}}), false);
        // The label run needs this right and refuses without it; RefusalsAndTheMissingFolder
        // switches it off and on again.
        Data::MedicalPriv = true;
        ASSERT_TRUE(folder_.isValid());
        // The drop folder is a global setting that WriteMedicationLabels reads for itself, so it
        // has to point at the temporary folder before a run.
        LabelsInbox = folder_.path();

        // MedicationTime ties an event's period to a medication's time column. With 1 here and 4
        // on the next line, the trip has doses at breakfast and bedtime but none at lunch. The
        // period named Campfire still gives a label reading Bedtime, so the label's wording does
        // not come from the period's name.
        const qint64 breakfast = Period(QStringLiteral("Breakfast"), 1, {{QStringLiteral("MedicationTime"), 1}});
        const qint64 bedtime = Period(QStringLiteral("Campfire"), 3, {{QStringLiteral("MedicationTime"), 4}});
        const qint64 hike = ActLoc(Act(QStringLiteral("Hike")), QStringLiteral("Ridge"));
        const qint64 pine = Bunk(QStringLiteral("Pine"), 1);
        morning_ = Event(hike, 0, 2, breakfast);
        evening_ = Event(hike, 0, 2, bedtime);
        // Chaining makes the two events one trip. The tests rely on it: they start the run from
        // either event and expect the doses of both.
        Chain(morning_, evening_);

        ann_ = Person(QStringLiteral("Ann"), QStringLiteral("Lee"), 14,
                      {{QStringLiteral("BunkID"), pine}, {QStringLiteral("BirthDate"), QStringLiteral("2012-03-05")}});
        // Bob's nickname adds one line to his label, 17 lines instead of Ann's 16. His label also
        // carries the longer staff title where hers has Camper and the bunk.
        bob_ = Person(QStringLiteral("Robert"), QStringLiteral("Smith"), 4,
                     {{QStringLiteral("UseNickname"), 1},
                      {QStringLiteral("Nickname"), QStringLiteral("Bob")},
                      {QStringLiteral("BirthDate"), QStringLiteral("1990-11-21")}});
        // Ann is on the trip by her own ticket and by her bunk's.
        CamperTicket(morning_, ann_);
        BunkTicket(morning_, pine);
        StaffTicket(evening_, bob_);
    }

    // A medication of the person, its texts enciphered under the person's key.
    void Medication(qint64 staffId, const QString& name, const QString& dose, const QString& notes,
                    const char* time, const QString& start, const QString& end)
    {
        // The key depends on the person, so the row must be enciphered with the key of the same
        // staffId it stores. The name is enciphered with the flag true and the other texts with
        // false; reading needs the same flag back. The time argument is the name of the column to
        // set, such as BedTime.
        const QString key = People::BuildCipherKey(staffId);
        Make(ItemType::Medication, {{QStringLiteral("StaffID"), staffId},
                                    {QStringLiteral("Medication"), Data::EncipherText(name, key, true)},
                                    {QStringLiteral("Dose"), Data::EncipherText(dose, key, false)},
                                    {QStringLiteral("Notes"), Data::EncipherText(notes, key, false)},
                                    {QLatin1String(time), 1},
                                    {QStringLiteral("StartDate"), start},
                                    {QStringLiteral("EndDate"), end}});
    }

    QStringList Files() const { return QDir(folder_.path()).entryList(QDir::Files, QDir::Name); }
    // A file that cannot be opened reads as empty, so a missing label shows up as a failed
    // comparison of bytes. The tests compare Files() as well, because an empty result alone does
    // not tell a missing file from an empty one.
    QByteArray Bytes(const QString& name) const
    {
        QFile file(QDir(folder_.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Asks the production code for the name, so the tests follow its format; the first test pins
    // that format down by length, start and end.
    static QString Name(qint64 counter) { return MedLabels::LabelFileName(kLabelMoment, counter); }
    static MedLabels::Clock Fixed()
    {
        return [] { return kLabelMoment; };
    }

    QTemporaryDir folder_;
    qint64 morning_ = 0, evening_ = 0, ann_ = 0, bob_ = 0;
};

// Four medications are stored but two labels are expected: Vitamin ended on 7/1, one day too
// early, and Lunch pill has no matching period. Ibuprofen starts and ends on 7/2 itself, which
// shows that both limits are inclusive. Ann's second ticket must not give her a second label.
TEST_F(MedicationLabelsTest, OneFilePerDoseWithItsExactBytes)
{
    Medication(ann_, QStringLiteral("Ibuprofen"), QStringLiteral("200 mg"), QStringLiteral("With food"), "Breakfast",
               QStringLiteral("2024-07-02"), QStringLiteral("2024-07-02"));  // first and last day: labelled
    Medication(ann_, QStringLiteral("Vitamin"), QStringLiteral("1"), QString(), "Breakfast",
               QStringLiteral("2024-06-01"), QStringLiteral("2024-07-01"));  // ended the day before
    Medication(bob_, QStringLiteral("Melatonin"), QStringLiteral("3 mg"), QString(), "BedTime",
               QStringLiteral("2024-06-30"), QStringLiteral("2024-08-01"));
    Medication(bob_, QStringLiteral("Lunch pill"), QStringLiteral("1"), QString(), "Lunch",
               QStringLiteral("2024-06-30"), QStringLiteral("2024-08-01"));  // no lunch on the trip

    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("2 Labels queued for printing"), 1, kIconNote);
        // The run is started from the evening event, yet Ann's breakfast label is expected too,
        // and it comes first with counter 1.
        WriteMedicationLabels(evening_, Fixed());  // any event of the trip
    }
    ASSERT_EQ(Files(), (QStringList{Name(1), Name(2)}));
    // The counter is padded to four digits, as 0001, and gives a name of 51 characters. It grows
    // rather than wraps, so 10000 takes a fifth digit and makes 52.
    EXPECT_EQ(Name(1).size(), 51);
    EXPECT_TRUE(Name(1).startsWith(QStringLiteral("Brellwick")));
    EXPECT_TRUE(Name(1).endsWith(QStringLiteral("0001.label")));
    EXPECT_EQ(MedLabels::LabelFileName(kLabelMoment, 10000).size(), 52) << "five digits after 9999";

    const QByteArray ann = Bytes(Name(1));
    // Spaces at the ends of lines are part of the format and are compared too, such as the three
    // after the birth date. Dates have no leading zeros: 2012-03-05 becomes 3/5/2012.
    EXPECT_EQ(ann, QByteArray("|Printer 1\r\n|User Brellwick\r\n|FontName Arial\r\n|FontSize 9\r\n"
                              "|Text Ann Lee \r\n|Text 3/5/2012   \r\n|Text Camper Pine\r\n|NewLine\r\n"
                              "|Text 7/2/2024 After Breakfast           Counselor Initials: _______ \r\n|NewLine\r\n"
                              "|Text Ibuprofen\r\n|NewLine\r\n|Text 200 mg\r\n|NewLine\r\n|Text With food\r\n"
                              "|NewLine\r\n"));
    EXPECT_EQ(ann.count("\r\n"), 16);
    const QByteArray bob = Bytes(Name(2));
    // The nickname stands in brackets on a line of its own after the full name. Empty notes still
    // produce their Text line and the NewLine after it, so the line count does not depend on
    // whether there are notes.
    EXPECT_EQ(bob, QByteArray("|Printer 1\r\n|User Brellwick\r\n|FontName Arial\r\n|FontSize 9\r\n"
                              "|Text Robert Smith \r\n|Text (Bob) \r\n|Text 11/21/1990   \r\n"
                              "|Text Department Head \r\n|NewLine\r\n"
                              "|Text 7/2/2024 Bedtime           Counselor Initials: _______ \r\n|NewLine\r\n"
                              "|Text Melatonin\r\n|NewLine\r\n|Text 3 mg\r\n|NewLine\r\n|Text \r\n|NewLine\r\n"));
    EXPECT_EQ(bob.count("\r\n"), 17);
    // Equal counts of line feeds and of CR LF pairs, 17 both, mean that no line feed stands
    // without its carriage return.
    EXPECT_EQ(bob.count('\n'), 17) << "no bare line feeds";
}

TEST_F(MedicationLabelsTest, TwoMedicationsAtOneTimeGiveTwoFilesAndTakenNamesAreKept)
{
    Medication(ann_, QStringLiteral("Ibuprofen"), QStringLiteral("200 mg"), QString(), "Breakfast",
               QStringLiteral("2024-06-30"), QStringLiteral("2024-08-01"));
    Medication(ann_, QStringLiteral("Cetirizine"), QStringLiteral("10 mg"), QString(), "Breakfast",
               QStringLiteral("2024-06-30"), QStringLiteral("2024-08-01"));
    // A label of another run of the same second already holds the first name.
    {
        // The file is put in place before the run, which must then skip counter 1 and use 2 and 3
        // for its own labels.
        QFile taken(QDir(folder_.path()).filePath(Name(1)));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("kept");
    }
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("2 Labels queued for printing"), 1, kIconNote);
        WriteMedicationLabels(morning_, Fixed());
    }
    ASSERT_EQ(Files(), (QStringList{Name(1), Name(2), Name(3)}));
    EXPECT_EQ(Bytes(Name(1)), QByteArray("kept"));
    QStringList medications;
    for (const QString& name : {Name(2), Name(3)}) {
        // Splitting at the line feed leaves the carriage return on each piece, hence the \r in the
        // expected strings. Index 4 is the person line after the four header lines, and index 10
        // is the medication's name.
        const QList<QByteArray> lines = Bytes(name).split('\n');
        ASSERT_EQ(lines.size(), 17);  // 16 lines and the empty rest after the last line end
        EXPECT_EQ(lines[4], QByteArray("|Text Ann Lee \r")) << "each with the full person line";
        medications << QString::fromUtf8(lines[10]);
    }
    // Sorted because the test does not fix which of two medications at the same time is written
    // first.
    medications.sort();
    EXPECT_EQ(medications, (QStringList{QStringLiteral("|Text Cetirizine\r"), QStringLiteral("|Text Ibuprofen\r")}));
}

TEST_F(MedicationLabelsTest, AWriteFailureStopsTheRunAndTellsWhatWasQueued)
{
    Medication(ann_, QStringLiteral("Ibuprofen"), QStringLiteral("200 mg"), QString(), "Breakfast",
               QStringLiteral("2024-06-30"), QStringLiteral("2024-08-01"));
    Medication(bob_, QStringLiteral("Melatonin"), QStringLiteral("3 mg"), QString(), "BedTime",
               QStringLiteral("2024-06-30"), QStringLiteral("2024-08-01"));
    // The folder goes away (moved elsewhere) before the second label.
    QTemporaryDir elsewhere;
    // The target lies inside a second temporary folder, so the moved label is removed with it when
    // the test ends.
    const QString moved = elsewhere.filePath(QStringLiteral("moved"));
    int asked = 0;
    // The clock doubles as a hook into the run: it is asked once per label, before the file is
    // written. The first call lets a label through; the second moves the folder away, so that
    // label's write fails. A change that asks the clock more often or later would break this test.
    const MedLabels::Clock clock = [&] {
        if (++asked == 2) {
            EXPECT_TRUE(QDir().rename(folder_.path(), moved));
        }
        return kLabelMoment;
    };
    ScopedPrompter prompter;
    // Just the start of the message is compared, since the rest of it varies with the label file
    // concerned. What was already queued is told in the explanation, checked below.
    prompter->ExpectPrefix(QStringLiteral("The label file "), 1, kIconStop);
    WriteMedicationLabels(morning_, clock);
    ASSERT_EQ(prompter->Seen().size(), 1u);
    EXPECT_TRUE(prompter->Seen()[0].Explanation.endsWith(QStringLiteral("1 Labels queued for printing.")))
        << prompter->Seen()[0].Explanation.toStdString();
    EXPECT_EQ(QDir(moved).entryList(QDir::Files), QStringList{Name(1)}) << "the label written before stays";
    EXPECT_EQ(asked, 2) << "no label after the failure";
}

// The run reports a step a dose; a Cancel stops it there, the files written
// before stay queued and are told.
TEST_F(MedicationLabelsTest, ACancelStopsTheRunAndTellsWhatWasQueued)
{
    Medication(ann_, QStringLiteral("Ibuprofen"), QStringLiteral("200 mg"), QString(), "Breakfast",
               QStringLiteral("2024-06-30"), QStringLiteral("2024-08-01"));
    Medication(bob_, QStringLiteral("Melatonin"), QStringLiteral("3 mg"), QString(), "BedTime",
               QStringLiteral("2024-06-30"), QStringLiteral("2024-08-01"));
    // The progress object is not passed to the run; it takes effect by existing, so it must be
    // created before the call. The run reports 0 and then 1, and the stop at 1 comes after the
    // first of two labels is written.
    TestDB::StoppingProgress cancel(1);
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("The label files were cancelled; 1 Labels queued for printing."), 1, kIconNote);
    WriteMedicationLabels(morning_, Fixed());
    EXPECT_EQ(Files(), QStringList{Name(1)});
    EXPECT_EQ(cancel.Reports(), (std::vector<qint64>{0, 1}));
}

TEST_F(MedicationLabelsTest, RefusalsAndTheMissingFolder)
{
    Medication(ann_, QStringLiteral("Ibuprofen"), QStringLiteral("200 mg"), QString(), "Breakfast",
               QStringLiteral("2024-06-30"), QStringLiteral("2024-08-01"));
    {
        ScopedPrompter prompter;  // nothing is told
        Data::MedicalPriv = false;
        WriteMedicationLabels(morning_, Fixed());
        // The inner function is called with a folder of its own, so the refusal is shown to lie
        // there too and not just in the outer call that reads the setting.
        EXPECT_EQ(MedLabels::WriteLabelFiles(morning_, folder_.path(), Fixed()).Outcome,
                  MedLabels::LabelRun::Result::Refused);
        EXPECT_TRUE(Files().isEmpty());
    }
    Data::MedicalPriv = true;
    // The path is inside the temporary folder but is not created, so the run must report it and
    // not make the folder itself.
    LabelsInbox = folder_.filePath(QStringLiteral("gone"));
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Label drop folder ") + LabelsInbox + QStringLiteral(" not found"), 1,
                         kIconStop);
        WriteMedicationLabels(morning_, Fixed());
    }
    // A trip without doses writes nothing and says so.
    LabelsInbox = folder_.path();
    // This event has no period and is not chained to the trip, so Ann's stored medication does not
    // count for it. Zero labels is a normal end with a note, not an error.
    const qint64 other = Event(ActLoc(Act(QStringLiteral("Swim")), QStringLiteral("Pool")), 0, 3, 0);
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("0 Labels queued for printing"), 1, kIconNote);
        WriteMedicationLabels(other, Fixed());
    }
    EXPECT_TRUE(Files().isEmpty());
}

TEST(LabelsDropFolder, TheWindowsDefaultStandsForTheHomeFolderElsewhere)
{
    // The setting is global, so it is put back at the end for later tests. The checks use EXPECT,
    // which carries on after a failure, so the restoring line is still reached.
    const QString kept = LabelsInbox;
    LabelsInbox = QStringLiteral("C:\\LabelsToPrint");
#ifdef Q_OS_WIN
    EXPECT_EQ(LabelsDropFolder(), LabelsInbox);
#else
    EXPECT_EQ(LabelsDropFolder(), QDir::homePath() + QStringLiteral("/LabelsToPrint"));
#endif
    // A path other than the Windows default is returned unchanged on either platform.
    LabelsInbox = QStringLiteral("/srv/labels");
    EXPECT_EQ(LabelsDropFolder(), QStringLiteral("/srv/labels"));
    LabelsInbox = kept;
}

}  // namespace
