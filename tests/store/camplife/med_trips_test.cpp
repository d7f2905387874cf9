// The medication window's trips: the list in both modes with its message
// rows, the time texts read for all rows at once, the trip details, the
// prepared marks of a chain, the printouts' options and the test label.

#include "camplife/MedTrips.h"

#include "model/events_fixture.h"

#include "camplife/Labels.h"
#include "data/DateTexts.h"
#include "model/EventTexts.h"
#include "orvo/ReportParams.h"
#include "support/ScriptedOutput.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

using namespace EventsFixture;

namespace {

// Gives each test a user with the medical right, three periods and three activities at places, two
// of which need medications. The helpers build chains of events and load the trip list in one
// call.
class MedTripsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        UseOpenDate();
        nurse_ = Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("nora")},
                                       {QStringLiteral("Fullname"), QStringLiteral("Nora Nurse")}});
        LogIn(nurse_, false);
        Data::MedicalPriv = true;
        for (int order = 3; order >= 1; --order)
            periods_[order - 1] = Period(QString::number(order), order);  // ids against display order
        const qint64 ridge =
            Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Ridge")}, {QStringLiteral("MedsNeeded"), 1}});
        const qint64 lake = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Lake")}});
        const qint64 field = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Field")}});
        // Hike needs medications by its location, the canoe trip by its activity.
        hike_ = ActLoc(Act(QStringLiteral("Hiking"), 0, {{QStringLiteral("Description"), QStringLiteral("Hike")}}),
                       QStringLiteral("Ridge"), {{QStringLiteral("LocID"), ridge}});
        canoe_ = ActLoc(
            Act(QStringLiteral("Canoe"), 0,
                {{QStringLiteral("Description"), QStringLiteral("Canoe Trip")}, {QStringLiteral("MedsNeeded"), 1}}),
            QStringLiteral("Lake"), {{QStringLiteral("LocID"), lake}});
        archery_ = ActLoc(Act(QStringLiteral("Archery")), QStringLiteral("Field"), {{QStringLiteral("LocID"), field}});
        // The event type's name becomes part of a trip's text, as in "HikeTrip Ridge".
        trip_ = EType(QStringLiteral("Trip"));
    }

    // The period named and shown in place 1, 2 or 3.
    qint64 P(int order) const { return periods_[order - 1]; }

    // A chain of events of the activity-location on the day, one per period given.
    std::vector<qint64> ChainOn(qint64 actLoc, qint64 eType, qint64 day, std::initializer_list<int> orders,
                                const Data::ColumnValues& more = {})
    {
        // All events are made first and then linked, each to the one after it: {1, 2, 3} gives
        // first to second and second to third. The keys come back in chain order, so index 0 is
        // the event the list shows. A single period gives an event without a link.
        std::vector<qint64> ids;
        for (const int order : orders) ids.push_back(Event(actLoc, eType, day, P(order), more));
        for (size_t i = 1; i < ids.size(); ++i) Chain(ids[i - 1], ids[i]);
        return ids;
    }

    // Bundles the result of one load, so that a test can check success, rows and message together.
    struct Loaded {
        bool Ok = false;
        std::vector<MedTrips::TripRow> Rows;
        QString Message;
    };
    static Loaded Load(bool allTrips, qint64 first, qint64 last)
    {
        Loaded loaded;
        // A starting text that the store never sets. A successful load with rows must replace it
        // with an empty message, so a load that forgets the message is noticed.
        loaded.Message = QStringLiteral("untouched");
        loaded.Ok = MedTrips::LoadTrips(allTrips, first, last, loaded.Rows, loaded.Message);
        return loaded;
    }
    static std::vector<qint64> Ids(const Loaded& loaded)
    {
        std::vector<qint64> ids;
        for (const auto& row : loaded.Rows) ids.push_back(row.EventId);
        return ids;
    }
    static qint64 MarkCount() { return PeopleFixture::Count(QStringLiteral("SELECT COUNT(*) FROM medprep")); }

    qint64 nurse_ = 0, hike_ = 0, canoe_ = 0, archery_ = 0, trip_ = 0;
    // Index 0 holds period "1", but that period was made last and has the highest key. Sorting by
    // key instead of display order therefore gives a visibly wrong list.
    qint64 periods_[3] = {};
};

