// The event editor's camper pane: the list and its counts, the pending-edit
// question, the Update button writing only what the user changed, adding with
// the eligibility questions, removing and restoring, the reports, scanning
// barcodes, importing a file of camper ids, and reloads prompted by other
// windows that keep this editor's edits. Reading scanned codes and import
// lines is tested in tests/store/events/editor_campers_test.cpp.

#include "data/ItemTypes.h"
#include "events/EditorCampers.h"
#include "events/editor_fixture.h"
#include "model/EventTickets.h"
#include "model/People.h"
#include "ui/controls/Canvas.h"
#include "ui/dialogs/frmStaffSelect.h"
#include "ui/events/frmEvent.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace EditorFixture;
using Events::CtktRecord;

// ---------------------------------------------------------------- the pane in its window

// The fixture's event in an open editor, with three more campers: Hal (eligible,
// barcode 7001, id 501), Ivy (arrives after the event: barcode 7002, id 502)
// and Jo (arrives after the event too). Dan carries barcode 7000 and id 500.
// (The fixture's own campers are born "today", too young for the event.)
class EditorCampers : public EditorTest {
protected:
    // No editor is opened here, so a test can still change stored rows before it calls Open and
    // have them loaded.
    void SetUp() override
    {
        EditorTest::SetUp();
        // Alerts are counted in the fixture. The lambda holds this fixture's address, so TearDown
        // has to clear the hook before the fixture goes away.
        Events::SetScanAlert([this] { ++alerts; });
        ASSERT_TRUE(TestDB::SetColumns(ItemType::Staff, ev.Campers[0],
                                       {{QStringLiteral("Barcode"), 7000}, {QStringLiteral("ExternalID"), 500}}));
        // Hal has no arrival date of his own, so no eligibility question is expected for him. Ivy
        // and Jo differ from him by a StartDate on day 10.
        hal = Camper(QStringLiteral("Hal"), QStringLiteral("Hart"), ev.Bunks[0],
                     {{QStringLiteral("Barcode"), 7001}, {QStringLiteral("ExternalID"), 501}, Born()});
        ivy = Camper(QStringLiteral("Ivy"), QStringLiteral("Ide"), ev.Bunks[1],
                     {{QStringLiteral("Barcode"), 7002},
                      {QStringLiteral("ExternalID"), 502},
                      {QStringLiteral("StartDate"), SQLDate(DateOfDay(10))},
                      Born()});
        // Jo gets neither a barcode nor an ExternalID, so these tests reach her through the staff
        // picker only, never by a scan or an import line.
        jo = Camper(QStringLiteral("Jo"), QStringLiteral("Jay"), ev.Bunks[0],
                    {{QStringLiteral("StartDate"), SQLDate(DateOfDay(10))}, Born()});
    }
    // The window goes first, while the hooks and the fixture's data are still there. The hooks
    // outlive a test, and several capture locals of a test body by reference, so one left set
    // would be called in the next test with dangling references.
    void TearDown() override
    {
        delete window.data();
        Events::SetScanAlert(nullptr);
        Events::SetImportFileChooser(nullptr);
        Events::SetCamperRequestsOpener(nullptr);
        People::SetMissingPersonsOpener(nullptr);
        frmStaffSelect::SetPickScript(nullptr);
        EditorTest::TearDown();
    }

    // A birth date that makes a camper old enough for any event of the camp.
    static std::pair<QString, QVariant> Born() { return {QStringLiteral("BirthDate"), QStringLiteral("2012-05-01")}; }

    // Has to run before Listed, Select, Row, SelectedCtkt or Scan, which use the window without a
    // null check. Pending events are processed first, so work the window queued while opening is
    // done when the test looks at it.
    frmEvent& Open()
    {
        window = frmEvent::OpenEditor(ev.EventID);
        QCoreApplication::processEvents();
        return *window;
    }

