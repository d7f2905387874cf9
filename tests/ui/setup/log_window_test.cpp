// The change-log viewer offscreen: its opening through the opener registry,
// the selection rules of its list, its sorts against Qt's own sorting proxy,
// and an undo run over a sorted list.

#include "ui/setup/frmLog.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTreeView>

namespace {

// Each test starts with a database from DatabaseTest, a current user with admin and update rights,
// and the window's opener registered. The tests reach the window through Windows::Open and read
// results back from the database as well as from the widgets.
class LogWindowTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        me_ = TestDB::InsertRecord(ItemType::User, {{QStringLiteral("Username"), "me"},
                                                    {QStringLiteral("Fullname"), "Me Myself"}});
        Data::CurrentUserID = me_;
        Data::AdminPriv = true;
        Data::UpdatePriv = true;
        frmLog::RegisterOpener();
    }
    void TearDown() override
    {
        // A test may already have closed the window through its own button, in which case
        // OpenInstance returns null and there is nothing to delete here. Otherwise the window goes
        // before the base class tears down the database.
        if (frmLog* open = frmLog::OpenInstance()) {
            open->close();
            delete open;
        }
        // SetUp registers the opener again for each test, so no registration carries over to the
        // next one.
        Windows::ClearOpeners();
        DatabaseTest::TearDown();
    }
    // Adds the row without writing a log entry, so only EditArea and direct WriteLog calls show up
    // in the row counts the tests check.
    static qint64 AddArea(const QString& name) { return TestDB::InsertRecord(ItemType::Area, {{"Name", name}}); }
    static void EditArea(qint64 id, const QString& name)
    {
        // Logged while the row still holds its old values. The text names only the new name, so
        // the name an undo brings back cannot be taken from it; keep this call ahead of the
        // UPDATE.
        WriteLog(1, ItemType::Area, "U", id, "Renamed to " + name + "; Seq moved");
        // A failed ASSERT leaves only this helper, not the calling test, and needs the helper to
        // return void.
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE area SET Name=?, Seq=Seq+1 WHERE AreaID=?"), {name, id}));
    }
    static QString AreaName(qint64 id)
    {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT Name FROM area WHERE AreaID=?"), {id}));
        return rows.Column(0).StringValue();
    }
    // May return null when the opening failed, so callers assert on the pointer before using it.
    static frmLog* OpenLog()
    {
        EXPECT_TRUE(Windows::Open(WindowId::Log));
        return frmLog::OpenInstance();
    }
    // Selects the rows of the view (display order) as a user's clicks would.
    static void SelectRows(frmLog* window, std::initializer_list<int> rows)
    {
        // The rows are gathered first and applied in one select call, so the window sees one
        // change to the final set instead of one change per row. ClearAndSelect drops whatever an
        // earlier call had chosen, and Rows widens each column 0 index to its whole row.
        QItemSelection selection;
        for (int row : rows) {
            const QModelIndex index = window->lstLog->model()->index(row, 0);
            selection.select(index, index);
        }
        window->lstLog->selectionModel()->select(selection,
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    qint64 me_ = 0;
};

TEST_F(LogWindowTest, OpensOnTodayAndMeAndKeepsUndoneEntriesOutOfTheSelection)
{
    const qint64 area = AddArea("Lake");
    EditArea(area, "Pond");
    WriteLog(1, 10038, "", 0, "Bulk change");  // cannot be undone
    ScopedPrompter prompter;
    frmLog* window = OpenLog();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->cbxWhen->currentText(), "Today");
    EXPECT_EQ(window->cbxWho->currentText(), "Me");
    EXPECT_EQ(window->cbxWho->count(), 3) << "Me, Everyone and the one author by name";
    EXPECT_FALSE(window->cbxWho->isHidden());
    ASSERT_EQ(window->lstLog->model()->rowCount(), 2);

    SelectRows(window, {0});
    // The stored text is "Renamed to Pond; Seq moved"; the window shows each part between
    // semicolons on its own line.
    EXPECT_EQ(window->txtDesc->toPlainText(), "Renamed to Pond\nSeq moved");
    EXPECT_EQ(window->lblSelCount->text(), "1 item selected");

    SelectRows(window, {0, 1});
    // The description follows the selection as it was made, two rows, and so stays blank even
    // though only one row is left once the bulk entry has been dropped.
    EXPECT_EQ(window->txtDesc->toPlainText(), "");
    EXPECT_EQ(window->lblSelCount->text(), "1 item selected") << "the bulk entry dropped out";

    SelectRows(window, {1});
    EXPECT_EQ(window->txtDesc->toPlainText(), "Bulk change") << "filled before it was deselected";
    EXPECT_EQ(window->lblSelCount->text(), "");

    (*prompter).Expect("Select at least one log entry to Undo", 1, kIconStop);
    // The bulk entry was dropped from the selection, so nothing is chosen: the stop message takes
    // the place of the "Really Undo" question and the area keeps its name.
    window->cmdUndo_Pressed();
    EXPECT_EQ(AreaName(area), "Pond");
}

