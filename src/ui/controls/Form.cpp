/*
 * Builds a window's controls from its own copy of the design table, in table order, and keeps the
 * lookups from name to control and from control to row. Controls outside tab pages are placed and
 * anchored at once. Those on a page only get their size then; a watcher on the page places them
 * when it is shown or resized, against the size of the whole panel. The tab order comes last, when
 * all the controls exist. The rows are held by pointer into the copied table, so its list of
 * controls must not change after construction.
 */
#include "ui/controls/Form.h"

#include "ui/controls/Anchors.h"
#include "ui/controls/TabPanels.h"
#include "ui/controls/WindowGeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <functional>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>
#include <stdexcept>

namespace {

// A single control keeps its plain name, while members of a set stay distinct: "Day" with index 2
// becomes "Day#2".
QString Key(const QString& name, int setIndex)
{
    return setIndex < 0 ? name : name + QLatin1Char('#') + QString::number(setIndex);
}

// A size counts as empty when either side is zero or less, so a limit given for the width alone is
// replaced by the whole design size.
QSize OrDesign(const QSize& size, const QSize& design) { return size.isEmpty() ? design : size; }

}  // namespace

// Places the controls of a tab page whenever the page (or its panel) changes
// size: their rectangles are in the window, their anchors hold against the panel.
class Form::PageWatcher : public QObject {
public:
    // A child of the page, so it is deleted with it.
    PageWatcher(Form* form, QWidget* page) : QObject(page), form_(form), page_(page)
    {
        page->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == page_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            form_->PlacePage(page_);
        // The event is only observed; returning true would keep it from the page itself.
        return false;
    }

private:
    Form* form_;
    QWidget* page_;
};

Form::Form(QWidget* window, QWidget* content, const FormDesign& design)
    : window_(window), content_(content), design_(design)
{
    window_->setObjectName(design_.Name);
    window_->setWindowTitle(design_.Title);
    content_->setMinimumSize(OrDesign(design_.MinimumSize, design_.Size));
    content_->setMaximumSize(OrDesign(design_.MaximumSize, design_.Size));
    content_->resize(design_.Size);

    // A container must have its row before the rows it holds, because ParentOf finds only controls
    // made so far.
    for (const ControlDesign& row : design_.Controls) {
        QWidget* parent = ParentOf(row);
        QWidget* control = MakeControl(row, parent);
        control->setObjectName(row.Name);
        if (row.SetIndex >= 0) control->setProperty("index", row.SetIndex);
        const QString key = Key(row.Name, row.SetIndex);
        if (byName_.contains(key))
            throw std::logic_error("Form " + design_.Name.toStdString() + ": two controls named " + key.toStdString());
        byName_.insert(key, control);
        rows_.insert(control, &row);
        if (row.Kind == ControlKind::Page) {
            auto* panel = qobject_cast<QTabWidget*>(parent);
            if (!panel) throw std::logic_error("Form " + design_.Name.toStdString() + ": page " +
                                               row.Name.toStdString() + " is not on a tab panel");
            panel->addTab(control, row.Caption);
            // Kept because addTab puts the page into the panel's inner stack, so the page's
            // parentWidget() is not the panel.
            panelOfPage_.insert(control, panel);
            // The empty entry marks the widget as a page; Place tests for it when the page's own
            // controls come up.
            paged_.insert(control, {});
            new PageWatcher(this, control);
            // A page gets no rectangle or anchors of its own, since the panel sizes it.
            continue;
        }
        Place(row, control);
    }
    // A second pass, because a panel has its tabs only once the later Page rows have been added.
    for (const ControlDesign& row : design_.Controls)
        if (row.Kind == ControlKind::Tabs)
            Controls::KeepTabCaptionsWhole(qobject_cast<QTabWidget*>(byName_.value(Key(row.Name, row.SetIndex))));
    ApplyTabOrder();
}

Form::~Form() = default;

