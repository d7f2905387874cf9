/*
 * Shows log entries in a sortable list, filtered by period and author, and undoes the selected
 * ones. Opening fills the two combo boxes and calls UpdateList, as does each later change of them;
 * it loads entries through LogStore and hands them to LogListModel. The view sits on LogSortModel,
 * which compares rows by integer ranks that the list model computes once per column and drops when
 * the entries change. View rows and model rows therefore differ after sorting, and the selection
 * code maps between them before reading an entry.
 */
#include "ui/setup/frmLog.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/MessageBox.h"
#include "data/TextHelpers.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QTreeView>

#include <algorithm>

// ---------------------------------------------------------------- the list model

namespace {

// The ranks of the texts in the order a case-sensitive QString::compare puts
// them (code unit by code unit, a text before any longer one it begins):
// equal texts share a rank. Sorted by a few code units at a time, the first
// ones first, so that each text is read once a round, not once for every
// comparison of a sort.
std::vector<int> TextRanks(const std::vector<QStringView>& texts)
{
    // Adding 1 to a code unit gives 1 to 65536, which needs the 17th bit. Three units take 51 of
    // the 64 bits; a fourth would need 68 and overflow.
    constexpr qsizetype kUnits = 3;  // code units to a key, 17 bits each: 0 past the text's end
    auto key = [&texts](int text, qsizetype from) {
        const QStringView whole = texts[static_cast<size_t>(text)];
        quint64 bits = 0;
        // For "AB" the three parts are 66, 67 and 0, for "ABC" 66, 67 and 68, so the shorter text
        // gets the smaller key.
        for (qsizetype i = from; i < from + kUnits; ++i)
            bits = (bits << 17) | (i < whole.size() ? quint64(whole[i].unicode()) + 1 : 0);
        return bits;
    };
    // Text is the index into texts. It travels with the key during sorting, so that a rank can be
    // written back to the right place.
    struct Item {
        quint64 Key = 0;
        int Text = 0;
    };
    std::vector<Item> items(texts.size());
    for (size_t i = 0; i < items.size(); ++i) items[i].Text = static_cast<int>(i);
    // Groups still to order (the first on top), and whole groups of equal
    // texts, which take the next rank when they come up.
    struct Group {
        // Half-open range in items. Its texts agree in all code units before From, so comparing
        // can go on from there.
        size_t Begin, End;
        qsizetype From;
        bool Equal;
    };
    // A single text needs no sorting and counts as equal from the start. With no texts the group
    // is empty and is dropped below without using up a rank.
    std::vector<Group> todo{{0, items.size(), 0, items.size() <= 1}};
    std::vector<int> ranks(texts.size());
    std::vector<Group> runs;
    // Groups come up in ascending order and each finished one takes one number, so ranks have no
    // gaps: "b", "a", "b" gives 1, 0, 1.
    int next = 0;
    while (!todo.empty()) {
        const Group group = todo.back();
        todo.pop_back();
        if (group.Begin == group.End) continue;
        if (group.Equal) {
            for (size_t i = group.Begin; i < group.End; ++i) ranks[static_cast<size_t>(items[i].Text)] = next;
            ++next;
            continue;
        }
        // Texts that begin alike often share a whole key, and then the sort can be skipped for
        // this round.
        bool alike = true;
        for (size_t i = group.Begin; i < group.End; ++i) {
            items[i].Key = key(items[i].Text, group.From);
            // The first pass sets the key of group.Begin itself, so there is a valid key to
            // compare with from the start.
            alike = alike && items[i].Key == items[group.Begin].Key;
        }
        if (!alike)
            std::sort(items.begin() + static_cast<std::ptrdiff_t>(group.Begin),
                      items.begin() + static_cast<std::ptrdiff_t>(group.End),
                      [](const Item& a, const Item& b) { return a.Key < b.Key; });
        runs.clear();
        for (size_t i = group.Begin; i < group.End;) {
            size_t end = i + 1;
            while (end < group.End && items[end].Key == items[i].Key) ++end;
            // A key whose last unit is past the end holds the whole rest of its texts.
            const bool ended = (items[i].Key & 0x1FFFF) == 0;
            // Two texts "ABC" fill the first key completely and go on to unit 3, where both keys
            // are 0 and the run is marked equal. A run of one text is finished at once, however
            // long the text is.
            runs.push_back({i, end, group.From + kUnits, ended || end - i == 1});
            i = end;
        }
        // Added in reverse, so the run with the smallest key lies on top and is popped first. The
        // numbering by next depends on this.
        todo.insert(todo.end(), runs.rbegin(), runs.rend());
    }
    return ranks;
}

}  // namespace

