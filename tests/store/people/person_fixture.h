/*
 * Sets up one person with a bunk, a unit and skill records, which the person tests then load into
 * the editor. The set-up runs in order of dependence: activities, unit and bunk come first,
 * because the person and the skill records store their ids. A test changes the records through the
 * editor and reads the result back from the database with the small query helpers here. The ids
 * are kept as members, and a derived class must call this SetUp before it uses them.
 */
#pragma once
// Shared by the person-editor tests: a user with the update right, three
// activities, a camper with three skill rows (Swimming twice), and reading
// rows and journal entries back.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "people/PersonEditorModel.h"
#include "recordeditor/record_fixture.h"
#include "support/DatabaseFixture.h"

#include <gtest/gtest.h>

namespace PersonTest {

using RecordTest::Count;
using RecordTest::Make;
using RecordTest::Select;

// Gives the journal texts for one item type in the order they were written, by ascending LogID;
// with no entries the list is empty.
inline QStringList JournalTexts(qint64 itemType)
{
    QStringList texts;
    Data::RowSet rows =
        Select(QStringLiteral("SELECT LogInfo FROM log WHERE ItemType=? ORDER BY LogID"), {Data::Id(itemType)});
    for (; !rows.AfterLastRow(); rows.MoveNext()) texts << rows.Column(0).StringValue();
    return texts;
}

class PersonTestBase : public RecordTest::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        Data::StaffPriv = true;
        Data::MealPrepPriv = true;
        swim_ = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Swimming")},
                                     {QStringLiteral("Abbrev"), QStringLiteral("SW")}});
        archery_ = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Archery")},
                                        {QStringLiteral("Abbrev"), QStringLiteral("AR")}});
        arts_ = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Arts & Crafts")},
                                     {QStringLiteral("Abbrev"), QStringLiteral("AC")}});
        unit_ = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Seniors")}});
        bunk_ = Make(ItemType::Bunk, {{QStringLiteral("Name"), QStringLiteral("Maple")},
                                      {QStringLiteral("UnitID"), Data::Id(unit_)}});
        person_ = Make(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Anna")},
                                         {QStringLiteral("Lastname"), QStringLiteral("Smith")},
                                         {QStringLiteral("StaffType"), Data::Id(14)},
                                         {QStringLiteral("BunkID"), Data::Id(bunk_)},
                                         {QStringLiteral("UnitID"), Data::Id(unit_)},
                                         {QStringLiteral("BirthDate"), QDate(2012, 5, 3).startOfDay()}});
        // The two Swimming records are deliberate: loading this person brings up the caution about
        // multiple records. The second one's id is not kept. An interest of -5 tests that only the
        // sign counts, as the editor loads it as -1.
        swimSkill_ = Skill(swim_, 2, 0);
        Skill(swim_, 3, 1);
        archerySkill_ = Skill(archery_, 1, -5);
    }

    // Adds a skill record to person_, who must be stored already, and returns its id.
    qint64 Skill(qint64 act, qint64 level, qint64 interest)
    {
        return Make(ItemType::Skill, {{QStringLiteral("StaffID"), Data::Id(person_)},
                                      {QStringLiteral("ActID"), Data::Id(act)},
                                      {QStringLiteral("Level"), Data::Id(level)},
                                      {QStringLiteral("Interest"), Data::Id(interest)}});
    }

    // Reads the stored Seq, not the one a model holds, so a test can see whether a save reached
    // the database.
    qint64 StoredSeq() const
    {
        return Count(QStringLiteral("SELECT Seq FROM staff WHERE StaffID=?"), {Data::Id(person_)});
    }
    // The name goes into the statement itself because a placeholder cannot stand for a column. The
    // result is a number, so this suits numeric columns.
    qint64 Column(const QString& column) const
    {
        return Count(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM staff WHERE StaffID=?"),
                     {Data::Id(person_)});
    }

    qint64 swim_ = 0, archery_ = 0, arts_ = 0, unit_ = 0, bunk_ = 0, person_ = 0;
    qint64 swimSkill_ = 0, archerySkill_ = 0;
};

}  // namespace PersonTest
