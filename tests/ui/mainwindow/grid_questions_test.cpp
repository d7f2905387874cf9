// The grid's questions and checks before it schedules: whether to schedule an
// ineligible staff member anyway is asked before anything is written (the
// scripted prompter fails any message inside an open transaction), "Skip"
// leaves no event and no ticket, quick mode keeps to the user's department as
// Find Event does, and the contextual menu runs the entry chosen whatever its
// caption.

#include "mainwindow/GridEditFixture.h"

#include <functional>

using namespace GridEditTest;

namespace {

class GridQuestions : public GridFixture {
protected:
    qint64 EventsIn(qint64 day, qint64 row)
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM event WHERE DayOfCamp=? AND PeriodID=?"),
                      {day, rows[size_t(row)]});
    }
    qint64 TicketsIn(qint64 staffId, qint64 day, qint64 row)
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM stkt INNER JOIN event ON stkt.EventID=event.EventID WHERE "
                                     "StaffID=? AND DayOfCamp=? AND PeriodID=?"),
                      {staffId, day, rows[size_t(row)]});
    }
};

constexpr int kSchedule = 1;
constexpr int kSkip = 3;

// Each way the grid schedules a staff member who is not eligible (the person
// arrives after the week shown), answered "Skip" and answered "Schedule".
TEST_F(GridQuestions, EachQuestionIsAskedBeforeTheWriteAndSkipLeavesNothing)
{
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"),
                             {{QStringLiteral("BunkID"), camp.Bunks[0]},
                              {QStringLiteral("StartDate"), SQLDate(DateOfDay(40))}});
    // Two events of Ann's bunk in the cell.
    const auto bunkEvents = [&](qint64 day, qint64 row) {
        for (int i = 0; i < 2; ++i) BunkTicket(Event(camp.ActLoc, camp.EType, day, rows[size_t(row)]), camp.Bunks[0]);
    };
    struct Path {
        const char* Name;
        std::function<void(qint64 day, qint64 row)> Prepare;
        std::function<void(qint64 day, qint64 row)> Act;
        qint64 Questions;  // one per event
        bool NewEvent;     // the event comes with the ticket
    };
    const Path paths[] = {
        {"quick mode on an empty cell", [](qint64, qint64) {},
         [&](qint64 day, qint64 row) {
             GridEditAccess::Quick(*window, true, camp.ActLoc);
             Click(day, row);
         },
         1, true},
        {"quick mode on the activity-location's event",
         [&](qint64 day, qint64 row) { Event(camp.ActLoc, camp.EType, day, rows[size_t(row)]); },
         [&](qint64 day, qint64 row) {
             GridEditAccess::Quick(*window, true, camp.ActLoc);
             Click(day, row);
         },
         1, false},
        {"quick mode with the bunk", bunkEvents,
         [&](qint64 day, qint64 row) {
             GridEditAccess::Quick(*window, true, -1);
             Click(day, row);
         },
         2, false},
        {"New on the person's tab", [](qint64, qint64) {},
         [&](qint64 day, qint64 row) {
             GridEditAccess::Quick(*window, false, 0);
             Pick({camp.ActLoc});
             ASSERT_TRUE(RightClick(day, row, QStringLiteral("New")));
         },
         1, true},
        {"Schedule with the bunk", bunkEvents,
         [&](qint64 day, qint64 row) {
             GridEditAccess::Quick(*window, false, 0);
             ASSERT_TRUE(RightClick(day, row, QStringLiteral("Schedule with Cabin")));
         },
         2, false},
    };
    qint64 day = 0;
    for (const Path& path : paths) {
        ++day;
        for (const int answer : {kSkip, kSchedule}) {
            const qint64 row = answer == kSkip ? 0 : 1;
            SCOPED_TRACE(std::string(path.Name) + (answer == kSkip ? ", Skip" : ", Schedule"));
            path.Prepare(day, row);
            const qint64 events = EventsIn(day, row);
            ShowGrid(ItemType::Staff, ann);
            {
                ScopedPrompter prompter;
                for (qint64 i = 0; i < path.Questions; ++i) prompter->ExpectPrefix(QString(), answer, kIconQuestion);
                path.Act(day, row);
                for (const MessageRequest& asked : prompter->Seen()) {
                    EXPECT_EQ(asked.Explanation, QStringLiteral("Do you want to schedule anyway?"));
                    EXPECT_TRUE(asked.Message.contains(QStringLiteral("Event occurs before staff arrives")))
                        << asked.Message.toStdString();
                }
            }
            if (answer == kSkip) {
                EXPECT_EQ(EventsIn(day, row), events) << "no empty event";
                EXPECT_EQ(TicketsIn(ann, day, row), 0);
            } else {
                EXPECT_EQ(EventsIn(day, row), events + (path.NewEvent ? 1 : 0));
                EXPECT_EQ(TicketsIn(ann, day, row), path.Questions);
            }
        }
    }
}