void LogListModel::SetEntries(std::vector<LogStore::Entry> entries)
{
    beginResetModel();
    entries_ = std::move(entries);
    // SortsBefore recognizes stale ranks only by their count, so a new list of the same length
    // would keep the old order. Clearing has to happen before endResetModel, since the proxy may
    // sort again on that signal.
    for (std::vector<int>& ranks : ranks_) ranks.clear();
    endResetModel();
}

// Takes rows of this model, not of the view, and both must be in range. The first comparison in a
// column ranks all its texts; later ones just compare two integers.
bool LogListModel::SortsBefore(int a, int b, int column) const
{
    if (column < 0 || column > 2) return false;
    std::vector<int>& ranks = ranks_[column];
    if (ranks.size() != entries_.size()) {
        // The views in texts point into these strings, so keys must live until TextRanks has
        // returned.
        std::vector<QString> keys;  // the Date/Time column's texts, made here
        std::vector<QStringView> texts;
        texts.reserve(entries_.size());
        if (column == 0) {
            keys.reserve(entries_.size());
            for (const LogStore::Entry& entry : entries_) keys.push_back(LogStore::SortKey(entry));
            texts.assign(keys.begin(), keys.end());
        } else {
            // The views refer to the strings inside entries_, so nothing is copied for these two
            // columns.
            for (const LogStore::Entry& entry : entries_) texts.emplace_back(column == 1 ? entry.Fullname : entry.Info);
        }
        ranks = TextRanks(texts);
    }
    return ranks[static_cast<size_t>(a)] < ranks[static_cast<size_t>(b)];
}

// The list is flat: a valid parent is a row, and rows have no children.
int LogListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int LogListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant LogListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const LogStore::Entry& entry = EntryAt(index.row());
    // User and Description sort by the text they show. Date/Time shows a formatted text but sorts
    // by LogStore::SortKey, the same key that SortsBefore ranks.
    if (role == Qt::DisplayRole || (role == kSortRole && index.column() != 0)) {
        switch (index.column()) {
        case 0: return DateTimeText(entry.LogDate);
        case 1: return entry.Fullname;
        case 2: return entry.Info;
        default: return {};
        }
    }
    if (role == kSortRole && index.column() == 0) return LogStore::SortKey(entry);
    return {};
}

LogSortModel::LogSortModel(LogListModel* entries, QObject* parent) : QSortFilterProxyModel(parent), entries_(entries)
{
    setSourceModel(entries);
    setSortRole(LogListModel::kSortRole);
}

bool LogSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // The ranks stand for a case-sensitive, locale-independent comparison of the sort role in this
    // one model. With any other setting they would give a wrong order, so the base class compares
    // instead.
    if (sourceModel() != entries_ || sortRole() != LogListModel::kSortRole ||
        sortCaseSensitivity() != Qt::CaseSensitive || isSortLocaleAware())
        return QSortFilterProxyModel::lessThan(left, right);
    // The proxy passes source indexes here, which are the rows SortsBefore expects. Equal texts
    // are not less in either direction, so they keep their loaded order.
    return entries_->SortsBefore(left.row(), right.row(), left.column());
}

QVariant LogListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case 0: return QStringLiteral("Date/Time");
    case 1: return QStringLiteral("User");
    case 2: return QStringLiteral("Description");
    default: return {};
    }
}

// ---------------------------------------------------------------- the window

const FormDesign& frmLog::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    auto text = [](const char* caption) { return QString::fromUtf8(caption); };
    // lstLog has no ready-made kind, so its row carries a function that makes the QTreeView. The
    // constructor then finds it by name like the other controls.
    static const FormDesign design{
        text("frmLog"),
        text("Log"),
        QSize(697, 437),
        QSize(697, 437),
        QSize(32000, 32000),
        {
            {text("lblSelCount"), K::Label, QRect(467, 8, 210, 17), LTR, {}, {}, 1},
            {text("lstLog"), K::Custom, QRect(20, 49, 657, 238), AnchorAll, {}, {}, 2, -1,
             [](QWidget* parent) -> QWidget* { return new QTreeView(parent); }},
            {text("txtDesc"), K::PlainTextEdit, QRect(20, 299, 657, 88), LRB, {}, {}, 6},
            {text("cmdUndo"), K::Button, QRect(20, 399, 133, 22), LB, text("Undo Selected"), {}, 8},
            {text("cmdCancel"), K::Button, QRect(597, 399, 80, 22), RB, text("Cancel"), {}, 10},
            {text("cbxWhen"), K::Combo, QRect(20, 15, 228, 22), LT, {}, {}, 12},
            {text("cbxWho"), K::Combo, QRect(309, 15, 228, 22), LT, {}, {}, 13},
        },
    };
    return design;
}

frmLog* frmLog::Instance() { return SingleWindow<frmLog>::Instance(); }