// ---- The list -------------------------------------------------------------------------------

TEST_F(MedTripsTest, ListsTheFirstEventOfEachTripThatNeedsMedications)
{
    // Three events but one trip: the list must show it once, under its first event, with a time
    // text that spans all three periods.
    const auto hike = ChainOn(hike_, trip_, 2, {1, 2, 3});  // Tuesday, week 1
    const qint64 canoe = Event(canoe_, 0, 3, P(2));         // no event type
    const auto overnight = ChainOn(canoe_, trip_, 3, {3}, {{QStringLiteral("Custom"), QStringLiteral("Overnight")}});
    // The second event lies on the next day, so the time text has to name both days and both
    // periods. The event itself must not appear as a trip of its own.
    Chain(overnight[0], Event(canoe_, trip_, 4, P(1)));                  // into Thursday
    Event(hike_, trip_, 2, P(1), {{QStringLiteral("HiddenEvent"), 1}});  // hidden
    Event(archery_, trip_, 2, P(2));                                     // needs nothing
    const qint64 later = Event(hike_, trip_, 10, P(1));                  // outside days 0 .. 6

    const Loaded loaded = Load(false, 0, 6);
    ASSERT_TRUE(loaded.Ok);
    EXPECT_EQ(loaded.Message, QString());
    // The canoe trip in period 2 and the overnight trip in period 3 share day 3. Period 3 has the
    // lower key, so an order by key would put the overnight trip first.
    ASSERT_EQ(Ids(loaded), (std::vector<qint64>{hike[0], canoe, overnight[0]})) << "by day, then period display order";
    EXPECT_EQ(loaded.Rows[0].Text, QStringLiteral("HikeTrip Ridge")) << "activity description and type run together";
    EXPECT_EQ(loaded.Rows[0].Time, QStringLiteral(" Week 1  Tuesday Periods 1 - 3"));
    EXPECT_EQ(loaded.Rows[1].Text, QStringLiteral("Canoe Trip Lake"));
    EXPECT_EQ(loaded.Rows[1].Time, QStringLiteral(" Week 1  Wednesday Period 2"));
    EXPECT_EQ(loaded.Rows[2].Text, QStringLiteral("Overnight"));
    EXPECT_EQ(loaded.Rows[2].Time, QStringLiteral(" Week 1  Wednesday Period 3 - Thursday Period 1"));

    // Both bounds are included.
    EXPECT_EQ(Ids(Load(false, 3, 3)), (std::vector<qint64>{canoe, overnight[0]}));
    EXPECT_EQ(Ids(Load(true, 10, 10)), (std::vector<qint64>{later}));
}

TEST_F(MedTripsTest, ModesAndMessageRows)
{
    const auto hike = ChainOn(hike_, trip_, 2, {1, 2, 3});
    const qint64 canoe = Event(canoe_, trip_, 3, P(1));
    Event(archery_, trip_, 4, P(1));
    // Only the first event of the chain gets a mark, written straight into the table. That is
    // enough for the list to treat the whole trip as prepared.
    ASSERT_TRUE(Data::SQLExecute(
        QStringLiteral("INSERT INTO medprep (EventID, MedPrepUserID, MedPrepDate, UpdateBy, UpdateDate, Seq) "
                       "VALUES (?, 7, NOW(), 7, NOW(), 0)"),
        {hike[0]}));

    // The lists ids and preparedBy run in parallel: the mark at an index belongs to the trip at
    // the same index, with 0 for a trip not yet prepared.
    struct Case {
        const char* what;
        bool allTrips;
        qint64 first, last;
        std::vector<qint64> ids;
        std::vector<qint64> preparedBy;
        QString message;
    };
    // The message depends on the mode, not on why the list is empty. Days 4 to 6 hold only
    // archery, which needs no medications: the list of trips to prepare reports that all are
    // prepared, while the full list reports that there are no trips.
    const Case cases[] = {
        {"to prepare: the prepared trip left out", false, 0, 6, {canoe}, {0}, QString()},
        {"all: every trip with its mark", true, 0, 6, {hike[0], canoe}, {7, 0}, QString()},
        {"to prepare: everything prepared", false, 2, 2, {}, {}, MedTrips::kAllPrepared},
        {"all: the prepared trip alone", true, 2, 2, {hike[0]}, {7}, QString()},
        {"to prepare: days without trips", false, 4, 6, {}, {}, MedTrips::kAllPrepared},
        {"all: days without trips", true, 4, 6, {}, {}, MedTrips::kNoTrips},
        {"all: first day after the last", true, 6, 0, {}, {}, MedTrips::kNoTrips},
    };
    for (const Case& c : cases) {
        const Loaded loaded = Load(c.allTrips, c.first, c.last);
        ASSERT_TRUE(loaded.Ok) << c.what;
        EXPECT_EQ(Ids(loaded), c.ids) << c.what;
        std::vector<qint64> marks;
        for (const auto& row : loaded.Rows) marks.push_back(row.PreparedBy);
        EXPECT_EQ(marks, c.preparedBy) << c.what;
        EXPECT_EQ(loaded.Message, c.message) << c.what;
    }
}