    // Row texts in list order. They carry the state the tests check: a choice of 2 or 3 in
    // brackets, [H] for a hidden camper and (Delete) for a removed one.
    QStringList Listed() const
    {
        QStringList texts;
        for (int r = 0; r < window->lstCampers()->count(); ++r) texts << window->lstCampers()->item(r)->text();
        return texts;
    }
    // Takes list rows, not record indexes, and replaces the earlier selection. Selecting row by
    // row would send several selection changes, and each could raise the pending-edit question.
    void Select(const QList<int>& rows)
    {
        // One selection change, as a click gives.
        QListWidget* list = window->lstCampers();
        QItemSelection selection;
        for (int r : rows) {
            const QModelIndex at = list->model()->index(r, 0);
            selection.select(at, at);
        }
        list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    // Looks the camper up by staff id, so it works whether or not the list shows them. Find gives
    // a negative index for a camper who is not there, so use this only for campers known to have a
    // record.
    const CtktRecord& Row(qint64 staffId) const
    {
        return window->Editor().Ctkt[window->Editor().Ctkt.Find(staffId)];
    }
    // Gives a record index, comparable with Ctkt.Find, or -1 when no row or more than one is
    // selected. The list row is translated through CtktOfListRow because hidden campers have
    // records but may have no row.
    qint64 SelectedCtkt() const
    {
        const QList<QListWidgetItem*> items = window->lstCampers()->selectedItems();
        if (items.size() != 1) return -1;
        return window->Editor().CtktOfListRow(window->lstCampers()->row(items.first()));
    }
    // sendEvent delivers the key press at once, so the scan has been handled, along with any
    // question it asked, when this returns.
    void Scan(const QString& text)
    {
        window->txtScanCamper()->setText(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(window->txtScanCamper(), &press);
    }
    // The picker confirms a pick of these people. The fixture's campers are of
    // a type the picker does not list, so their rows are put in its list first.
    static void PickPeople(const QList<qint64>& ids)
    {
        // The script runs later, when cmdAddCampers opens the picker. By then the caller's
        // temporary list is gone, so the ids are captured by value.
        frmStaffSelect::SetPickScript([ids](frmStaffSelect& p) {
            p.lstStaff->clear();
            for (qint64 id : ids)
                p.lstStaff->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::number(id), "0", QString::number(id)}));
            // Every row is selected before OK is clicked, so the people put in above are exactly
            // the ones picked, in the given order.
            for (int row = 0; row < p.RowCount(); ++row) p.SetRowSelected(row, true);
            p.cmdOK->click();
        });
    }

    // Becomes null if the editor is destroyed during a test, so the delete in TearDown is valid
    // whether or not a window is still there.
    QPointer<frmEvent> window;
    qint64 hal = 0, ivy = 0, jo = 0;
    // Raised by the hook set in SetUp. A test that checks separate scans sets it back to 0 between
    // them.
    int alerts = 0;
};

TEST_F(EditorCampers, ListLeavesHiddenCampersOutUnlessAskedAndCountsThemApart)
{
    Open();
    EXPECT_EQ(Listed(), (QStringList{"Dan Dale (Cabin 1)", "Eve East (Cabin 2) [2]", "Fay Frost (Cabin 1) [3]"}));
    // The fixture's fourth camper, Gus, is hidden, so he has no row but is still named in the
    // count.
    EXPECT_EQ(window->lblCampers()->text(), QStringLiteral("3 Campers, plus 1 hidden"));
    EXPECT_FALSE(window->chModCampers()->isChecked());

    // Showing hidden campers keeps the selected camper selected.
    Select({2});
    // Ticking the box redraws the list. Gus is added at the end, so Fay stays in row 2 and her
    // choice of 3 stays in the pane.
    window->chShowHiddenCampers()->setChecked(true);
    EXPECT_EQ(Listed().last(), QStringLiteral("Gus Gray (Cabin 2) [H]"));
    EXPECT_EQ(SelectedCtkt(), window->Editor().Ctkt.Find(ev.Campers[2]));
    EXPECT_TRUE(window->radChoice(3)->isChecked());

    // Removing one leaves it listed, marked, and out of the counts.
    window->cmdRemoveCampers()->click();
    EXPECT_EQ(Listed()[2], QStringLiteral("Fay Frost (Cabin 1) [3] (Delete)"));
    // Fay's record is kept and only marked, so the count drops from 3 to 2 while her row remains.
    EXPECT_EQ(window->lblCampers()->text(), QStringLiteral("2 Campers, plus 1 hidden"));
}