TEST_F(LogWindowTest, TwoUpdatesSortedByDescriptionUndoToTheOriginal)
{
    const qint64 area = AddArea("Original");
    EditArea(area, "Alpha");  // older, sorts first
    EditArea(area, "Zulu");   // newer
    ScopedPrompter prompter;
    frmLog* window = OpenLog();
    ASSERT_NE(window, nullptr);
    // Puts the older entry on top, which is the wrong order for undoing. Taken from the top,
    // Alpha's entry would give back "Original" and then Zulu's would give back "Alpha". Only
    // newest first, Zulu to Alpha to Original, ends on the first name, so the undo must not follow
    // the display order.
    window->lstLog->sortByColumn(2, Qt::AscendingOrder);
    SelectRows(window, {0, 1});
    EXPECT_EQ(window->lblSelCount->text(), "2 items selected");

    (*prompter).Expect("Really Undo 2 entries?", 3, kIconQuestion);
    // Answer 3 is Cancel in this question, and answer 1 below goes ahead.
    window->cmdUndo_Pressed();
    EXPECT_EQ(AreaName(area), "Zulu") << "Cancel changes nothing";
    EXPECT_EQ(window->cmdCancel->text(), "Cancel");

    (*prompter).Expect("Really Undo 2 entries?", 1, kIconQuestion).Expect("Undo complete.", 1, kIconNote);
    window->cmdUndo_Pressed();
    EXPECT_EQ(AreaName(area), "Original");
    // The caption changes only once something has been undone; after the cancelled question above
    // it still read "Cancel".
    EXPECT_EQ(window->cmdCancel->text(), "Close");

    window->cmdCancel_Pressed();
    EXPECT_EQ(frmLog::OpenInstance(), nullptr);
}

