// The custom rule editor offscreen on the database: the commands by the
// administrators' right, the type menu for a stored type, the save prompt when
// another rule is picked, Run Rule running the stored statement into an issue
// list, and the editor opened through the window registry.

#include "orvo/Orvo.h"
#include "reports/launchers/Routines.h"
#include "scheduling/RuleStore.h"
#include "support/ScriptedOutput.h"
#include "support/ScriptedPrompter.h"
#include "supportdata/editor_windows_fixture.h"
#include "ui/app/Windows.h"
#include "ui/scheduling/SchedulingWindows.h"
#include "ui/scheduling/frmRule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using namespace SupportDataTest;

// Edits rules through the window and compares three things: the fields, the window's State (key
// and modified flag) and the row in the rule table. A test makes its rules first, then shows the
// window and picks a rule, which loads it; picking another while State.Modified is set leads to
// the save question. Rights, the registered routines and the window openers are shared beyond a
// single window, so SetUp and TearDown put them in a known state around each test.
class RuleWindowTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        WorkAsAnn();
        Data::AdminPriv = true;
        // This word becomes the caption of the second entry in the type menu, which the first test
        // checks.
        Data::BunkWord = QStringLiteral("Cabin");
    }
    void TearDown() override
    {
        // Windows close while the database and the registries are still in place.
        CloseAll<frmRule>();
        Reports::ResetRoutines();
        Windows::ClearOpeners();
        DatabaseTest::TearDown();
    }

    static qint64 MakeRule(const QString& name, qint64 recordType, const QString& statement)
    {
        return Make(ItemType::Rule, {{QStringLiteral("Name"), name},
                                     {QStringLiteral("RuleRecordType"), Data::Id(recordType)},
                                     {QStringLiteral("SQL_Statement"), statement}});
    }
    // Reads the table, not the window, so an edit that was typed but not saved does not show here.
    static QString StoredStatement(qint64 key)
    {
        return Stored(QStringLiteral("SELECT SQL_Statement FROM rule WHERE RuleID=?"), key);
    }
};

TEST_F(RuleWindowTest, OnlyAdministratorsGetTheCommandsAndTheFieldsWaitForARule)
{
    // Made before "Early", so that a list in order of creation would fail the check for order by
    // name.
    const qint64 late = MakeRule(QStringLiteral("Late"), 10013, QStringLiteral("SELECT 1"));
    const qint64 early = MakeRule(QStringLiteral("Early"), 0, QStringLiteral("SELECT 2"));
    for (const bool admin : {true, false}) {
        SCOPED_TRACE(admin ? "administrator" : "not an administrator");
        // Set before the window is shown, as the state of the commands is checked straight after
        // opening; each pass closes its window at the end to get a fresh one.
        Data::AdminPriv = admin;
        frmRule* window = Show<frmRule>();
        for (const char* name : {"cmdOK", "cmdApply", "cmdAdd", "cmdDelete"})
            EXPECT_EQ(window->Control<QPushButton>(QString::fromLatin1(name))->isEnabled(), admin) << name;
        EXPECT_TRUE(window->Control<QPushButton>(QStringLiteral("cmdCancel"))->isEnabled());
        for (QWidget* field : std::initializer_list<QWidget*>{window->txtName, window->cbxRecType, window->txtDesc,
                                                              window->txtSQL, window->cmdRunRule})
            EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
        EXPECT_TRUE(window->chEnabled->isEnabled());
        ASSERT_EQ(window->List()->topLevelItemCount(), 2);
        EXPECT_EQ(window->List()->topLevelItem(0)->text(1), QStringLiteral("Early"));  // by name
        EXPECT_EQ(window->cbxRecType->count(), 7);
        EXPECT_EQ(window->cbxRecType->itemText(1), QStringLiteral("Cabin"));

        ScopedPrompter prompter;
        Pick(window, late);
        EXPECT_EQ(window->cbxRecType->currentText(), QStringLiteral("Camper"));
        EXPECT_EQ(window->txtSQL->toPlainText(), QStringLiteral("SELECT 1"));
        for (QWidget* field : std::initializer_list<QWidget*>{window->txtName, window->cbxRecType, window->txtDesc,
                                                              window->txtSQL, window->cmdRunRule})
            EXPECT_TRUE(field->isEnabled()) << field->objectName().toStdString();
        // Filling the fields on a pick changes their contents too, but must not count as an edit
        // by the user.
        EXPECT_FALSE(window->State.Modified);
        // Without the right a change is dropped unasked when another rule is picked.
        window->txtSQL->setPlainText(QStringLiteral("SELECT 3"));
        EXPECT_TRUE(window->State.Modified);
        // Only the administrator is asked, and answer 3 drops the edit. The stored statement is
        // therefore unchanged in both passes, though for different reasons.
        if (admin) prompter->Expect(kSaveQuestion, 3);
        Pick(window, early);
        EXPECT_EQ(window->txtSQL->toPlainText(), QStringLiteral("SELECT 2"));
        EXPECT_EQ(StoredStatement(late), QStringLiteral("SELECT 1"));
        CloseAll<frmRule>();
    }
}