TEST_F(EditorCampers, MovingOffAChangedCamperAsksAndSaveKeepsThatCamperShown)
{
    Open();
    Select({0});
    window->chNoShow()->setChecked(true);  // the user's change to Dan
    ScopedPrompter prompter;
    // The question comes up inside the selection change, so the answer must be lined up before
    // Select. Answer 1 is the action button, which saves.
    prompter->Expect(QStringLiteral("Do you want to save changes to Dan Dale (Cabin 1)?"), 1, kIconQuestion);
    Select({1});

    EXPECT_TRUE(Row(ev.Campers[0]).NoShow);
    EXPECT_TRUE(Row(ev.Campers[0]).Modified);
    // Eve was clicked, but after saving, the selection goes back to Dan. The next step relies on
    // this: the second edit is again made to Dan.
    EXPECT_EQ(SelectedCtkt(), window->Editor().Ctkt.Find(ev.Campers[0]));
    EXPECT_TRUE(window->chModCampers()->isChecked());

    // Cancel, which Escape answers, drops the change and shows the camper clicked.
    window->chHiddenCamper()->setChecked(true);
    // Answers are numbered by button: 1 is the action and 3 is Cancel. The alternate button
    // between them has no caption in this question.
    const int escape = 3;
    prompter->Expect(QStringLiteral("Do you want to save changes to Dan Dale (Cabin 1)?"), escape);
    Select({2});
    EXPECT_EQ(prompter->Seen().back().CancelCaption, QStringLiteral("Cancel"));
    EXPECT_TRUE(prompter->Seen().back().AlternateCaption.isEmpty());
    EXPECT_FALSE(Row(ev.Campers[0]).Hidden);
    EXPECT_EQ(SelectedCtkt(), window->Editor().Ctkt.Find(ev.Campers[2]));
    // The pane now shows Fay, who is not hidden, so the tick meant for Dan must not carry over to
    // her.
    EXPECT_FALSE(window->chHiddenCamper()->isChecked());
}

TEST_F(EditorCampers, UpdateWritesOnlyWhatTheUserChangedToEverySelectedCamper)
{
    // Stored before the editor opens, so the two selected campers differ: Eve is a no-show and Dan
    // is not. Writing every control back would change one of them.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Ctkt, ev.Ctkts[1], {{QStringLiteral("NoShow"), 1}}));
    Open();
    Select({0, 1});
    window->chHiddenCamper()->setChecked(true);
    window->cmdUpdateCamper()->click();

    const CtktRecord& dan = Row(ev.Campers[0]);
    const CtktRecord& eve = Row(ev.Campers[1]);
    EXPECT_TRUE(dan.Hidden && eve.Hidden);
    EXPECT_TRUE(dan.Modified && eve.Modified);
    EXPECT_TRUE(eve.NoShow);  // left alone: the box was not touched
    // Dan's choice is 1 and Eve's is 2. Eve keeping hers shows that the choice buttons, which were
    // not touched, were not written.
    EXPECT_EQ(eve.Choice, 2);
    EXPECT_FALSE(Row(ev.Campers[2]).Modified);
    // Both updated campers are now hidden and hidden ones are not being shown, so the list is left
    // with Fay alone.
    EXPECT_EQ(Listed(), QStringList{"Fay Frost (Cabin 1) [3]"});
    EXPECT_TRUE(window->chModCampers()->isChecked());
}

