// What the reports window opens with: captions from the camp's words, the
// popups' rows and tags, the departure date, the report dates from a given
// moment, the rights' states, and a failed query that empties only its part.

#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"
#include "reports/WindowDefaults.h"

#include <gtest/gtest.h>

#include <QMap>

#include <functional>

namespace {

using namespace EventsFixture;
using Reports::PopupDefaults;
using Reports::PopupRow;

// Keys the texts by control, so a test can compare them without caring in which order the labels
// come. QMap::insert replaces an earlier entry with the same key, so a control listed twice
// shrinks the map and shows up in the size check of the captions test.
QMap<QString, QString> CaptionsByControl(const Reports::WindowDefaults& defaults)
{
    QMap<QString, QString> captions;
    for (const Reports::CaptionText& caption : defaults.Captions) captions.insert(caption.Control, caption.Text);
    return captions;
}

// "text:tag" for each row, a "*" after the selected one.
QString Rows(const PopupDefaults& popup)
{
    QStringList rows;
    // The star comes from comparing the index with Selected. A Selected value that is no index of
    // a row leaves every row without a star, which is how the tests see a popup with nothing
    // chosen.
    for (int i = 0; i < popup.Rows.size(); ++i)
        rows << popup.Rows[i].Text + QLatin1Char(':') + QString::number(popup.Rows[i].Tag) +
                    (i == popup.Selected ? QStringLiteral("*") : QString());
    return rows.join(QStringLiteral(", "));
}

// A moment on a calendar day of the test camp (day 0 is Sunday 6/30/2024).
QDateTime At(const QDate& day, int hour, int minute) { return QDateTime(day, QTime(hour, minute)); }
// Expected departure dates move with the current date, so they are built through DateText and not
// written as literals.
QString DayText(const QDate& day) { return DateText(At(day, 0, 0)); }

// The camp's words and day range are shared static state that LoadWindowDefaults picks up when it
// runs. SetUp writes them again for each test, so a test may change them before a load without
// restoring them for the next one.
class WindowDefaultsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        UseOpenDate();
        LogIn();
        // Day 0 is 6/30/2024, so DayBegin 7 is 7/7/2024, the event date that the report dates test
        // expects outside the camp. Midday() lies on day 10, 7/10/2024, inside the range 7 to 13.
        Data::DayBegin = 7;
        Data::DayEnd = 13;
        // The plural is a setting of its own, so both forms have to be given.
        Data::BunkWord = QStringLiteral("Cabin");
        Data::BunkWordPlural = QStringLiteral("Cabins");
        Data::UnitWord = QStringLiteral("Village");
    }

    // A moment well inside the camp, before the evening.
    static QDateTime Midday() { return At(DateOfDay(10), 12, 0); }
};