TEST_F(MedTripsTest, TimeTextsAreTheOnesOfEachTripReadForAllAtOnce)
{
    // This and the statements below make eight trips with unusual ends. Since the time texts come
    // from a shared query and not trip by trip, each kind of end has to survive being read
    // together with the others.
    ChainOn(hike_, trip_, 2, {1, 2, 3});
    ChainOn(hike_, trip_, 5, {2, 1});                        // periods against display order
    const auto intoSunday = ChainOn(canoe_, trip_, 6, {3});  // Saturday of week 1 into week 2
    Chain(intoSunday[0], Event(canoe_, trip_, 7, P(1)));
    // The two names are equal in MySQL's usual collations, which ignore case, but different as Qt
    // strings. The text must treat them just as the function for a single trip does.
    const qint64 am = Period(QStringLiteral("am"), 10);
    const qint64 upperAm = Period(QStringLiteral("AM"), 11);
    const qint64 amFirst = Event(canoe_, trip_, 8, am);
    Chain(amFirst, Event(canoe_, trip_, 8, upperAm));  // names differing only in case
    Chain(Event(canoe_, trip_, 9, P(1)), 99999);       // continues into an event that is gone
    const qint64 noPeriod = Event(canoe_, trip_, 11, P(1));
    Chain(noPeriod, Event(canoe_, trip_, 11, 88888));          // ends in a period that is gone
    // The links run first, second, third and back to second. The first event stays outside the
    // loop, so no event points to it and it still counts as the start of a trip; following the
    // chain must end all the same.
    const auto circle = ChainOn(hike_, trip_, 12, {1, 2, 3});  // runs into a loop after its first
    Chain(circle[2], circle[1]);
    Event(hike_, trip_, 13, P(2), {{QStringLiteral("Day"), 9}});  // an odd weekday

    // Loads twice and measures the second time only, so queries that run just once, on first use,
    // are not counted. The difference of the counter is the cost of one load.
    auto tripsOfLoad = [](qint64 lastDay) {
        Load(true, 0, lastDay);
        const quint64 before = PeopleFixture::RoundTrips();
        Load(true, 0, lastDay);
        return PeopleFixture::RoundTrips() - before;
    };
    EXPECT_EQ(tripsOfLoad(Data::MaxDay), 2u) << "the trips, then the ends of all their chains";
    // Up to day 2 there is a single trip, the first one made here. The same count for one trip and
    // for eight shows that no query runs per trip.
    EXPECT_EQ(tripsOfLoad(2), 2u) << "one trip costs what eight cost";
    const Loaded loaded = Load(true, 0, Data::MaxDay);
    ASSERT_TRUE(loaded.Ok);
    ASSERT_EQ(loaded.Rows.size(), 8u);
    // The text of each trip is compared with the one that EventTimeText works out for that event
    // alone. It serves as the reference even for the broken chains, so no texts are spelled out
    // here.
    for (const auto& row : loaded.Rows)
        EXPECT_EQ(row.Time, Events::EventTimeText(row.EventId, true)) << "event " << row.EventId;
}