TEST_F(EditorCampers, AddingAsksAboutIneligibleCampersOnlyAndTakesThePaneValues)
{
    Open();
    // Remove takes record indexes. Dan stays in the records marked as deleted, which makes him a
    // camper who is already there when he is picked again.
    window->Editor().Ctkt.Remove({window->Editor().Ctkt.Find(ev.Campers[0])});
    // No camper is selected, so these settings belong to nobody yet. They are the values the added
    // campers take.
    window->radChoice(3)->setChecked(true);
    window->chNoShow()->setChecked(true);
    // Four picks with four outcomes: Dan is passed over because he has a record, Hal is added
    // without a question, Ivy is asked about and added on answer 1, and Jo is asked about and left
    // out on answer 3.
    PickPeople({ev.Campers[0], hal, ivy, jo});
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Ivy Ide (Cabin 2)"), 1, kIconQuestion);
    prompter->Expect(QStringLiteral("Jo Jay (Cabin 1)"), 3, kIconQuestion);
    window->cmdAddCampers()->click();

    // Exactly two questions: Dan and Hal raise none.
    ASSERT_EQ(prompter->Seen().size(), 2u);
    EXPECT_EQ(prompter->Seen()[0].Explanation, QStringLiteral("Event occurs before camper arrives"));
    EXPECT_EQ(prompter->Seen()[0].ActionCaption, QStringLiteral("Schedule anyway"));
    EXPECT_EQ(prompter->Seen()[0].CancelCaption, QStringLiteral("Do not schedule"));
    const Events::CamperTicketRows& rows = window->Editor().Ctkt;
    EXPECT_TRUE(Row(ev.Campers[0]).Deleted);  // already there: kept as it was
    EXPECT_LT(rows.Find(jo), 0);
    const CtktRecord& added = Row(hal);
    // An id of 0 marks a record that has not been stored yet. A stored one has an id above 0.
    EXPECT_EQ(added.CtktID, 0);
    EXPECT_EQ(added.Choice, 3);
    EXPECT_TRUE(added.NoShow);
    EXPECT_TRUE(added.Modified);
    EXPECT_EQ(added.AutoSched, 0);
    EXPECT_GE(rows.Find(ivy), 0);
    // The last record added ends up selected. That is Ivy, since Jo was refused.
    EXPECT_EQ(SelectedCtkt(), rows.Last());
    EXPECT_TRUE(window->chModCampers()->isChecked());
}

TEST_F(EditorCampers, RemoveAndRestoreActOnTheCamperShownInTheRowWithHiddenOnesLeftOut)
{
    Open();
    // Goes straight to the records behind the window's back, so the list does not know of Hal
    // until it is redrawn by switching the box on and off.
    Events::AddCamper(window->Editor(), hal, {});
    window->chShowHiddenCampers()->setChecked(true);
    window->chShowHiddenCampers()->setChecked(false);  // redrawn with Hal
    // Five records but four rows. Gus sits between Fay and Hal, so Hal is in list row 3 while
    // record 3 is Gus.
    ASSERT_EQ(Listed().size(), 4);
    Select({2, 3});  // Fay, Hal (Gus is hidden and not listed)
    window->cmdRemoveCampers()->click();
    EXPECT_TRUE(Row(ev.Campers[2]).Deleted);
    EXPECT_TRUE(Row(hal).Deleted);
    // Taking list row 3 as a record index would have removed Gus in place of Hal.
    EXPECT_FALSE(Row(ev.HiddenCamper).Deleted);

    Select({2, 3});
    // The mark is cleared by hand so that the last check can tell whether restoring sets it again.
    window->chModCampers()->setChecked(false);
    window->cmdRestoreCamper()->click();
    const CtktRecord& fay = Row(ev.Campers[2]);
    // Fay was stored, so restoring takes her back to an unchanged record, with her choice of 3 as
    // loaded.
    EXPECT_FALSE(fay.Deleted || fay.Modified);
    EXPECT_EQ(fay.Choice, 3);
    EXPECT_TRUE(Row(hal).Deleted && Row(hal).Modified);  // never stored: stays out
    EXPECT_FALSE(window->chModCampers()->isChecked());
}

TEST_F(EditorCampers, MissingReportsTheSelectedCampersAndRequestsSaysItIsNotThereYet)
{
    Open();
    int shown = 0;
    // Stands in for the missing persons window and counts how often it is opened.
    People::SetMissingPersonsOpener([&] { ++shown; });
    Select({1});
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Report selected camper as missing?"), 1, kIconQuestion);
    window->cmdMissingCamper()->click();
    // The report is in the database right away, without the event being saved.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM missingperson WHERE EventID=? AND StaffID=? AND Extra=0"),
                    {ev.EventID, ev.Campers[1]}),
              1);
    EXPECT_EQ(shown, 1);

    // No opener is set yet, so the button shows a message. Once one is set below, the same button
    // calls it with the event's id.
    prompter->Expect(QStringLiteral("The window \"Requests\" is not available yet."));
    window->cmdRequests()->click();
    qint64 opened = 0;
    Events::SetCamperRequestsOpener([&](qint64 eventId) { opened = eventId; });
    window->cmdRequests()->click();
    EXPECT_EQ(opened, ev.EventID);
}

// ---------------------------------------------------------------- scanning

