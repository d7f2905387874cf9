#pragma once
// A small camp for the person picker: people of every type, active and
// inactive, with departments in different slots, units with and without bunks,
// a nickname in use and one not in use, skills, a medication, time off and
// Slack ids. The picker is made fresh for every test and gone after it.

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "setup/TypeAheadText.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/dialogs/SelectPeople.h"
#include "ui/dialogs/frmStaffSelect.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <optional>

namespace PickerFixture {

// Key of every fixture person, and the rows the picker shows for them.
constexpr qint64 kAdams = 5;    // bunk counselor, dept 1 in slot 1, unit Pines, bunk B1, Slack
constexpr qint64 kBaker = 17;   // unit leader "Al", dept 1 in slot 3 only, unit Oaks without bunk, Slack, meds
constexpr qint64 kAdler = 8;    // department head, dept 2 in slot 2, no unit, arrives later
constexpr qint64 kCole = 30;    // camper, unit Pines, bunk B2
constexpr qint64 kDunn = 31;    // inactive trainee (12), started three years ago, Slack
constexpr qint64 kEvans = 32;   // inactive other (6), started half a year ago, dept 1
constexpr qint64 kFrost = 40;   // inactive camper, started ten years ago, Slack
constexpr qint64 kGray = 41;    // CAL (2), has a nickname but does not use it
constexpr qint64 kHill = 42;    // second CAL (7), unit Pines without bunk
constexpr qint64 kIves = 43;    // CA (13), arrives today

constexpr qint64 kDeptWater = 1, kDeptArts = 2;
constexpr qint64 kActSail = 1, kActPottery = 2;
constexpr qint64 kUnitPines = 1, kUnitOaks = 2;
constexpr qint64 kBunkB1 = 1, kBunkB2 = 2;
constexpr qint64 kPlanA = 1;

inline QDate Today() { return QDate::currentDate(); }

// A row of the item type with every column at its default but its key and
// the values, in one INSERT.
inline void Make(qint64 itemType, qint64 key, Data::ColumnValues values)
{
    if (key > 0) values.insert(values.begin(), {Data::GetKeyField(itemType), key});
    ASSERT_GT(TestDB::InsertRecord(itemType, values), 0) << Data::GetTableName(itemType).toStdString();
}

struct Person {
    qint64 ID;
    const char* First;
    const char* Last;
    const char* Nick;
    bool UseNick;
    qint64 Type;
    bool Active;
    qint64 Dept1, Dept2, Dept3;
    qint64 Unit, Bunk;
    QDate Start, End;
    const char* Slack;
    qint64 DayOff, NitOff, Plan;
};

inline QString L(const char* text) { return QString::fromLatin1(text); }

inline void InsertCamp()
{
    const QDate t = Today();
    Make(ItemType::Dept, kDeptWater, {{L("Name"), L("Water")}, {L("Description"), L("Waterfront")}});
    Make(ItemType::Dept, kDeptArts, {{L("Name"), L("Arts")}, {L("Description"), L("Arts and Crafts")}});
    Make(ItemType::Act, kActSail, {{L("Name"), L("Sailing")}, {L("Abbrev"), L("SAIL")}});
    Make(ItemType::Act, kActPottery, {{L("Name"), L("Pottery")}, {L("Abbrev"), L("POT")}});
    Make(ItemType::Unit, kUnitPines, {{L("Name"), L("Pines")}, {L("DisplayOrder"), 2}});
    Make(ItemType::Unit, kUnitOaks, {{L("Name"), L("Oaks")}, {L("DisplayOrder"), 1}});
    Make(ItemType::Bunk, kBunkB1, {{L("Name"), L("B1")}, {L("DisplayOrder"), 1}, {L("UnitID"), kUnitPines}});
    Make(ItemType::Bunk, kBunkB2, {{L("Name"), L("B2")}, {L("DisplayOrder"), 2}, {L("UnitID"), kUnitPines}});
    // One session over every day, so that the bunk popup lists both bunks.
    Make(ItemType::Session, 1, {{L("Name"), L("All summer")}, {L("DayBegin"), 0}, {L("DayEnd"), 999}});
    Make(ItemType::BunkSession, 0, {{L("BunkID"), kBunkB1}, {L("SessionID"), 1}});
    Make(ItemType::BunkSession, 0, {{L("BunkID"), kBunkB2}, {L("SessionID"), 1}});
    Make(ItemType::TimeOffPlan, kPlanA, {{L("Name"), L("Plan A")}});

    const Person people[] = {
        {kAdams, "Ann", "Adams", "", false, 1, true, kDeptWater, 0, 0, kUnitPines, kBunkB1, t.addDays(-10),
         t.addDays(10), "U05", 2, 4, kPlanA},
        {kBaker, "Alan", "Baker", "Al", true, 3, true, 0, 0, kDeptWater, kUnitOaks, 0, t.addDays(-9), t.addDays(10),
         "U17", 3, 4, 0},
        {kAdler, "Bo", "Adler", "", false, 4, true, 0, kDeptArts, 0, 0, 0, t.addDays(5), t.addDays(30), "", 2, 5,
         kPlanA},
        {kCole, "Cara", "Cole", "", false, 14, true, 0, 0, 0, kUnitPines, kBunkB2, t.addDays(-3), t.addDays(3), "", 0,
         0, 0},
        {kDunn, "Dee", "Dunn", "", false, 12, false, 0, 0, 0, kUnitOaks, kBunkB1, t.addYears(-3),
         t.addYears(-3).addDays(40), "U31", 0, 0, 0},
        {kEvans, "Eve", "Evans", "", false, 6, false, kDeptWater, 0, 0, 0, 0, t.addMonths(-6), t.addMonths(-5), "", 0,
         0, 0},
        {kFrost, "Finn", "Frost", "", false, 14, false, 0, 0, 0, 0, 0, t.addYears(-10), t.addYears(-10).addDays(30),
         "U40", 0, 0, 0},
        {kGray, "Gus", "Gray", "Gussy", false, 2, true, 0, 0, 0, 0, 0, t.addDays(-1), t.addDays(1), "", 0, 0, 0},
        {kHill, "Hal", "Hill", "", false, 7, true, 0, 0, 0, kUnitPines, 0, t.addDays(-1), t.addDays(1), "", 0, 0, 0},
        {kIves, "Ida", "Ives", "", false, 13, true, 0, 0, 0, 0, 0, t, t.addDays(1), "", 0, 0, 0},
    };
    for (const Person& p : people) {
        Make(ItemType::Staff, p.ID,
             {{L("Firstname"), L(p.First)}, {L("Lastname"), L(p.Last)}, {L("Nickname"), L(p.Nick)},
              {L("UseNickname"), p.UseNick ? 1 : 0}, {L("StaffType"), p.Type}, {L("Active"), p.Active ? 1 : 0},
              {L("Dept1ID"), p.Dept1}, {L("Dept2ID"), p.Dept2}, {L("Dept3ID"), p.Dept3}, {L("UnitID"), p.Unit},
              {L("BunkID"), p.Bunk}, {L("StartDate"), p.Start}, {L("EndDate"), p.End}, {L("SlackID"), L(p.Slack)},
              {L("DayOff"), p.DayOff}, {L("NitOff"), p.NitOff}, {L("TimeOffPlanID"), p.Plan}});
    }

    const std::tuple<qint64, qint64, qint64> skills[] = {
        {kAdams, kActSail, 3}, {kBaker, kActSail, 4}, {kAdler, kActSail, 2}, {kCole, kActPottery, 5}};
    for (const auto& [staff, act, level] : skills)
        Make(ItemType::Skill, 0, {{L("StaffID"), staff}, {L("ActID"), act}, {L("Level"), level}});
    Make(ItemType::Medication, 0, {{L("StaffID"), kBaker}});
}

}  // namespace PickerFixture

