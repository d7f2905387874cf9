#pragma once
// One tab of the tab strip: an open schedule (a person, a bunk or an
// activity-location, with the main window's filters kept per tab) or the
// heading of a tab group. The tab paints itself on its canvas cvTab; a click
// selects it (or folds and unfolds a group), the right end closes it, a held
// press drags it, and its contextual menu offers the tab operations.

#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QLineEdit;
class QMenu;
class QMimeData;
class QTimer;
class QToolButton;
class TabStrip;

namespace Controls {
class Canvas;
}

class TabButton : public QWidget {
    Q_OBJECT
public:
    explicit TabButton(QWidget* parent = nullptr);
    ~TabButton() override;

    // Plain fields.
    TabStrip* ParentTabStrip = nullptr;
    // This tab is being dragged.
    bool Moving = false;
    // The group the tab heads or belongs to; 0 = none.
    qint64 GroupNumber = 0;

    QString ButtonCaption() const { return mButtonCaption; }
    // Sizes the tab to the text (at least 40, plus 20 for the close mark when
    // Data::TabsShowClose), lays the strip out again, then stores the text.
    void SetButtonCaption(const QString& text);
    qint64 DisplayOrder() const { return mDisplayOrder; }
    void SetDisplayOrder(qint64 order) { mDisplayOrder = order; }
    // 10002 person, 10005 bunk, 10109 activity-location; 0 on a group heading.
    qint64 RecordType() const { return mRecordType; }
    void SetRecordType(qint64 type) { mRecordType = type; }
    qint64 RecordID() const { return mRecordID; }
    void SetRecordID(qint64 id) { mRecordID = id; }
    qint64 PersonType() const { return mPersonType; }
    void SetPersonType(qint64 type) { mPersonType = type; }
    bool IsCamper() const { return mIsCamper; }
    void SetIsCamper(bool camper) { mIsCamper = camper; }
    bool AllEvents() const { return mAllEvents; }
    void SetAllEvents(bool all) { mAllEvents = all; }
    bool ExcludeNoStaff() const { return mExcludeNoStaff; }
    void SetExcludeNoStaff(bool exclude) { mExcludeNoStaff = exclude; }
    bool AllDept() const { return mAllDept; }
    void SetAllDept(bool all) { mAllDept = all; }
    bool QuickMode() const { return mQuickMode; }
    void SetQuickMode(bool quick) { mQuickMode = quick; }
    qint64 QuickID() const { return mQuickID; }
    void SetQuickID(qint64 id) { mQuickID = id; }
    // Kept by the strip's CurrentButton, which also repaints.
    bool IsCurrent() const { return mIsCurrent; }
    void SetIsCurrent(bool current) { mIsCurrent = current; }
    bool SearchEnabled() const { return mSearchEnabled; }
    // Repaints the tab and tells the strip (TabStrip::SearchChanged).
    void SetSearchEnabled(bool enabled);
    bool IsGroup() const { return mIsGroup; }
    void SetIsGroup(bool group) { mIsGroup = group; }
    bool GroupExpanded() const { return mGroupExpanded; }
    void SetGroupExpanded(bool expanded) { mGroupExpanded = expanded; }
    // The tab takes a place in the row (members of a folded group do not).
    // Not QWidget::setVisible, though a placed tab is also shown or hidden.
    bool Visible() const { return mVisible; }
    void SetVisible(bool visible);

    // Child controls.
    QTimer* timDrag = nullptr;
    Controls::Canvas* cvTab = nullptr;
    QLineEdit* txtTabGroupName = nullptr;
    QToolButton* cmdClose = nullptr;

    // Handlers; x and y are relative to cvTab, which covers the whole tab.
    void timDrag_Action();
    void cvTab_Paint(QPainter& g);
    void cvTab_MouseUp(int x, int y);
    // False for a contextual click, which then goes to the menu.
    bool cvTab_MouseDown(int x, int y, Qt::MouseButton button);
    bool cvTab_ConstructContextualMenu(QMenu* base, int x, int y);
    bool cvTab_ContextualMenuItemSelected(QAction* hitItem);
    // True accepts a tab being dragged over this one.
    bool cvTab_DragEnter(const QMimeData* data);
    void cvTab_DropObject();
    void cvTab_Opening();
    void cvTab_DragExit();
    void txtTabGroupName_KeyUp(const QString& key);
    void txtTabGroupName_FocusLost();
    void cmdClose_Pressed();
    // Locks the pointer, marks the drag in the strip and runs the drag until it
    // ends, wherever it ends; then the drag state and the lock are cleared.
    void StartDrag();

    // Whether x lies in the close area at the right end (x > W - 18) while
    // Data::TabsShowClose is on.
    bool InCloseArea(int x) const;
    // A tab being dragged is over this one.
    bool ShowingDrop() const { return ShowDrop; }
    // The fill of the tab in its current state.
    QColor FillColor() const;
    // Pen width of the outline: 5 under a dragged tab, 3 on a group heading, else 1.
    int OutlineWidth() const;
    // The group name field is open.
    bool Renaming() const { return renaming_; }

    // The tab is taken off the strip: it stops its timer, drops a rename and
    // is deleted once control returns to the event loop.
    void Close();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Repaint();
    void StartRename();
    void CommitRename();

    QString mButtonCaption;
    qint64 mDisplayOrder = 0;
    qint64 mRecordType = 0;
    qint64 mRecordID = 0;
    qint64 mPersonType = 0;
    bool mIsCamper = true;
    bool mAllEvents = true;
    bool mExcludeNoStaff = true;
    bool mAllDept = false;
    bool mQuickMode = true;
    qint64 mQuickID = 0;
    bool mIsCurrent = true;
    bool mSearchEnabled = false;
    bool mIsGroup = false;
    bool mGroupExpanded = false;
    bool mVisible = false;
    bool ShowDrop = false;

    bool placed_ = false;
    bool renaming_ = false;
    // The present press turned into a drag, which has already ended.
    bool pressDragged_ = false;

    friend class TabStrip;
};