TEST_F(WindowDefaultsTest, CaptionsCarryTheCampsWordsUnchanged)
{
    struct Case {
        const char* name;
        QString bunk, bunks, unit;
        QString firstPage;
        QMap<QString, QString> captions;  // a selection of the labels
    };
    // The second case shows that a word goes into its caption exactly as it stands. The unit word
    // " hut " keeps both its spaces, so " hut " followed by " Activity Summary" has two spaces in
    // the middle, and an empty bunk word leaves the two spaces around its place in "Events without
    // Counselor".
    const Case cases[] = {
        {"Cabin",
         QStringLiteral("Cabin"),
         QStringLiteral("Cabins"),
         QStringLiteral("Village"),
         QStringLiteral("Cabins"),
         {{QStringLiteral("lblCounselorsAndBunks"), QStringLiteral("Counselors and Cabins")},
          {QStringLiteral("lblBunkActSum"), QStringLiteral("Cabin Activity Summary")},
          {QStringLiteral("lblUnitActSum"), QStringLiteral("Village Activity Summary")},
          {QStringLiteral("lblBunkList"), QStringLiteral("Cabin List")},
          {QStringLiteral("lblCamperBunkSchedule"), QStringLiteral("Cabin Schedules")},
          {QStringLiteral("lblCamperSchedByBunk"), QStringLiteral("Individual Schedules by Cabin")},
          {QStringLiteral("lblPermissionsByBunk"), QStringLiteral("Permissions by Cabin")},
          {QStringLiteral("lblNoBunkCounselor"), QStringLiteral("Events without Cabin Counselor")},
          {QStringLiteral("lblBunkQuality"), QStringLiteral("Cabin Schedule Issues")},
          {QStringLiteral("lblBunkGender"), QStringLiteral("Cabin Gender Issues")},
          {QStringLiteral("lblAllMeds"), QStringLiteral("All Medications by Cabin")}}},
        // The plural is never made from the singular; nothing is trimmed.
        {"empty words",
         QString(),
         QString(),
         QStringLiteral(" hut "),
         QString(),
         {{QStringLiteral("lblBunkActSum"), QStringLiteral(" Activity Summary")},
          {QStringLiteral("lblCounselorsAndBunks"), QStringLiteral("Counselors and ")},
          {QStringLiteral("lblUnitActSum"), QStringLiteral(" hut  Activity Summary")},
          {QStringLiteral("lblNoBunkCounselor"), QStringLiteral("Events without  Counselor")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data::BunkWord = c.bunk;
        Data::BunkWordPlural = c.bunks;
        Data::UnitWord = c.unit;
        // The words must be set before this call, because the captions are built from them during
        // the load.
        const Reports::WindowDefaults defaults = Reports::LoadWindowDefaults(Midday());
        EXPECT_EQ(defaults.FirstPageCaption, c.firstPage);
        EXPECT_EQ(defaults.BunkWord, c.bunk);
        EXPECT_EQ(defaults.BunkWordPlural, c.bunks);
        EXPECT_EQ(defaults.UnitWord, c.unit);
        const QMap<QString, QString> captions = CaptionsByControl(defaults);
        // The count is the same for both cases, although the second lists only four captions. It
        // catches a caption that is dropped when its word is empty.
        EXPECT_EQ(captions.size(), 11) << "one caption per label with a placeholder";
        // QMap::value gives an empty string for a missing key. No expected text is empty, so a
        // missing caption fails here and does not pass unnoticed.
        for (auto it = c.captions.begin(); it != c.captions.end(); ++it)
            EXPECT_EQ(captions.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
    }
}

TEST_F(WindowDefaultsTest, PopupsHoldTheTaggedRowsAndTheirSelection)
{
    // Departments and event types go in against the alphabet, Zeta before Arts and Swim before
    // Craft, so the expected order cannot come from the order of insertion.
    const qint64 zeta = Dept(QStringLiteral("Zeta"));
    const qint64 arts = Dept(QStringLiteral("Arts"));
    const qint64 swim = EType(QStringLiteral("Swim"));
    const qint64 craft = EType(QStringLiteral("Craft"));
    const qint64 second = Period(QStringLiteral("Second"), 2);
    const qint64 first = Period(QStringLiteral("First"), 1);
    // The database hands out the ids, so the expected rows are put together from the ids returned
    // above, in the same "text:tag" form that Rows produces.
    const auto row = [](const char* text, qint64 tag) { return QString::fromLatin1(text) + QLatin1Char(':') + QString::number(tag); };

    const Reports::WindowDefaults defaults = Reports::LoadWindowDefaults(Midday());

    // The unrestricted row comes after the real departments, carries tag -1, which no record id
    // uses here, and is the one selected.
    EXPECT_EQ(Rows(defaults.SkillsDepts), QStringList({row("Arts", arts), row("Zeta", zeta), row("(Any)", -1) + "*"})
                                              .join(QStringLiteral(", ")));
    // Event types have two added rows: "(None)" with tag 0 in front and "(All)" with tag -1 at the
    // end. Only the latter is selected.
    EXPECT_EQ(Rows(defaults.EventTypes),
              QStringList({row("(None)", 0), row("Craft", craft), row("Swim", swim), row("(All)", -1) + "*"})
                  .join(QStringLiteral(", ")));
    // Periods get no added row and no selection, so no star is expected.
    EXPECT_EQ(Rows(defaults.Periods), QStringList({row("First", first), row("Second", second)}).join(QStringLiteral(", ")));
    EXPECT_EQ(Rows(defaults.StaffWithNo),
              QStringLiteral("Birth Date:0, Department:0, EMail Address:0, Skills:0, Time Off:0, Gender:0, Slack ID:0"));
}

TEST_F(WindowDefaultsTest, PopupsOfEmptyTablesOfferOnlyTheUnrestrictedRow)
{
    const Reports::WindowDefaults defaults = Reports::LoadWindowDefaults(Midday());
    // With no departments the added row moves up to index 0, and the selection has to move with
    // it.
    EXPECT_EQ(Rows(defaults.SkillsDepts), QStringLiteral("(Any):-1*"));
    EXPECT_EQ(Rows(defaults.EventTypes), QStringLiteral("(None):0, (All):-1*"));
    // The period popup has no added row, so without periods it stays completely empty.
    EXPECT_EQ(Rows(defaults.Periods), QString());
}

TEST_F(WindowDefaultsTest, DepartureDateIsTheNextCamperEndOrTheClocksDate)
{
    // The campers' end dates count from the server's date; with no camper
    // ending that late the date comes from the given moment, which lies on
    // another day here to tell the two apart.
    const QDate today = QDate::currentDate();
    const QDateTime moment = At(QDate(2031, 3, 5), 9, 0);
    // One person of the staff table: the type, and the end date as an offset in days from today,
    // negative for someone who has already left.
    struct Stay {
        qint64 staffType;
        qint64 endsInDays;
    };
    struct Case {
        const char* name;
        std::vector<Stay> people;
        QString expected;
    };
    // Types 10, 11 and 14 count as campers here, types 0 and 9 do not. The first case also fixes
    // the lower bound: of the offsets -1, 0 and 7 the answer is 0, so a camper ending today still
    // counts and yesterday's is passed over.
    const Case cases[] = {
        {"campers ending yesterday, today and next week", {{10, -1}, {10, 0}, {14, 7}}, DayText(today)},
        {"campers ending yesterday and next week", {{10, 7}, {10, -1}}, DayText(today.addDays(7))},
        {"a trainee counts as a camper", {{10, 7}, {11, 3}}, DayText(today.addDays(3))},
        {"staff ending sooner do not count", {{0, 1}, {9, 2}, {10, 7}}, DayText(today.addDays(7))},
        {"only staff ending later", {{0, 7}, {9, 3}}, QStringLiteral("3/5/2031")},
        {"only campers who have left", {{10, -1}}, QStringLiteral("3/5/2031")},
        {"nobody", {}, QStringLiteral("3/5/2031")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everybody goes before each case, since a person left from the case before could supply
        // an earlier date.
        TestDB::AdminExecute(QStringLiteral("DELETE FROM staff"));
        for (const Stay& p : c.people)
            EventsFixture::Person(QStringLiteral("P"), QStringLiteral("Q"), p.staffType,
                                  {{QStringLiteral("EndDate"), SQLDate(today.addDays(p.endsInDays))}});
        const Reports::WindowDefaults defaults = Reports::LoadWindowDefaults(moment);
        // The flag is true even when the date comes from the given moment. It says that the query
        // worked, not that it found a camper; the failed query test below expects false.
        EXPECT_TRUE(defaults.DepartureDateLoaded);
        EXPECT_EQ(defaults.DepartureDate, c.expected);
    }
}

TEST_F(WindowDefaultsTest, ReportDatesFollowTheClockAndTheCampsDays)
{
    // The camp runs from Sunday 6/30/2024 (day 0) to 8/24/2024 (day 55); the
    // active range starts on day 7, 7/7/2024.
    const QDate eve = QDate(2024, 6, 29);
    // Day 55 is the last day that counts as in camp, so the cases from here test the upper edge.
    const QDate last = DateOfDay(55);
    struct Case {
        const char* name;
        QDateTime now;
        QString reportDate;
        QString eventDate;
        qint64 eventDay;
    };
    // From 17:00 on, the report date is the next day, inside the camp or not: 9/15 at 18:00 gives
    // 9/16. The event date follows the report date while that lies on days 0 to 55, and otherwise
    // falls back to DayBegin. On the last day 17:00 gives 8/25, which would be day 56, so the
    // event date becomes 7/7/2024, day 7.
    const Case cases[] = {
        {"16:59 in camp is today", At(DateOfDay(10), 16, 59), "7/10/2024", "7/10/2024", 10},
        {"17:00 in camp is tomorrow", At(DateOfDay(10), 17, 0), "7/11/2024", "7/11/2024", 11},
        {"the evening before camp is the opening day", At(eve, 17, 0), "6/30/2024", "6/30/2024", 0},
        {"that afternoon is before camp", At(eve, 16, 59), "6/29/2024", "7/7/2024", 7},
        {"the last day's morning is in camp", At(last, 8, 30), "8/24/2024", "8/24/2024", 55},
        {"the last day's afternoon is in camp", At(last, 16, 59), "8/24/2024", "8/24/2024", 55},
        {"the last evening is after camp", At(last, 17, 0), "8/25/2024", "7/7/2024", 7},
        {"after midnight of the opening day", At(DateOfDay(0), 0, 0), "6/30/2024", "6/30/2024", 0},
        {"before camp", At(QDate(2024, 5, 2), 10, 0), "5/2/2024", "7/7/2024", 7},
        {"after camp", At(QDate(2024, 9, 15), 18, 0), "9/16/2024", "7/7/2024", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reports::WindowDefaults defaults = Reports::LoadWindowDefaults(c.now);
        EXPECT_EQ(defaults.ReportDateText, c.reportDate);
        EXPECT_EQ(defaults.EventDate, c.eventDate);
        EXPECT_EQ(defaults.EventDayOfCamp, c.eventDay);
        // The text shown and the date value kept beside it must name the same day. Only the dates
        // are compared, so a time of day in ReportDate does not matter.
        EXPECT_EQ(ParseDate(defaults.ReportDateText)->date(), defaults.ReportDate.date());
    }
}

TEST_F(WindowDefaultsTest, RightsDecideTheTimeOffSwitchAndTheAllMedicationsRows)
{
    // The four combinations show that each right moves only its own field: a mix-up of the two
    // would fail where they differ.
    for (const bool medical : {false, true}) {
        for (const bool staff : {false, true}) {
            SCOPED_TRACE(QStringLiteral("medical %1, staff %2").arg(medical).arg(staff).toStdString());
            Data::MedicalPriv = medical;
            Data::StaffPriv = staff;
            const Reports::WindowDefaults defaults = Reports::LoadWindowDefaults(Midday());
            EXPECT_EQ(defaults.AllMedsVisible, medical);
            EXPECT_EQ(defaults.TimeOffNotesEnabled, staff);
        }
    }
}

TEST_F(WindowDefaultsTest, SkillLevelIsTheParameterOrItsNotFoundText)
{
    // A missing parameter is not a failed query: its error text arrives as the value itself, while
    // the failed query test expects an empty string.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM db WHERE ParamName=?"), {QStringLiteral("MaxSkillLevel")}));
    EXPECT_EQ(Reports::LoadWindowDefaults(Midday()).MaxSkillLevel,
              QStringLiteral("ERROR: Database parameter 'MaxSkillLevel' not found"));
    // The load after this must show 4, so the earlier miss may not be remembered.
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("MaxSkillLevel"), QStringLiteral("4")));
    EXPECT_EQ(Reports::LoadWindowDefaults(Midday()).MaxSkillLevel, QStringLiteral("4"));
}

TEST_F(WindowDefaultsTest, AFailedQueryEmptiesOnlyItsOwnPart)
{
    // Each part gets some content first, so that a part emptied by a failure can be told from one
    // that was empty anyway.
    Dept(QStringLiteral("Arts"));
    EType(QStringLiteral("Swim"));
    Period(QStringLiteral("First"), 1);
    Camper(QStringLiteral("Ann"), QStringLiteral("Lee"), 0,
           {{QStringLiteral("EndDate"), SQLDate(QDate::currentDate().addDays(2))}});
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("MaxSkillLevel"), QStringLiteral("4")));
    Data::StaffPriv = true;
    Data::MedicalPriv = true;
    const Reports::WindowDefaults whole = Reports::LoadWindowDefaults(Midday());
    // Without a date here, the staff case would compare one empty text with another and prove
    // nothing.
    ASSERT_FALSE(whole.DepartureDate.isEmpty());

    struct Case {
        const char* table;
        std::function<void(Reports::WindowDefaults&)> emptied;  // what the failure leaves empty
    };
    const Case cases[] = {
        {"staff",
         [](Reports::WindowDefaults& d) {
             d.DepartureDate.clear();
             d.DepartureDateLoaded = false;
         }},
        {"dept", [](Reports::WindowDefaults& d) {
             // The whole popup holds Arts and then "(Any)" at index 1. When the department query
             // fails, only "(Any)" remains, so the selection moves to index 0.
             d.SkillsDepts.Rows.removeFirst();
             d.SkillsDepts.Selected = 0;
         }},
        {"period", [](Reports::WindowDefaults& d) { d.Periods.Rows.clear(); }},
        {"db", [](Reports::WindowDefaults& d) { d.MaxSkillLevel.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        // Each case starts from the undisturbed result and clears just the part that its table
        // feeds, so the checks below also cover what must stay the same.
        Reports::WindowDefaults expected = whole;
        c.emptied(expected);
        // Renaming the table makes the queries on it fail while its rows are kept for the cases
        // that follow.
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE %1 TO %1_away").arg(table));
        Reports::WindowDefaults defaults;
        {
            // The prompter stands in only for this one load and is gone at the closing brace. The
            // result is declared outside the block so that it outlives the prompter.
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QStringLiteral("Database error "));
            defaults = Reports::LoadWindowDefaults(Midday());
        }
        // The table gets its name back before anything is compared, so the next case finds only
        // its own table missing.
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE %1_away TO %1").arg(table));

        EXPECT_EQ(defaults.DepartureDate, expected.DepartureDate);
        EXPECT_EQ(defaults.DepartureDateLoaded, expected.DepartureDateLoaded);
        EXPECT_EQ(defaults.MaxSkillLevel, expected.MaxSkillLevel);
        EXPECT_EQ(Rows(defaults.SkillsDepts), Rows(expected.SkillsDepts));
        EXPECT_EQ(Rows(defaults.EventTypes), Rows(expected.EventTypes));
        EXPECT_EQ(Rows(defaults.Periods), Rows(expected.Periods));
        EXPECT_EQ(Rows(defaults.StaffWithNo), Rows(expected.StaffWithNo));
        EXPECT_EQ(CaptionsByControl(defaults), CaptionsByControl(expected));
        EXPECT_EQ(defaults.ReportDateText, expected.ReportDateText);
        EXPECT_EQ(defaults.EventDate, expected.EventDate);
        EXPECT_EQ(defaults.EventDayOfCamp, expected.EventDayOfCamp);
        // Both rights were switched on above, so a true here was set by the load, even though a
        // query failed.
        EXPECT_TRUE(defaults.TimeOffNotesEnabled);
        EXPECT_TRUE(defaults.AllMedsVisible);
    }
}

}  // namespace