// Every picker test runs on the fixture camp with a fresh picker.
class PickerTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure()) return;
        PickerFixture::InsertCamp();
        Data::BunkWord = QStringLiteral("Cabin");
        Data::UnitWord = QStringLiteral("Village");
        Data::CALWord = QStringLiteral("Leader A");
        Data::CAL2Word = QStringLiteral("Leader B");
        Data::CITWord = QStringLiteral("Trainee");
        Data::CAWord = QStringLiteral("Aide");
        TypeAhead::SetBeeper([this] { ++beeps; });
    }

    void TearDown() override
    {
        frmStaffSelect::SetPickScript(nullptr);
        TypeAhead::SetBeeper(nullptr);
        delete frmStaffSelect::OpenInstance();
        // A picker closed by its close box waits for its deferred deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DatabaseTest::TearDown();
    }

    frmStaffSelect& Picker() { return *frmStaffSelect::Instance(); }

    // The picker with its list read for the opening filters (staff types, "Active",
    // "Last, First"), not shown.
    frmStaffSelect& ListedPicker()
    {
        frmStaffSelect& p = Picker();
        p.Freeze = false;
        p.UpdateList();
        return p;
    }

public:
    // The people a pick through People::PickPeople returned, nullopt for a
    // cancelled pick.
    static std::optional<QList<qint64>> Pick(bool multiple, int kind = People::kPickStaff,
                                             bool slackIdRequired = false)
    {
        const std::optional<People::PeoplePick> pick = People::PickPeople({multiple, kind, slackIdRequired});
        if (!pick) return std::nullopt;
        if (!multiple) { EXPECT_EQ(pick->StaffIDs.size(), 1) << "a single choice is one person"; }
        return pick->StaffIDs;
    }

    static QStringList Listed(const frmStaffSelect& p)
    {
        QStringList rows;
        for (int row = 0; row < p.RowCount(); ++row) rows << p.RowText(row);
        return rows;
    }
    static QStringList Selected(const frmStaffSelect& p)
    {
        QStringList rows;
        for (int row = 0; row < p.RowCount(); ++row) {
            if (p.RowSelected(row)) rows << p.RowText(row);
        }
        return rows;
    }
    static void SelectTexts(frmStaffSelect& p, const QStringList& texts)
    {
        p.lstStaff->clearSelection();
        for (int row = 0; row < p.RowCount(); ++row) {
            if (texts.contains(p.RowText(row))) p.SetRowSelected(row, true);
        }
    }
    static void ChoosePopup(QComboBox* popup, qint64 key) { popup->setCurrentIndex(popup->findData(key)); }
    static void Tick(std::initializer_list<QCheckBox*> boxes, bool on)
    {
        for (QCheckBox* box : boxes) box->setChecked(on);
    }
    // One keystroke into a field, as the keyboard delivers it.
    static void Key(QWidget* target, int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }
    static void Type(QLineEdit* field, const QString& text)
    {
        for (const QChar c : text) Key(field, c.toUpper().unicode(), QString(c));
    }

    // Statements sent to the server while work runs.
    static quint64 RoundTripsOf(const std::function<void()>& work)
    {
        const quint64 before = Data::DB->RoundTrips();
        work();
        return Data::DB->RoundTrips() - before;
    }

protected:
    int beeps = 0;
};