TEST_F(MedTripsTest, AFailedQueryLeavesTheListAsItWas)
{
    Event(canoe_, trip_, 3, P(1));
    // The row and the message hold recognizable content beforehand. A load that cleared them
    // before its query failed would be caught by the checks at the end.
    std::vector<MedTrips::TripRow> rows(1);
    rows[0].Text = QStringLiteral("kept");
    QString message = QStringLiteral("kept");
    // The view loses its columns for this test and gets them back after it.
    TestDB::AdminExecute(QStringLiteral("CREATE OR REPLACE VIEW firstevents AS SELECT 1 AS Nothing"));
    // Starts as the opposite of the expected result, so the final check depends on what the call
    // returned.
    bool loaded = true;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error"), 1, kIconStop);
        loaded = MedTrips::LoadTrips(true, 0, 6, rows, message);
    }
    // The view is restored before any check, because a failed ASSERT leaves the test at once and
    // would hand the broken view to later tests. The view holds the events that no other event
    // continues into. Its NULL filter is needed: NOT IN over a list containing NULL is never true,
    // and the view would be empty.
    TestDB::AdminExecute(
        QStringLiteral("CREATE OR REPLACE VIEW firstevents AS SELECT * FROM event WHERE EventID NOT IN "
                       "(SELECT ChainEventID FROM event WHERE ChainEventID Is Not Null)"));
    EXPECT_FALSE(loaded);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Text, QStringLiteral("kept"));
    EXPECT_EQ(message, QStringLiteral("kept"));
}

// ---- Details and marks ---------------------------------------------------------------------------

TEST_F(MedTripsTest, TripDetailsEndWithTheCamperCount)
{
    const qint64 one = Event(canoe_, trip_, 3, P(1));
    CamperTicket(one, Camper(QStringLiteral("Cal"), QStringLiteral("Doe"), 0));
    const qint64 none = Event(canoe_, trip_, 3, P(2));
    const QString end = Events::PlatformLineEnd();
    // The count is the last line and has no line end after it. One camper takes the singular, none
    // the plural.
    EXPECT_EQ(MedTrips::TripInfoText(one),
              Events::EventDescription(one, 4, false, false) + end + QStringLiteral("1 Camper"));
    EXPECT_EQ(MedTrips::TripInfoText(none),
              Events::EventDescription(none, 4, false, false) + end + QStringLiteral("0 Campers"));
    EXPECT_TRUE(MedTrips::TripInfoText(one).startsWith(QStringLiteral("Canoe Trip Lake Trip"))) << "no date in it";
}

TEST_F(MedTripsTest, MarkingAndUnmarkingAThreeEventChain)
{
    const auto hike = ChainOn(hike_, trip_, 2, {1, 2, 3});
    const qint64 other = Event(canoe_, trip_, 3, P(1));

    ASSERT_TRUE(MedTrips::MarkPrepared(hike[0]));
    // Sorted by key, the marks can be compared directly with the chain, whose events were made in
    // the same order.
    Data::RowSet marks =
        PeopleFixture::Select(QStringLiteral("SELECT EventID, MedPrepUserID FROM medprep ORDER BY EventID"));
    std::vector<qint64> marked;
    for (; !marks.AfterLastRow(); marks.MoveNext()) {
        marked.push_back(marks.Column(0).IntegerValue());
        EXPECT_EQ(marks.Column(1).IntegerValue(), nurse_);
    }
    marks.Close();
    EXPECT_EQ(marked, hike) << "every event of the chain";
    const Loaded all = Load(true, 0, 6);
    ASSERT_EQ(Ids(all), (std::vector<qint64>{hike[0], other}));
    EXPECT_EQ(all.Rows[0].PreparedBy, nurse_) << "what the row shows after the mark";
    EXPECT_EQ(Ids(Load(false, 0, 6)), (std::vector<qint64>{other}));

    ASSERT_TRUE(MedTrips::UnmarkPrepared(hike[0]));
    EXPECT_EQ(MarkCount(), 0);
    // Removing is judged by the state afterwards and not by the number of rows deleted, so a
    // second call succeeds as well.
    EXPECT_TRUE(MedTrips::UnmarkPrepared(hike[0])) << "nothing left to remove is no failure";
    EXPECT_EQ(Ids(Load(false, 0, 6)), (std::vector<qint64>{hike[0], other}));
}