// An entry the undo leaves with its reason (here the one that gave a new
// record its first values): chosen alone, nothing was undone, and the stop
// message says so and why; chosen with one that is undone, the run completes
// and says how many of them were undone and which was not; an entry undone
// before still completes.
TEST_F(LogWindowTest, AnUndoSaysWhetherAnythingWasUndoneAndWhatWasLeft)
{
    // The record exists before its first logged change, so the entry below is the one that fills
    // it in. NewRecord itself adds no row to the list, as the count of 2 further down confirms.
    const qint64 fresh = Data::NewRecord(ItemType::Area);
    ASSERT_GT(fresh, 0);
    WriteLog(1, ItemType::Area, "U", fresh, "Renamed to Lake; Seq moved");
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE area SET Name='Lake', Seq=Seq+1 WHERE AreaID=?"), {fresh}));
    const qint64 area = AddArea("Original");
    EditArea(area, "Pond");
    // The reason quotes only the part of the description before the semicolon, and %1 takes the
    // new area's ID.
    const QString left = QStringLiteral("\"Renamed to Lake\" was not undone: it gave Area %1 its first values. "
                                        "Delete the record instead.")
                             .arg(fresh);
    ScopedPrompter prompter;
    frmLog* window = OpenLog();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->lstLog->model()->rowCount(), 2);

    // One window and one database serve all the cases, so their order matters: the third relies on
    // the second having undone row 1 already. The caption and area name are the state after the
    // case, including what earlier cases left, which is why "Close" and "Original" carry over.
    struct Case {
        const char* what;
        std::initializer_list<int> rows;  // display rows: 0 the new area's entry, 1 the rename
        const char* question;
        QString message;
        int icon;
        QString explanation;
        const char* cancelCaption;
        const char* areaName;
    };
    const Case cases[] = {
        {"only the refused entry", {0}, "Really Undo 1 entry?", "Nothing was undone.", kIconStop, left, "Cancel",
         "Pond"},
        {"the refused entry and one undone", {0, 1}, "Really Undo 2 entries?", "Undo complete.", kIconNote,
         QStringLiteral("1 of 2 entries was undone.\n") + left, "Close", "Original"},
        {"an entry undone before", {1}, "Really Undo 1 entry?", "Undo complete.", kIconNote, QString(), "Close",
         "Original"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectRows(window, c.rows);
        // Seen keeps growing over the cases, so the count is taken before each run; exactly two
        // more means the question and the closing message both came, and nothing else.
        const size_t before = prompter->Seen().size();
        prompter->Expect(QString::fromLatin1(c.question), 1, kIconQuestion).Expect(c.message, 1, c.icon);
        window->cmdUndo_Pressed();
        ASSERT_EQ(prompter->Seen().size(), before + 2);
        EXPECT_TRUE(prompter->Pending().empty());
        // The closing message is the last prompt seen, so its explanation is the one compared.
        EXPECT_EQ(prompter->Seen().back().Explanation, c.explanation);
        EXPECT_EQ(window->cmdCancel->text(), QString::fromLatin1(c.cancelCaption));
        EXPECT_EQ(AreaName(area), QString::fromLatin1(c.areaName));
        // The refused entry must leave its record alone in every case, also when another entry in
        // the same run is undone.
        EXPECT_EQ(AreaName(fresh), "Lake");
    }
}

