#pragma once
// What a user would see cut in a window built by a Form, at the font each
// control is drawn with: a caption wider (or taller) than its control, a
// word-wrapped label whose text needs more lines than it has room for, a
// combo box narrower than its widest item, a control drawn over the text of a
// label beside it, a tab whose caption is shortened or lies past the end of
// its bar, a text field whose text is wider than the field shows, and a
// window title wider than its title bar leaves for it (TitleFaults, for
// message boxes too). Header-only, so any UI test folder can run it over a
// window it has filled.

#include "ui/app/AppFonts.h"
#include "ui/controls/Form.h"

#include <QApplication>
#include <QFont>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

#include <string>
#include <vector>

namespace LayoutChecks {

// The windows are measured in the program's own application font, set up as
// the program sets it up at start, not in whatever the machine running the
// test happens to default to. Holds that font while it lives.
class WindowsFont {
public:
    WindowsFont() : kept_(QApplication::font()) { AppFonts::SetUp(); }
    ~WindowsFont() { QApplication::setFont(kept_); }
    WindowsFont(const WindowsFont&) = delete;
    WindowsFont& operator=(const WindowsFont&) = delete;

private:
    QFont kept_;
};

inline std::string NameOf(const ControlDesign& row)
{
    return row.Name.toStdString() + (row.SetIndex >= 0 ? "#" + std::to_string(row.SetIndex) : "");
}

inline std::string SizeText(QSize size)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// The rectangle a label's text takes inside the label, where the label draws it.
inline QRect LabelTextRect(const QLabel& label)
{
    const QRect room = label.contentsRect().marginsRemoved(QMargins(label.margin(), label.margin(), label.margin(),
                                                                    label.margin()));
    const int flags = int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    return label.fontMetrics().boundingRect(room, flags, label.text());
}

// The room a label has for its text.
inline QRect LabelRoom(const QLabel& label)
{
    return label.contentsRect().marginsRemoved(QMargins(label.margin(), label.margin(), label.margin(),
                                                        label.margin()));
}

// The size a check box's or radio button's caption needs: the style's
// indicator, the spacing after it and the text.
inline QSize IndicatorCaptionSize(const QAbstractButton& button, bool radio)
{
    const QStyle* style = button.style();
    const int indicator = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth,
                                             nullptr, &button);
    const int spacing = style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing,
                                           nullptr, &button);
    const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    return QSize(indicator + spacing + text.width(), text.height());
}

// The width a push button needs for its caption: the text and the style's
// button margin and frame on either side.
inline int ButtonCaptionWidth(const QPushButton& button)
{
    const QStyle* style = button.style();
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    return button.fontMetrics().size(Qt::TextShowMnemonic, button.text()).width() + margin + 2 * frame;
}