TEST_F(MedTripsTest, MarksNeedATripAndTheMedicalRight)
{
    const auto hike = ChainOn(hike_, trip_, 2, {1, 2, 3});
    {
        ScopedPrompter prompter;
        // One expected message for each of the two calls. Key 0 is refused before anything is
        // written, whichever way the mark is to change.
        prompter->Expect(MedTrips::kSelectTrip, 1, kIconStop);
        prompter->Expect(MedTrips::kSelectTrip, 1, kIconStop);
        EXPECT_FALSE(MedTrips::MarkPrepared(0)) << "no selection, or the message row";
        EXPECT_FALSE(MedTrips::UnmarkPrepared(0));
    }
    Data::MedicalPriv = false;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("You cannot mark medications"), 1, kIconStop);
        EXPECT_FALSE(MedTrips::MarkPrepared(hike[0])) << "the row must not turn green";
    }
    EXPECT_EQ(MarkCount(), 0);
    Data::MedicalPriv = true;
    // The right is given back just long enough to set the marks and is then taken away again.
    // Cancelling needs the right as well, even for marks the same user made, and all three must
    // remain.
    ASSERT_TRUE(MedTrips::MarkPrepared(hike[0]));
    Data::MedicalPriv = false;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("You cannot cancel"), 1, kIconStop);
        EXPECT_FALSE(MedTrips::UnmarkPrepared(hike[0]));
    }
    EXPECT_EQ(MarkCount(), 3);
}

// ---- Printouts --------------------------------------------------------------------------------------

TEST_F(MedTripsTest, PrintoutsPassTheTripAndTheirRoutine)
{
    const qint64 trip = Event(canoe_, trip_, 3, P(1));
    // The three printouts differ in their routine but share the same two options, so the trip
    // reaches each of them under the same key.
    for (const orvo::ReportParams& params :
         {MedTrips::MedsByTimeParams(trip), MedTrips::MedsByPersonParams(trip), MedTrips::TripListParams(trip)}) {
        EXPECT_EQ(params.Keys(), (QStringList{QStringLiteral("Callback"), QStringLiteral("EventID")}));
        EXPECT_EQ(params.Value(QStringLiteral("EventID")).toLongLong(), trip);
    }

    ScopedOutput output;
    UseStartReportOptions();
    Data::PrintPriv = true;
    // Printing goes to a text file, so the test can read the result and no printer is involved.
    Data::PrintTo = orvo::kTextFile;
    {
        ScopedPrompter prompter;
        for (int i = 0; i < 3; ++i) prompter->Expect(MedTrips::kSelectTrip, 1, kIconStop);
        EXPECT_FALSE(MedTrips::PrintMedsByTime(0));
        EXPECT_FALSE(MedTrips::PrintMedsByPerson(0));
        EXPECT_FALSE(MedTrips::PrintTripList(0));
    }
    EXPECT_EQ(output->Saves, 0) << "no output opened without a trip";

    // Holds each print function as a pointer, so all three go through the same checks. The name is
    // the beginning of the file name proposed for the output.
    struct Case {
        const char* what;
        bool (*print)(qint64);
        QString name;
    };
    const Case cases[] = {{"by time", MedTrips::PrintMedsByTime, QStringLiteral("Medications")},
                          {"by person", MedTrips::PrintMedsByPerson, QStringLiteral("Medications")},
                          {"roster", MedTrips::PrintTripList, QStringLiteral("Event Report")}};
    for (const Case& c : cases) {
        // All three write to the same file name. Without removing it, the file from the previous
        // printout would satisfy the check for the next.
        QFile::remove(output->FileName);
        EXPECT_TRUE(c.print(trip)) << c.what;
        EXPECT_TRUE(output->LastDefaultName.startsWith(c.name))
            << c.what << ": " << output->LastDefaultName.toStdString();
        EXPECT_TRUE(output->FileExists()) << c.what;
    }
    EXPECT_TRUE(output->FileText().contains(QStringLiteral("Canoe Trip"))) << output->FileText().toStdString();
}

// ---- Test label --------------------------------------------------------------------------------------

class MedTestLabelTest : public MedTripsTest {
protected:
    // A fixed moment, since both the file name and the label's text are derived from it. Month,
    // day, hour, minute and second are single digits, which shows where zeros are padded.
    const QDateTime when_{QDate(2026, 7, 4), QTime(9, 5, 7)};
    // Works the name out independently of the store: the MD5 digest of the moment in ISO form with
    // a fixed word appended, as 32 uppercase hex digits between a fixed prefix and ".label". The
    // moment enters to the second, so labels of the same second share a name.
    QString ExpectedName() const
    {
        const QByteArray digest =
            QCryptographicHash::hash("2026-07-04 09:05:07brellwick", QCryptographicHash::Md5).toHex().toUpper();
        return QStringLiteral("Brellwick") + QString::fromLatin1(digest) + QStringLiteral(".label");
    }
};