frmLog* frmLog::OpenInstance() { return SingleWindow<frmLog>::OpenInstance(); }

void frmLog::RegisterOpener()
{
    Windows::SetOpener(WindowId::Log, [](QWidget*, qint64) {
        // Opened without a parent, modal over the whole program.
        Windows::ShowInFront(Instance(), nullptr);
        return true;
    });
}

frmLog::frmLog(QWidget* parent) : QWidget(parent, Qt::Window), Form(this, DesignTable())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    lblSelCount = Control<QLabel>(QStringLiteral("lblSelCount"));
    lstLog = Control<QTreeView>(QStringLiteral("lstLog"));
    txtDesc = Control<QPlainTextEdit>(QStringLiteral("txtDesc"));
    cmdUndo = Control<QPushButton>(QStringLiteral("cmdUndo"));
    cmdCancel = Control<QPushButton>(QStringLiteral("cmdCancel"));
    cbxWhen = Control<QComboBox>(QStringLiteral("cbxWhen"));
    cbxWho = Control<QComboBox>(QStringLiteral("cbxWho"));

    lblSelCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtDesc->setReadOnly(true);
    txtDesc->setTabChangesFocus(true);
    txtDesc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself.
    cmdCancel->setShortcut(QKeySequence(Qt::Key_Escape));

    model_ = new LogListModel(this);
    proxy_ = new LogSortModel(model_, this);
    lstLog->setModel(proxy_);
    lstLog->setRootIsDecorated(false);
    lstLog->setItemsExpandable(false);
    // With equal row heights the view need not measure every row, which matters for long logs.
    lstLog->setUniformRowHeights(true);
    lstLog->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Turning sorting on sorts at once by the header's current section, so the reset to column -1
    // must come after it.
    lstLog->setSortingEnabled(true);
    lstLog->sortByColumn(-1, Qt::AscendingOrder);  // the loaded order until a heading is clicked
    lstLog->header()->setSortIndicatorShown(true);
    // Of the design width of 657 this gives 164 to Date/Time and 98 to User; Description, as the
    // last section, stretches over the rest.
    lstLog->setColumnWidth(0, 657 / 4);
    lstLog->setColumnWidth(1, 657 * 15 / 100);

    // setModel gives the view a new selection model, so this connection has to be made after it.
    connect(lstLog->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { lstLog_SelectionChanged(); });
    connect(cmdUndo, &QPushButton::clicked, this, [this] { cmdUndo_Pressed(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Pressed(); });
    connect(cbxWhen, &QComboBox::currentIndexChanged, this, [this] { cbxWhen_SelectionChanged(); });
    connect(cbxWho, &QComboBox::currentIndexChanged, this, [this] { cbxWho_SelectionChanged(); });
}

// Covers a window destroyed without being closed; after a normal close the instance was already
// released in closeEvent.
frmLog::~frmLog() { SingleWindow<frmLog>::Release(this); }

void frmLog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Showing the window again must not refill the combo boxes, which would reset the user's
    // filters.
    if (!opened_) {
        opened_ = true;
        Event_Opening();
    }
}

void frmLog::closeEvent(QCloseEvent* event)
{
    Event_Closing();
    // Deletion follows later, so the instance is released now and a request in between gets a new
    // window instead of the closing one.
    SingleWindow<frmLog>::Release(this);
    QWidget::closeEvent(event);
}

void frmLog::Event_Opening()
{
    RestorePlace();
    {
        // Clearing and filling a combo box changes its current index, which would call UpdateList
        // with half-filled filters. The blockers end with this scope, and the list is then loaded
        // once below.
        const QSignalBlocker whenBlocker(cbxWhen);
        const QSignalBlocker whoBlocker(cbxWho);
        cbxWhen->clear();
        cbxWhen->addItem(QStringLiteral("Today"), static_cast<int>(LogStore::Period::Today));
        cbxWhen->addItem(QStringLiteral("Yesterday and Today"), static_cast<int>(LogStore::Period::YesterdayAndToday));
        cbxWhen->addItem(QStringLiteral("Last 7 days"), static_cast<int>(LogStore::Period::LastSevenDays));
        cbxWhen->addItem(QStringLiteral("All"), static_cast<int>(LogStore::Period::All));
        cbxWhen->setCurrentIndex(0);
        cbxWho->clear();
        cbxWho->addItem(QStringLiteral("Me"), QVariant::fromValue<qlonglong>(Data::CurrentUserID));
        // The value 0 stands for all users here and is passed on to LoadEntries in place of a user
        // ID.
        cbxWho->addItem(QStringLiteral("Everyone"), QVariant::fromValue<qlonglong>(0));
        std::vector<LogStore::Author> authors;
        if (Data::DBConnected) LogStore::LoadAuthors(authors);
        for (const LogStore::Author& author : authors)
            cbxWho->addItem(author.Fullname, QVariant::fromValue<qlonglong>(author.UserID));
        cbxWho->setCurrentIndex(0);
    }
    // Hiding the box leaves it on "Me", so users without administrator rights see their own
    // entries only.
    cbxWho->setVisible(Data::AdminPriv);
    UpdateList();
}