TEST_F(EditorCampers, ScanningAddsEligibleCampersOnceRefusesOthersAndEndsOnAnUnknownCode)
{
    Open();
    window->cmdScanCampers()->click();
    // An ASSERT, because every later step depends on scanning having started.
    ASSERT_TRUE(window->Editor().CamperScanningActive);
    const qint64 before = window->Editor().Ctkt.Count();

    // Not a camper code: three alerts, the field emptied, nothing else.
    for (const char* text : {"X12", "C12X", ""}) {
        // Reset for each text so that the three alerts are counted per scan and not added up.
        alerts = 0;
        Scan(QString::fromLatin1(text));
        EXPECT_EQ(alerts, 3) << text;
        EXPECT_TRUE(window->txtScanCamper()->text().isEmpty());
    }
    EXPECT_EQ(window->Editor().Ctkt.Count(), before);
    EXPECT_FALSE(window->chModCampers()->isChecked());
    EXPECT_TRUE(window->Editor().CamperScanningActive);
    // From here on the count must stay 0, which the last line checks: a known, refused or unknown
    // camper code raises no alert.
    alerts = 0;

    // The code is read with or without its leading C, so both scans mean Hal. The second finds his
    // record and leaves the count at one more than before.
    Scan(QStringLiteral("C7001"));
    Scan(QStringLiteral("7001"));  // again: neither added nor reported
    EXPECT_EQ(window->Editor().Ctkt.Count(), before + 1);
    EXPECT_EQ(SelectedCtkt(), window->Editor().Ctkt.Find(hal));
    EXPECT_TRUE(window->chModCampers()->isChecked());

    ScopedPrompter prompter;
    // Unlike adding with the picker, a scan gives an ineligible camper no way in: Ivy stays out
    // even on answer 1, and scanning goes on.
    prompter->Expect(QStringLiteral("Ivy Ide (Cabin 2)"), 1, kIconCaution);
    Scan(QStringLiteral("C7002"));
    EXPECT_EQ(prompter->Seen().back().Explanation, QStringLiteral("Event occurs before camper arrives"));
    EXPECT_LT(window->Editor().Ctkt.Find(ivy), 0);
    EXPECT_TRUE(window->Editor().CamperScanningActive);

    // A well-formed code that belongs to no camper. Unlike the unreadable texts above, this ends
    // scanning and hides the scan panel.
    Scan(QStringLiteral("C9999"));
    EXPECT_FALSE(window->Editor().CamperScanningActive);
    EXPECT_FALSE(window->cvScan()->isVisible());
    EXPECT_EQ(window->Editor().Ctkt.Count(), before + 1);
    EXPECT_EQ(alerts, 0);
}

TEST_F(EditorCampers, AScannedCamperIsStoredWithThePanesNoShowMarkWhenTheEventIsSaved)
{
    Open();
    window->chNoShow()->setChecked(true);
    // The scan button was not clicked; the field handles the Return key by itself.
    Scan(QStringLiteral("C7001"));
    window->cmdApply()->click();

    // NoShow comes from the pane, while Choice 1 and Hidden 0 are what the untouched controls
    // give.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE EventID=? AND CamperStaffID=? AND NoShow=1 "
                                   "AND Choice=1 AND Hidden=0"),
                    {ev.EventID, hal}),
              1);
}

// ---------------------------------------------------------------- importing

TEST_F(EditorCampers, ImportCountsOnlyAddedCampersAndSummarisesTheRefusedLinesOnce)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ids.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Each line has its own outcome: the header cannot be read as an id, the quoted 501 adds Hal,
    // 502 is Ivy who arrives too late, the blank line is skipped, 999 matches nobody, 500 is Dan
    // who is already there, and the second 501 finds the Hal just added.
    file.write("Camper ID,Name\r\n\"501\",Hal Hart\r\n502,Ivy Ide\r\n\r\n999\r\n500\r\n501\r\n");
    // Closing writes the buffered text out, so the import can read the whole file.
    file.close();
    QString askedTitle;
    Events::SetImportFileChooser([&](const QString& title, const QString&) {
        askedTitle = title;
        return path;
    });

    Open();
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("Ready to import?"), 1, kIconQuestion);
    // The caution icon goes with refused lines. The empty file in the next test gives the note
    // icon.
    prompter->Expect(QStringLiteral("Imported 1 campers"), 1, kIconCaution);
    window->cmdImport()->click();

    EXPECT_EQ(askedTitle, QStringLiteral("Select the import file"));
    ASSERT_EQ(prompter->Seen().size(), 2u);
    const QString summary = prompter->Seen()[1].Explanation;
    EXPECT_TRUE(summary.contains(QStringLiteral("Invalid IDs: 999"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("line 1: \"Camper ID,Name\""))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Ivy Ide (Cabin 2): Event occurs before camper arrives")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Already on this event: Dan Dale (Cabin 1), Hal Hart (Cabin 1)")))
        << summary.toStdString();
    EXPECT_GE(window->Editor().Ctkt.Find(hal), 0);
    EXPECT_LT(window->Editor().Ctkt.Find(ivy), 0);
    // The fixture's four, with hidden Gus among them, plus Hal.
    EXPECT_EQ(window->Editor().Ctkt.Count(), 5);
    EXPECT_TRUE(window->chModCampers()->isChecked());
    EXPECT_EQ(SelectedCtkt(), window->Editor().Ctkt.Find(hal));
}