TEST_F(RuleWindowTest, PickingAnotherRuleOffersToSaveTheEditsIntoTheRuleLeft)
{
    const qint64 late = MakeRule(QStringLiteral("Late"), 10013, QStringLiteral("SELECT 1"));
    const qint64 future = MakeRule(QStringLiteral("Future"), 10099, QStringLiteral("SELECT 2"));
    frmRule* window = Show<frmRule>();
    ScopedPrompter prompter;
    Pick(window, future);
    EXPECT_EQ(window->cbxRecType->currentIndex(), -1) << "a type the menu has not selects none";

    // "Cancel" is the question's cancel answer (Escape): the edit is dropped.
    window->txtSQL->setPlainText(QStringLiteral("SELECT 20"));
    prompter->Expect(kSaveQuestion, 3, kIconQuestion);
    Pick(window, late);
    ASSERT_EQ(prompter->Seen().size(), 1u);
    EXPECT_EQ(prompter->Seen()[0].ActionCaption, QStringLiteral("Save"));
    // There is no second choice, so the answers are 1 for Save and 3 for Cancel.
    EXPECT_EQ(prompter->Seen()[0].AlternateCaption, QString());
    EXPECT_EQ(prompter->Seen()[0].CancelCaption, QStringLiteral("Cancel"));
    EXPECT_EQ(StoredStatement(future), QStringLiteral("SELECT 2"));
    EXPECT_EQ(window->State.Key, late);

    // "Save" writes the edits into the rule being left, then loads the one picked.
    window->txtSQL->setPlainText(QStringLiteral("SELECT 10"));
    // The last of the seven entries; the log line below names it "Event".
    window->cbxRecType->setCurrentIndex(6);
    prompter->Expect(kSaveQuestion, 1);
    Pick(window, future);
    EXPECT_EQ(StoredStatement(late), QStringLiteral("SELECT 10"));
    // The log entry lists the type and the statement, the two fields changed, and leaves out the
    // untouched description.
    EXPECT_EQ(Stored(QStringLiteral("SELECT LogInfo FROM log WHERE ItemType=10044 AND RecordID=?"), late),
              QStringLiteral("Updated Late; Rule type: Event; SQL: SELECT 10"));
    // The save has to use the old key before the pick replaces it, otherwise the edits would land
    // in the wrong rule.
    EXPECT_EQ(window->State.Key, future);
    EXPECT_EQ(window->txtSQL->toPlainText(), QStringLiteral("SELECT 2"));

    // A save with no type chosen keeps the stored one.
    window->txtDesc->setText(QStringLiteral("From a later version"));
    // The menu still has index -1 for this rule. Writing that back would lose the type 10099, so
    // the save must leave the column alone.
    window->cmdApply_Action();
    EXPECT_EQ(Stored(QStringLiteral("SELECT RuleRecordType FROM rule WHERE RuleID=?"), future), QStringLiteral("10099"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT Description FROM rule WHERE RuleID=?"), future),
              QStringLiteral("From a later version"));
}

// The routine reads the rule by the key in its params, as the report does:
// what runs is the stored statement, while the typed one stays unsaved.
TEST_F(RuleWindowTest, RunRuleRunsTheStoredRuleIntoANewIssueList)
{
    // The words 'stored' here and 'typed' further down show which of the two statements ran.
    const qint64 late = MakeRule(QStringLiteral("Late"), 10013, QStringLiteral("SELECT 1 AS ID, 'stored' AS Info"));
    Data::DayBegin = 2;
    Data::DayEnd = 6;
    QVariantList seen;
    // This routine takes the place of the report under the same name. It holds a reference to the
    // local variable seen, so it may run only while this test does; TearDown drops it.
    Reports::RegisterRoutine(
        RuleStore::kRoutineName, [&seen](orvo::Graphics&, orvo::ReportParams& params, orvo::IssueSink* issues) {
            const qint64 key = params.Value(RuleStore::kRuleIdKey).toLongLong();
            seen = {params.Value(orvo::kDayBeginKey), params.Value(orvo::kDayEndKey), key};
            // Puts the statement found under the given key into the issue text, where the test can
            // read it back.
            orvo::AddIssue(issues, ItemType::Camper, key,
                           Stored(QStringLiteral("SELECT SQL_Statement FROM rule WHERE RuleID=?"), key));
            return true;
        });
    ScopedOutput output;
    frmRule* window = Show<frmRule>();
    ScopedPrompter prompter;
    window->cmdRunRule_Action();  // no rule selected: nothing
    EXPECT_TRUE(output->IssueLists.empty());

    Pick(window, late);
    window->txtSQL->setPlainText(QStringLiteral("SELECT 2 AS ID, 'typed' AS Info"));
    window->cmdRunRule->click();
    // The day range comes from Data and the key from the picked rule: 2, 6 and late.
    EXPECT_EQ(seen, (QVariantList{2, 6, late}));
    ASSERT_EQ(output->IssueLists.size(), 1u);
    const ScriptedOutput::Issues& list = *output->IssueLists.front();
    EXPECT_EQ(list.Title, QStringLiteral("Custom Rules"));
    EXPECT_TRUE(list.Rerunnable);
    ASSERT_EQ(list.Rows.size(), 1u);
    EXPECT_EQ(list.Rows[0].Text, QStringLiteral("SELECT 1 AS ID, 'stored' AS Info"));
    // Running a rule neither saves the edit nor clears the modified flag.
    EXPECT_TRUE(window->State.Modified);
    EXPECT_EQ(window->txtSQL->toPlainText(), QStringLiteral("SELECT 2 AS ID, 'typed' AS Info"));
    EXPECT_EQ(StoredStatement(late), QStringLiteral("SELECT 1 AS ID, 'stored' AS Info"));
}

TEST_F(RuleWindowTest, TheRegistryOpensOneEditor)
{
    Scheduling::RegisterWindowOpeners();
    QWidget from;
    EXPECT_TRUE(Windows::Open(WindowId::Rule, 0, &from));
    frmRule* first = frmRule::OpenInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Custom Rules"));
    // The second request, this time without a calling window, must bring back the open editor
    // instead of making another.
    EXPECT_TRUE(Windows::Open(WindowId::Rule));
    EXPECT_EQ(frmRule::OpenInstance(), first);
}

}  // namespace