// Quick mode into an activity-location keeps to the user's department, as
// Find Event does: another department's activity-location is refused with the
// same message, and nothing is written.
TEST_F(GridQuestions, QuickModeKeepsToTheDepartmentAsFindEventDoes)
{
    const qint64 other = Dept(QStringLiteral("Arts"));
    const qint64 studio = ActLoc(Act(QStringLiteral("Paint"), other), QStringLiteral("Studio"));
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"), {{QStringLiteral("Dept1ID"), camp.Dept}});
    Event(studio, camp.EType, 2, camp.Periods[0]);
    EventsFixture::LogIn(3, true, camp.Dept);
    ShowGrid(ItemType::Staff, ann);
    const qint64 journal = JournalRows();
    for (const qint64 day : {1, 2}) {  // an empty cell, and the one event of the studio
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("That activity-location is not in your department"), 1, kIconStop);
        GridEditAccess::Quick(*window, true, studio);
        Click(day, 0);
    }
    EXPECT_EQ(EventsIn(1, 0), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stkt")), 0);
    EXPECT_EQ(JournalRows(), journal);

    // The department's own activity-location: the person is scheduled.
    ScopedPrompter prompter;
    GridEditAccess::Quick(*window, true, camp.ActLoc);
    Click(3, 0);
    EXPECT_EQ(TicketsIn(ann, 3, 0), 1);
}

// The menu runs the entry chosen: an event type described "Staff" or "Event"
// gives an entry with the caption of another command, and each entry still
// does its own work.
TEST_F(GridQuestions, TheMenuRunsTheEntryChosenWhateverItsCaption)
{
    ScopedPrompter prompter;
    const qint64 field = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Field")},
                                              {QStringLiteral("MultipleEvents"), 1}});
    ASSERT_TRUE(TestDB::SetColumns(ItemType::ActLoc, camp.ActLoc,
                                   {{QStringLiteral("LocID"), field}, {QStringLiteral("Findable"), 1}}));
    const qint64 staffType = EType(QStringLiteral("Duty"), {{QStringLiteral("Description"), QStringLiteral("Staff")}});
    const qint64 eventType = EType(QStringLiteral("Plain"), {{QStringLiteral("Description"), QStringLiteral("Event")}});
    const qint64 duty = Event(camp.ActLoc, staffType, 1, camp.Periods[0]);
    const qint64 plain = Event(camp.ActLoc, eventType, 2, camp.Periods[0]);
    cells = {{{1, 0}, duty}, {{2, 0}, plain}};
    std::vector<qint64> finder;
    Windows::SetOpener(WindowId::FindStaff, [&finder](QWidget*, qint64 id) {
        finder.push_back(id);
        return true;
    });
    const auto typed = [&](qint64 eTypeId, qint64 day) {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM event WHERE ETypeID=? AND DayOfCamp=?"), {eTypeId, day});
    };

    // "Find Staff" twice on an activity-location's tab: the type's entry first.
    ShowGrid(ItemType::ActActLoc, camp.ActLoc);
    Pick({camp.ActLoc});
    prompter->Expect(QStringLiteral("Created 1 Event"), 1, kIconNote);
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Find Staff")));
    EXPECT_EQ(typed(staffType, 1), 2) << "one more event of the type";
    EXPECT_TRUE(finder.empty());
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Find Staff"), 1));
    EXPECT_EQ(finder, std::vector<qint64>{duty});
    EXPECT_EQ(typed(staffType, 1), 2);

    // "Find Event" twice on a bunk's tab: the command first, then the type's entry.
    ShowGrid(ItemType::Bunk, camp.Bunks[0]);
    Pick({camp.ActLoc});
    ASSERT_TRUE(RightClick(2, 0, QStringLiteral("Find Event")));
    const qint64 found = Scalar(QStringLiteral("SELECT EventID FROM event WHERE DayOfCamp=2 AND ETypeID=0"));
    ASSERT_GT(found, 0) << "a new event at the picked activity-location";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM btkt WHERE EventID=? AND BunkID=?"), {found, camp.Bunks[0]}), 1);
    EXPECT_EQ(typed(eventType, 2), 1);
    Pick({camp.ActLoc});
    prompter->Expect(QStringLiteral("Created 1 Event"), 1, kIconNote);
    ASSERT_TRUE(RightClick(2, 0, QStringLiteral("Find Event"), 1));
    EXPECT_EQ(typed(eventType, 2), 2);
}

}  // namespace