TEST_F(EditorCampers, ImportOfAnEmptyFileOrACancelledQuestionAddsNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("empty.txt"));
    QFile file(path);
    // Opening for writing is enough to create the file, which stays at zero bytes.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Events::SetImportFileChooser([&](const QString&, const QString&) { return path; });

    Open();
    ScopedPrompter prompter;
    const int escape = 3;  // the question's Cancel
    // Cancel ends the import here, so no summary is expected before the second click.
    prompter->ExpectPrefix(QStringLiteral("Ready to import?"), escape);
    window->cmdImport()->click();
    EXPECT_EQ(prompter->Seen().back().ActionCaption, QStringLiteral("Next"));
    EXPECT_EQ(prompter->Seen().back().CancelCaption, QStringLiteral("Cancel"));
    EXPECT_TRUE(prompter->Seen().back().AlternateCaption.isEmpty());
    prompter->ExpectPrefix(QStringLiteral("Ready to import?"), 1);
    prompter->Expect(QStringLiteral("Imported 0 campers"), 1, kIconNote);
    window->cmdImport()->click();
    EXPECT_EQ(window->Editor().Ctkt.Count(), 4);
    EXPECT_FALSE(window->chModCampers()->isChecked());
}

// ---------------------------------------------------------------- reloads from other windows

TEST_F(EditorCampers, AReloadPromptedElsewhereKeepsThisEditorsChanges)
{
    Open();
    Select({0});
    window->cmdRemoveCampers()->click();     // Dan
    // Dan's removal already stands in his record, so moving off him leaves no pending edit to ask
    // about.
    Select({1});                             // Eve
    window->radChoice(3)->setChecked(true);  // still in the controls

    // The request scheduler stores Hal on the event.
    ASSERT_EQ(Events::AddCamperTicket(ev.EventID, hal, false, 1, Events::kAutoSchedByHand), Events::Outcome::Done);
    ScopedPrompter prompter;
    // Eve's new choice exists only in the controls, so it has to be settled before the reload
    // redraws them. Answer 1 writes it to her record.
    prompter->Expect(QStringLiteral("Do you want to save changes to Eve East (Cabin 2)?"), 1);
    // Called directly in place of the window really becoming active, which is when changes made
    // elsewhere are picked up.
    window->Event_Activate();
    EXPECT_EQ(prompter->Seen().back().CancelCaption, QStringLiteral("Cancel"));

    EXPECT_TRUE(Row(ev.Campers[0]).Deleted && Row(ev.Campers[0]).Modified);
    EXPECT_EQ(Row(ev.Campers[1]).Choice, 3);
    EXPECT_TRUE(Row(ev.Campers[1]).Modified);
    // Hal comes from the database, so he has a real id and no change mark, unlike Dan and Eve,
    // whose unsaved changes are laid over the reloaded records.
    EXPECT_GT(Row(hal).CtktID, 0);
    EXPECT_FALSE(Row(hal).Modified);
    EXPECT_EQ(Listed(), (QStringList{"Dan Dale (Cabin 1) (Delete)", "Eve East (Cabin 2) [3]",
                                     "Fay Frost (Cabin 1) [3]", "Hal Hart (Cabin 1)"}));
    EXPECT_TRUE(window->chModCampers()->isChecked());
}

}  // namespace