QWidget* Form::ParentOf(const ControlDesign& row) const
{
    if (row.Container.isEmpty()) return content_;
    QWidget* parent = byName_.value(row.Container);
    if (!parent)
        throw std::logic_error("Form " + design_.Name.toStdString() + ": the container " +
                               row.Container.toStdString() + " of " + row.Name.toStdString() +
                               " comes later in the table or does not exist");
    return parent;
}

QWidget* Form::MakeControl(const ControlDesign& row, QWidget* parent)
{
    switch (row.Kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(row.Caption, parent);
        // Otherwise a caption that looks like markup would be shown as rich text.
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    case ControlKind::Button: {
        auto* button = new QPushButton(row.Caption, parent);
        // In a dialog, push buttons are auto-default, and Enter could then press one that merely
        // has the focus.
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::Check: return new QCheckBox(row.Caption, parent);
    case ControlKind::Radio: return new QRadioButton(row.Caption, parent);
    case ControlKind::Combo: return new QComboBox(parent);
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(parent);
        edit->setText(row.Caption);
        return edit;
    }
    case ControlKind::TextEdit: {
        auto* edit = new QTextEdit(parent);
        // Pasted text loses its formatting.
        edit->setAcceptRichText(false);
        edit->setPlainText(row.Caption);
        return edit;
    }
    case ControlKind::PlainTextEdit: return new QPlainTextEdit(row.Caption, parent);
    case ControlKind::List: return new QListWidget(parent);
    case ControlKind::Tree: return new QTreeWidget(parent);
    case ControlKind::Tabs: return new QTabWidget(parent);
    case ControlKind::Page: return new QWidget;  // the panel takes it
    case ControlKind::Frame: {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(QFrame::StyledPanel);
        return frame;
    }
    case ControlKind::Group: return new QGroupBox(row.Caption, parent);
    case ControlKind::Slider: return new QSlider(Qt::Vertical, parent);
    case ControlKind::Spin: return new QSpinBox(parent);
    case ControlKind::Progress: return new QProgressBar(parent);
    case ControlKind::Custom:
        if (!row.Make)
            throw std::logic_error("Form " + design_.Name.toStdString() + ": custom control " +
                                   row.Name.toStdString() + " has no maker");
        // The maker has to return a child of this parent: Place goes by parentWidget() to find the
        // page or the offset.
        return row.Make(parent);
    }
    return nullptr;
}

void Form::Place(const ControlDesign& row, QWidget* control)
{
    QWidget* parent = control->parentWidget();
    if (paged_.contains(parent)) {
        // Placed with its page: the page's offset in the window is known once
        // the panel has laid it out.
        paged_[parent].push_back({control, &row});
        control->resize(row.Rect.size());
        return;
    }
    QPoint offset;
    if (parent != content_) {
        if (const ControlDesign* container = rows_.value(parent)) offset = container->Rect.topLeft();
    }
    // The rectangles of control and container are both in the window, so one subtraction is enough
    // at any depth of nesting. A control at (35, 50) in a frame at (20, 30) goes to (15, 20)
    // within the frame.
    control->setGeometry(row.Rect.translated(-offset));
    Controls::SetAnchors(control, row.Anchors);
}