void frmLog::Event_Closing() { SavePlace(); }

void frmLog::UpdateList()
{
    if (!Data::DBConnected) return;  // nothing to list without a database
    // Without a current item currentData is invalid and would read as 0, which for the author
    // means everyone.
    if (cbxWhen->currentIndex() < 0 || cbxWho->currentIndex() < 0) return;
    const auto period = static_cast<LogStore::Period>(cbxWhen->currentData().toInt());
    const qint64 author = cbxWho->currentData().toLongLong();
    std::vector<LogStore::Entry> entries;
    // A clock set in clock_ replaces the current time, on which periods such as Today depend.
    LogStore::LoadEntries(period, author, clock_ ? clock_() : QDateTime::currentDateTime(), entries);
    model_->SetEntries(std::move(entries));
}

std::vector<int> frmLog::SelectedModelRows() const
{
    QModelIndexList rows = lstLog->selectionModel()->selectedRows();
    // selectedRows follows the order of selecting, not that of the screen. If view row 4 was
    // picked before row 1, the result still starts with the model row behind view row 1.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<int> result;
    for (const QModelIndex& row : rows) result.push_back(proxy_->mapToSource(row).row());
    return result;
}

void frmLog::lstLog_SelectionChanged()
{
    // The deselection below raises this signal again. Returning here keeps that inner call from
    // clearing the description just set.
    if (selecting_) return;
    const std::vector<int> selected = SelectedModelRows();
    // The text is set before entries are dropped, so clicking one that cannot be undone still
    // shows its description, although it ends up unselected.
    if (selected.size() == 1)
        txtDesc->setPlainText(LogStore::DescriptionText(model_->EntryAt(selected.front())));
    else
        txtDesc->clear();

    // An entry that cannot be undone never stays selected.
    selecting_ = true;
    QItemSelection drop;
    for (int row : selected)
        if (!model_->EntryAt(row).AllowUndo) {
            // The selection model works with view indexes, so the model row is mapped back. Column
            // 0 is enough because the Rows flag extends it to the whole row.
            const QModelIndex index = proxy_->mapFromSource(model_->index(row, 0));
            drop.select(index, index);
        }
    if (!drop.isEmpty())
        lstLog->selectionModel()->select(drop, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    selecting_ = false;

    // Counted again after the drop: of three selected entries with one that cannot be undone, the
    // label reports 2.
    const qint64 count = static_cast<qint64>(lstLog->selectionModel()->selectedRows().size());
    lblSelCount->setText(count == 0 ? QString()
                                    : QString::number(count) + QStringLiteral(" ") +
                                          Plural(QStringLiteral("item"), count) + QStringLiteral(" selected"));
}

void frmLog::cmdUndo_Pressed()
{
    const std::vector<int> selected = SelectedModelRows();
    const auto count = static_cast<qint64>(selected.size());
    if (count == 0) {
        MessageBox(kIconStop, QStringLiteral("Select at least one log entry to Undo"), {}, {}, {}, {}, 1);
        return;
    }
    // Only an answer of 1, the Undo button, goes on; any other leaves the log untouched.
    if (MessageBox(kIconQuestion,
                   QStringLiteral("Really Undo ") + QString::number(count) + QStringLiteral(" ") +
                       Plural(QStringLiteral("entry"), count) + QStringLiteral("?"),
                   {}, QStringLiteral("Undo"), {}, QStringLiteral("Cancel"), 1) != 1)
        return;
    // Entries are passed by LogID, since a row is just a position in the list loaded here.
    std::vector<qint64> ids;
    for (int row : selected) ids.push_back(model_->EntryAt(row).LogID);
    const LogStore::UndoResult result = LogStore::UndoEntries(ids);
    const bool undone = result.Outcome == LogStore::UndoOutcome::Undone;
    // The button does the same as before, but after a successful undo its caption no longer
    // suggests that the change can be cancelled.
    if (undone) cmdCancel->setText(QStringLiteral("Close"));
    if (!result.Message.isEmpty())
        MessageBox(undone ? kIconNote : kIconStop, result.Message, result.Explanation, {}, {}, {}, 1);
}

void frmLog::cmdCancel_Pressed() { close(); }

void frmLog::cbxWhen_SelectionChanged() { UpdateList(); }

void frmLog::cbxWho_SelectionChanged() { UpdateList(); }