TEST_F(MedTestLabelTest, WritesNineLinesUnderADigestName)
{
    QTemporaryDir inbox;
    ASSERT_TRUE(inbox.isValid());
    // PrintTestLabel takes its folder from this global, whereas WriteTestLabel gets the folder as
    // an argument.
    LabelsInbox = inbox.path();
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("1 Test Label queued for printing"), 1, kIconNote);
        EXPECT_TRUE(MedTrips::PrintTestLabel(when_));
    }
    // Compares the whole listing, so a leftover temporary file beside the label would fail the
    // test too.
    EXPECT_EQ(QDir(inbox.path()).entryList(QDir::Files), QStringList{ExpectedName()});
    QFile file(inbox.filePath(ExpectedName()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QString end = Events::PlatformLineEnd();
    ASSERT_TRUE(text.endsWith(end));
    // The last line ends with a line end as well. It is cut off before splitting, otherwise the
    // list would get an empty tenth entry.
    const QStringList lines = text.chopped(end.size()).split(end);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("|Printer 1"), QStringLiteral("|User Brellwick"),
                                  QStringLiteral("|FontName Arial"), QStringLiteral("|FontSize 12"),
                                  QStringLiteral("|Text Good job!"), QStringLiteral("|NewLine"),
                                  QStringLiteral("|Text Test Label ") + DateTimeText(when_), QStringLiteral("|NewLine"),
                                  QStringLiteral("|Text Printed by Nora Nurse")}));
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("|Text Test Label 7/4/2026 ")));

    // A second label within the same second replaces the first.
    Data::CurrentUserID = 0;
    // Called directly, the writer reports through its result and shows no message. With nobody
    // logged in, the label's last line must say "(Unknown)", which also proves that the content is
    // new and not the first label's.
    EXPECT_EQ(MedTrips::WriteTestLabel(inbox.path(), when_).Outcome, MedTrips::TestLabel::Result::Written);
    EXPECT_EQ(QDir(inbox.path()).entryList(QDir::Files).size(), 1);
    // The handle was opened on the first label. Opening the file again by its name makes sure that
    // what stands there now is read.
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("|Text Printed by (Unknown)")));
}

TEST_F(MedTestLabelTest, AMissingFolderOrAFailedWriteIsTold)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString plainFile = scratch.filePath(QStringLiteral("not-a-folder"));
    {
        QFile f(plainFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A path that does not exist and one that leads to a plain file get the same message as each
    // other, with the folder named in it. The prompter is made anew in each round, so every folder
    // must cause its own message.
    for (const QString& folder : {scratch.filePath(QStringLiteral("missing")), plainFile, QString()}) {
        LabelsInbox = folder;
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Label drop folder ") + folder + QStringLiteral(" not found"), 1, kIconStop);
        EXPECT_FALSE(MedTrips::PrintTestLabel(when_)) << folder.toStdString();
    }
    // A missing folder is only reported; it is not created on the way.
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath(QStringLiteral("missing"))));

    // A folder in the way of the file: nothing is written and the user is told.
    LabelsInbox = scratch.path();
    // A directory that already has the label's exact name makes the write fail although the folder
    // itself is there. This gets past the folder check and reaches the second kind of failure.
    ASSERT_TRUE(QDir(scratch.path()).mkdir(ExpectedName()));
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("The test label could not be written"), 1, kIconStop);
        EXPECT_FALSE(MedTrips::PrintTestLabel(when_));
    }
    const MedTrips::TestLabel failed = MedTrips::WriteTestLabel(scratch.path(), when_);
    EXPECT_EQ(failed.Outcome, MedTrips::TestLabel::Result::WriteFailed);
    EXPECT_FALSE(failed.Error.isEmpty());
    // The filter lists plain files only, so the directory in the way does not appear. Just the
    // file made at the start of the test may be left.
    EXPECT_EQ(QDir(scratch.path()).entryList(QDir::Files), QStringList{QStringLiteral("not-a-folder")})
        << "no temporary file left behind";
}

}  // namespace