void Form::PlacePage(QWidget* page)
{
    QTabWidget* panel = panelOfPage_.value(page);
    const ControlDesign* panelRow = panel ? rows_.value(panel) : nullptr;
    if (!panelRow) return;
    PagePlacement& placed = pagePlacement_[page];
    // The page's offset depends on the tab bar. When it goes from y 24 to y 44 in the panel, the
    // controls move up by 20 on the page and so stay where they were against the panel.
    const QPoint pageInPanel = page->mapTo(panel, QPoint(0, 0));
    // Showing a page again without a change leaves the controls alone. A new entry has an invalid
    // size and gets past this test.
    if (placed.PanelSize == panel->size() && placed.PageInPanel == pageInPanel) return;
    for (const Paged& paged : paged_.value(page)) {
        QRect now;
        if (!placed.PanelSize.isValid()) {
            // The first time: from the table, the panel's growth since its design size applied.
            const QRect inPanel = paged.Row->Rect.translated(-panelRow->Rect.topLeft());
            // With the panel at (10, 10) in the table, still at its design size, and the page at
            // (4, 24) in it, a control at (30, 50) is at (20, 40) in the panel and at (16, 16) on
            // the page.
            now = Controls::AnchoredRect(inPanel, panelRow->Rect.size(), panel->size(), paged.Row->Anchors)
                      .translated(-pageInPanel);
        } else {
            // Later only the panel's change of size (and the page's move within
            // it) moves it, so a size that code gave the control since stays.
            now = Controls::AnchoredRect(paged.Control->geometry(), placed.PanelSize, panel->size(), paged.Row->Anchors)
                      .translated(placed.PageInPanel - pageInPanel);
        }
        paged.Control->setGeometry(now);
    }
    // Stored after the loop, which needs the old size and offset for each control; these become
    // the base of the next change.
    placed = {panel->size(), pageInPanel};
}

void Form::ApplyTabOrder()
{
    // In the table's order, so that equal indexes keep the order of their rows.
    QHash<QWidget*, std::vector<std::pair<int, QWidget*>>> byParent;
    for (const ControlDesign& row : design_.Controls) {
        if (row.TabIndex < 0) continue;
        QWidget* control = byName_.value(Key(row.Name, row.SetIndex));
        // Grouped by the actual parent, because a TabIndex counts only among controls of the same
        // container.
        byParent[control->parentWidget()].push_back({row.TabIndex, control});
    }
    for (auto& controls : byParent)
        std::stable_sort(controls.begin(), controls.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    // A container that takes no focus itself (a group box) with an order of
    // its own: its controls take its place in the order around it.
    std::function<void(QWidget*, std::vector<QWidget*>&)> flatten = [&](QWidget* parent,
                                                                        std::vector<QWidget*>& chain) {
        // Take an edit A at 0, a group box at 1 holding B and C, and an edit D at 2: the chain is
        // A, B, C, D. A control that takes no focus and holds no ordered controls, such as a
        // label, drops out. A container that takes focus itself goes in alone, and its contents
        // form a chain of their own.
        for (const auto& [order, control] : byParent.value(parent)) {
            if (control->focusPolicy() != Qt::NoFocus) chain.push_back(control);
            else if (byParent.contains(control)) flatten(control, chain);
        }
    };
    // A group box's chain is also set as part of its parent's. Both put the same controls in the
    // same sequence, so the hash's arbitrary order does not matter here.
    for (auto it = byParent.constBegin(); it != byParent.constEnd(); ++it) {
        std::vector<QWidget*> chain;
        flatten(it.key(), chain);
        // Qt needs the pairs from first to last, since each call moves the second widget to just
        // after the first.
        for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

QWidget* Form::Control(const QString& name, int setIndex) const { return byName_.value(Key(name, setIndex)); }

QList<QWidget*> Form::ControlSet(const QString& name) const
{
    std::vector<std::pair<int, QWidget*>> members;
    for (auto it = rows_.constBegin(); it != rows_.constEnd(); ++it)
        if (it.value()->Name == name && it.value()->SetIndex >= 0)
            members.push_back({it.value()->SetIndex, const_cast<QWidget*>(it.key())});
    // The hash gives the members in no fixed order. Gaps are not filled: indexes 0, 2 and 5 give a
    // list of three, so a position in the list need not be the set index.
    std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QWidget*> result;
    for (const auto& member : members) result << member.second;
    return result;
}

const ControlDesign* Form::DesignOf(const QWidget* control) const { return rows_.value(control); }

void Form::RestorePlace() { Globals::PlaceOnOpen(design_.Name, window_); }

void Form::SavePlace() { Globals::SaveWindowPlace(design_.Name, window_); }