// The list sorts as a plain QSortFilterProxyModel over the same rows sorts
// them (a stable sort of the rows in their shown order, the texts compared
// case-sensitively): equal texts keep the order the last sort left, a text
// sorts before a longer one it begins, texts that first differ far in, and
// the Date/Time column by time whatever its displayed text; also after a
// refill while sorted.
TEST_F(LogWindowTest, EverySortOrdersTheRowsAsQtsOwnSortingProxyDoes)
{
    // Two users share a full name, so the name column has ties between different authors. The
    // lower-case "adam lower" sorts after "Sam Same" when case counts, and before it when case is
    // ignored.
    const qint64 sam = TestDB::InsertRecord(ItemType::User, {{QStringLiteral("Username"), "sam1"},
                                                             {QStringLiteral("Fullname"), "Sam Same"}});
    const qint64 twin = TestDB::InsertRecord(ItemType::User, {{QStringLiteral("Username"), "sam2"},
                                                              {QStringLiteral("Fullname"), "Sam Same"}});
    const qint64 low = TestDB::InsertRecord(ItemType::User, {{QStringLiteral("Username"), "low"},
                                                             {QStringLiteral("Fullname"), "adam lower"}});
    const QString prefix = QStringLiteral("Update Staff Counselor Name With A Long Common Beginning; ");
    const QStringList infos = {"Beta", "alpha", "Alpha", "Alpha", "", "Alphabet", "Alph", "\u00c4rger", "Zulu",
                               prefix + "Notes 12", prefix + "Notes 12", prefix + "Notes 120", prefix + "Notes 1",
                               prefix, prefix + "Notes 2", "Alpha; more", "B", "Update", "\u00e4rger", "zulu"};
    const QStringList dates = {"2026-09-30 10:00:00", "2026-10-01 09:00:00", "2026-10-01 09:00:00",
                               "2026-09-05 23:59:59", "2026-10-12 08:00:00"};
    const qint64 authors[] = {me_, sam, twin, low, 999};  // 999: a user since deleted
    // Both indexes repeat after five rows, so each author always gets the same date: sam, index 1,
    // gets dates[3], and twin, index 2, gets dates[1]. The 20 rows thus hold four of each pair,
    // which gives every sort on those columns ties to keep in order.
    for (int i = 0; i < infos.size(); ++i)
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO log (FN, ItemType, RecordID, AllowUndo, UserID, "
                                                    "LogDate, LogInfo) VALUES (105, 10001, 1, 1, ?, ?, ?)"),
                                     {authors[i % 5], dates[(i * 3) % 5], infos[i]}));
    ScopedPrompter prompter;
    frmLog* window = OpenLog();
    ASSERT_NE(window, nullptr);
    // The window opens on Me and Today, which would hide most of these rows; the count below
    // proves that both filters are wide open.
    window->cbxWho->setCurrentIndex(window->cbxWho->findData(QVariant::fromValue<qlonglong>(0)));
    window->cbxWhen->setCurrentIndex(window->cbxWhen->findData(static_cast<int>(LogStore::Period::All)));
    ASSERT_EQ(window->lstLog->model()->rowCount(), infos.size());

    QSortFilterProxyModel reference;
    // Both proxies stand on the same source model, so their source row numbers can be compared
    // directly.
    reference.setSourceModel(window->Model());
    reference.setSortRole(LogListModel::kSortRole);
    // Lists the source row behind each shown row. Comparing row numbers instead of texts also
    // catches equal texts that come out in a different order. The model passed in must be a proxy,
    // or the cast yields null.
    auto order = [](const QAbstractItemModel* shown) {
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(shown);
        std::vector<int> rows;
        for (int row = 0; row < shown->rowCount(); ++row) rows.push_back(proxy->mapToSource(shown->index(row, 0)).row());
        return rows;
    };
    // The sequence is part of the test, since each sort starts from the order the one before it
    // left. Column -1 returns to source order, so the last sort leaves equal texts in source
    // order.
    const std::pair<int, Qt::SortOrder> sorts[] = {
        {2, Qt::AscendingOrder},  {1, Qt::DescendingOrder}, {0, Qt::AscendingOrder}, {1, Qt::AscendingOrder},
        {2, Qt::DescendingOrder}, {0, Qt::DescendingOrder}, {1, Qt::DescendingOrder}, {-1, Qt::AscendingOrder},
        {2, Qt::AscendingOrder},
    };
    for (const auto& [column, direction] : sorts) {
        SCOPED_TRACE(QStringLiteral("column %1, %2").arg(column).arg(direction).toStdString());
        window->lstLog->sortByColumn(column, direction);
        // The reference gets every sort the view gets; skipping one would leave its ties in
        // another order and fail the later comparisons.
        reference.sort(column, direction);
        EXPECT_EQ(order(window->lstLog->model()), order(&reference));
    }
    const auto shownOrder = order(window->lstLog->model());
    EXPECT_EQ(window->Model()->EntryAt(shownOrder.front()).Info, "") << "an empty text sorts first";
    // U+00E4 lies above all ASCII letters and above U+00C4, so this text follows both "zulu" and
    // its capitalized twin, where a locale would put it near "alpha".
    EXPECT_EQ(window->Model()->EntryAt(shownOrder.back()).Info, "\u00e4rger") << "by code unit, not by the locale";

    // A refill while sorted by Description sorts the new rows alike.
    window->cbxWhen->setCurrentIndex(window->cbxWhen->findData(static_cast<int>(LogStore::Period::Today)));
    // Going to Today and back forces the refill, since setting a combo box to its current index
    // signals no change. The reference follows the shared source model by itself, and the orders
    // can match because the last sort began from source order.
    window->cbxWhen->setCurrentIndex(window->cbxWhen->findData(static_cast<int>(LogStore::Period::All)));
    EXPECT_EQ(order(window->lstLog->model()), order(&reference));
}

}  // namespace