// The width a combo box needs to show its widest item whole: the style's
// frame, arrow and margins around the text.
inline int ComboItemsWidth(const QComboBox& combo)
{
    int widest = 0;
    for (int i = 0; i < combo.count(); ++i)
        widest = std::max(widest, combo.fontMetrics().horizontalAdvance(combo.itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    // What the box keeps for itself beside the field (frame, arrow), plus the
    // text's margin inside the field as the style draws it.
    return widest + (combo.width() - field.width()) + 4;
}

// The width a tab needs to show its caption whole, as its bar lays a tab out
// when nothing shortens it: a bar of that one tab in the bar's font, shape
// and style sheet.
inline int TabCaptionWidth(const QTabBar& bar, int index)
{
    QTabBar probe;
    probe.setStyleSheet(bar.styleSheet());
    probe.setFont(bar.font());
    probe.setShape(bar.shape());
    probe.setDocumentMode(bar.documentMode());
    probe.setIconSize(bar.iconSize());
    probe.setElideMode(Qt::ElideNone);
    probe.addTab(bar.tabIcon(index), bar.tabText(index));
    return probe.sizeHint().width();
}

// The part of a tab bar that shows tabs: the whole bar, or the part left of
// its scroll buttons while it shows them.
inline int TabBarRoom(const QTabBar& bar)
{
    int room = bar.width();
    for (const QToolButton* arrow : bar.findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (arrow->isVisible()) room = std::min(room, arrow->x());
    return room;
}

// The width a line edit shows its text in: its contents inside the style's
// frame and its text margins, less the 2 pixels the field keeps on either
// side of the text, as the field lays out its line.
inline int LineEditTextRoom(const QLineEdit& edit)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.contentsRect();
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    return contents.marginsRemoved(edit.textMargins()).width() - 2 * 2;
}

// The width a line edit's text takes with the text cursor after it (a pixel
// and the cursor): a field whose room is narrower scrolls its text and shows
// only its end.
inline int LineEditTextWidth(const QLineEdit& edit)
{
    return edit.fontMetrics().horizontalAdvance(edit.displayText()) + 1 +
           edit.style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, &edit);
}

// The title a window's title bar shows: its own, or the application's name
// while it has none.
inline QString ShownTitle(const QWidget& window)
{
    return window.windowTitle().isEmpty() ? QGuiApplication::applicationDisplayName() : window.windowTitle();
}

// The width a window's title bar leaves for the title, as the style lays a
// title bar out at the window's width with the window's icon and the
// minimize, maximize and close buttons (what a window manager may draw for
// any window, a dialog's too), and the width the title takes there, in the
// bold face title bars use.
inline int TitleRoom(const QWidget& window)
{
    QStyleOptionTitleBar option;
    option.initFrom(&window);
    option.rect = QRect(0, 0, window.width(), window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
    option.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    option.text = ShownTitle(window);
    return window.style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, &window).width();
}

inline int TitleWidth(const QWidget& window)
{
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(ShownTitle(window));
}

// A window (a message box, a Form's window) whose title is wider than its
// title bar leaves for it: a window manager shortens it.
inline std::vector<std::string> TitleFaults(const QWidget& window)
{
    const int room = TitleRoom(window);
    const int need = TitleWidth(window);
    if (need <= room) return {};
    return {"the title \"" + ShownTitle(window).toStdString() + "\" needs " + std::to_string(need) +
            " pixels, the title bar of a window " + std::to_string(window.width()) + " wide leaves " +
            std::to_string(room)};
}

// Where a control draws, in its parent: a label only its text, a check box or
// radio button its indicator and caption, any other control its whole rectangle.
inline QRect DrawnRect(const QWidget& control)
{
    if (auto* label = qobject_cast<const QLabel*>(&control))
        return label->text().isEmpty() ? QRect() : LabelTextRect(*label).translated(label->pos());
    if (auto* radio = qobject_cast<const QRadioButton*>(&control))
        return QRect(radio->pos(), QSize(std::min(radio->width(), IndicatorCaptionSize(*radio, true).width()),
                                         radio->height()));
    if (auto* check = qobject_cast<const QCheckBox*>(&control))
        return QRect(check->pos(), QSize(std::min(check->width(), IndicatorCaptionSize(*check, false).width()),
                                         check->height()));
    return control.geometry();
}

// Shows every page of every tab panel of the window once (the Form places a
// page's controls when the page is first shown), then the page each panel
// showed before.
inline void ShowEveryPage(const Form& form)
{
    for (const ControlDesign& row : form.Design().Controls) {
        if (row.Kind != ControlKind::Tabs) continue;
        auto* panel = form.Control<QTabWidget>(row.Name, row.SetIndex);
        const int shown = panel->currentIndex();
        for (int i = 0; i < panel->count(); ++i) {
            panel->setCurrentIndex(i);
            QApplication::processEvents();
        }
        panel->setCurrentIndex(shown);
        QApplication::processEvents();
    }
}

inline std::vector<std::string> CaptionFaults(const Form& form)
{
    std::vector<std::string> faults;
    auto fault = [&faults](const ControlDesign& row, const std::string& what) {
        faults.push_back(NameOf(row) + ": " + what);
    };
    for (const ControlDesign& row : form.Design().Controls) {
        QWidget* control = form.Control(row.Name, row.SetIndex);
        // A control the window keeps hidden shows its caption only once the
        // window has given it its own text.
        if (!control || control->isHidden()) continue;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            if (label->text().isEmpty()) continue;
            const QRect room = LabelRoom(*label);
            const QRect text = LabelTextRect(*label);
            if (label->wordWrap()) {
                if (text.height() > room.height())
                    fault(row, "\"" + label->text().toStdString() + "\" wraps to " + std::to_string(text.height()) +
                                   " pixels, the label is " + std::to_string(room.height()) + " high");
                else if (text.width() > room.width())
                    fault(row, "a word of \"" + label->text().toStdString() + "\" is wider than the label");
            } else if (text.width() > room.width() || text.height() > room.height()) {
                fault(row, "\"" + label->text().toStdString() + "\" needs " + SizeText(text.size()) +
                               ", the label has " + SizeText(room.size()));
            }
            // A sibling drawn over the text hides it: one that stacks above
            // the label (a later child); a backdrop below it hides nothing.
            const QObjectList& siblings = label->parentWidget()->children();
            for (qsizetype i = siblings.indexOf(label) + 1; i < siblings.size(); ++i) {
                auto* other = qobject_cast<QWidget*>(siblings.at(i));
                if (!other || other->isHidden() || other->isWindow()) continue;
                const QRect cover = DrawnRect(*other).intersected(text.translated(label->pos()));
                if (cover.isEmpty()) continue;
                fault(row, other->objectName().toStdString() + " covers the text \"" + label->text().toStdString() +
                               "\"");
            }
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
            if (check->text().isEmpty()) continue;
            const QSize need = IndicatorCaptionSize(*check, false);
            if (need.width() > check->width() || need.height() > check->height())
                fault(row, "\"" + check->text().toStdString() + "\" needs " + SizeText(need) + ", the box is " +
                               SizeText(check->size()));
        } else if (auto* radio = qobject_cast<QRadioButton*>(control)) {
            if (radio->text().isEmpty()) continue;
            const QSize need = IndicatorCaptionSize(*radio, true);
            if (need.width() > radio->width() || need.height() > radio->height())
                fault(row, "\"" + radio->text().toStdString() + "\" needs " + SizeText(need) + ", the button is " +
                               SizeText(radio->size()));
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            if (button->text().isEmpty()) continue;
            const int need = ButtonCaptionWidth(*button);
            const int height = button->fontMetrics().height();
            if (need > button->width() || height > button->height())
                fault(row, "\"" + button->text().toStdString() + "\" needs " + SizeText(QSize(need, height)) +
                               ", the button is " + SizeText(button->size()));
        } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
            if (group->title().isEmpty()) continue;
            const int need = group->minimumSizeHint().width();
            if (need > group->width())
                fault(row, "the title \"" + group->title().toStdString() + "\" needs " + std::to_string(need) +
                               " pixels, the box is " + std::to_string(group->width()) + " wide");
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            if (combo->count() == 0) continue;
            const int need = ComboItemsWidth(*combo);
            if (need > combo->width())
                fault(row, "its widest item needs " + std::to_string(need) + " pixels, the box is " +
                               std::to_string(combo->width()) + " wide");
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            if (edit->displayText().isEmpty()) continue;
            const int need = LineEditTextWidth(*edit);
            const int room = LineEditTextRoom(*edit);
            if (need > room)
                fault(row, "the text \"" + edit->displayText().toStdString() + "\" needs " + std::to_string(need) +
                               " pixels, the field shows " + std::to_string(room));
        } else if (auto* panel = qobject_cast<QTabWidget*>(control)) {
            const QTabBar& bar = *panel->tabBar();
            const int room = TabBarRoom(bar);
            int all = 0;
            for (int i = 0; i < bar.count(); ++i)
                if (bar.isTabVisible(i)) all += TabCaptionWidth(bar, i);
            for (int i = 0; i < bar.count(); ++i) {
                if (!bar.isTabVisible(i) || bar.tabText(i).isEmpty()) continue;
                const QString text = bar.tabText(i);
                const QRect tab = bar.tabRect(i);
                const int need = TabCaptionWidth(bar, i);
                if (tab.width() < need)
                    fault(row, "the tab \"" + text.toStdString() + "\" is cut to " + std::to_string(tab.width()) +
                                   " pixels, it needs " + std::to_string(need));
                else if (tab.left() < 0 || tab.right() >= room)
                    fault(row, "the tab \"" + text.toStdString() + "\" lies past the end of its bar: the tabs need " +
                                   std::to_string(all) + " pixels, the bar shows " + std::to_string(room));
            }
        }
    }
    if (form.Window()->isWindow())
        for (const std::string& title : TitleFaults(*form.Window()))
            faults.push_back(form.Design().Name.toStdString() + ": " + title);
    return faults;
}

}  // namespace LayoutChecks
