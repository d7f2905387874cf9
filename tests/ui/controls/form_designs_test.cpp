// One test over every window's design table: each control is there with its
// name and kind, in its container and inside its window at design size,
// anchored edges keep their distances while the window grows and shrinks, and
// the tab order takes the controls of each container in the table's order,
// each once, and no control that takes focus is left out of the order; at the
// program's own fonts, every caption fits its control and no control hides a
// label's text.

#include "controls/CaptionFaults.h"
#include "ui/app/AppFonts.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/Form.h"
#include "ui/program/FormWindows.h"
#include "ui/program/Startup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using Controls::AnchorBottom;
using Controls::AnchorLeft;
using Controls::AnchorRight;
using Controls::AnchorTop;

// Holds every window of the program against its own design table, then tries the checks themselves
// on small hand-made tables. The fixture takes an index into FormWindows(), makes and shows that
// window, and the parameterised tests compare the live widgets with the table's rows. The tab
// order and caption checks return their faults as strings, so one run reports them all and the
// later tests can compare the wording. Tab pages have to be visited before positions are read,
// because a control on a page is placed only once the page has been shown.
const char* ClassOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label: return "QLabel";
    case ControlKind::Button: return "QPushButton";
    case ControlKind::Check: return "QCheckBox";
    case ControlKind::Radio: return "QRadioButton";
    case ControlKind::Combo: return "QComboBox";
    case ControlKind::Edit: return "QLineEdit";
    case ControlKind::TextEdit: return "QTextEdit";
    case ControlKind::PlainTextEdit: return "QPlainTextEdit";
    case ControlKind::List: return "QListWidget";
    case ControlKind::Tree: return "QTreeWidget";
    case ControlKind::Tabs: return "QTabWidget";
    case ControlKind::Frame: return "QFrame";
    case ControlKind::Group: return "QGroupBox";
    case ControlKind::Slider: return "QSlider";
    case ControlKind::Spin: return "QSpinBox";
    case ControlKind::Progress: return "QProgressBar";
    case ControlKind::Page:
    // These two kinds promise no more than some widget, so the later inherits() check passes for
    // whatever class they have.
    case ControlKind::Custom: return "QWidget";
    }
    return "QWidget";
}

// What is wrong with the tab order of a window built by a Form: a control
// that takes focus by Tab without a tab index in its table, and a container
// whose controls the focus chain does not take in the table's order, each once.
std::vector<std::string> TabOrderFaults(const Form& form)
{
    std::vector<std::string> faults;
    // Grouped by the real parent widget, since the order is judged within one container at a time.
    // The map sorts by pointer, so the order of faults between containers is not fixed.
    std::map<QWidget*, std::vector<std::pair<int, QWidget*>>> expected;
    for (const ControlDesign& row : form.Design().Controls) {
        QWidget* control = form.Control(row.Name, row.SetIndex);
        // TabFocus is one bit of the policy: StrongFocus and WheelFocus include it, ClickFocus and
        // NoFocus do not. Rows without a widget are passed over here; the test of names and kinds
        // fails on them.
        if (!control || !(control->focusPolicy() & Qt::TabFocus)) continue;
        if (row.TabIndex < 0) {
            faults.push_back(row.Name.toStdString() + (row.SetIndex >= 0 ? "#" + std::to_string(row.SetIndex) : "") +
                             " takes focus but has no tab index");
            // Left out of the expected order, so that a missing index is reported once and not
            // again as a wrong order.
            continue;
        }
        expected[control->parentWidget()].push_back({row.TabIndex, control});
    }
    std::vector<QWidget*> chain;
    QWidget* start = form.Window();
    // Goes round the ring once, from the window back to itself. The chain also holds labels,
    // containers and the inner parts of compound widgets, which are filtered out below.
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) chain.push_back(w);
    for (auto& [parent, controls] : expected) {
        const std::string where = "in " + parent->objectName().toStdString();
        // Stable, so controls that share a tab index keep the order of their rows.
        std::stable_sort(controls.begin(), controls.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<QWidget*> want;
        // Never empty, because a map entry comes into being only with its first control; that
        // makes want.front() valid below.
        for (const auto& entry : controls) want.push_back(entry.second);
        std::vector<QWidget*> seen;
        for (QWidget* w : chain)
            if (std::find(want.begin(), want.end(), w) != want.end()) seen.push_back(w);
        // The chain is a ring: start where the container's first control is.
        const auto first = std::find(seen.begin(), seen.end(), want.front());
        if (first == seen.end()) {
            faults.push_back(where + ": " + want.front()->objectName().toStdString() + " is not in the focus chain");
            continue;
        }
        // With A B C wanted, a chain met as C A B turns into A B C and passes, while C B A turns
        // into A C B and fails.
        std::rotate(seen.begin(), first, seen.end());
        // Comparing whole lists also catches a control other than the first that is absent from
        // the chain, since the lengths then differ.
        if (seen != want) {
            std::string order;
            for (QWidget* w : seen) order += " " + w->objectName().toStdString();
            faults.push_back(where + ": the focus chain takes" + order + ", not the table's order");
        }
    }
    return faults;
}

// Names each test instance after its window. GoogleTest takes only letters, digits and underscores
// here and wants no name twice, so the names in the window table have to follow the same rule.
std::string NameOf(const ::testing::TestParamInfo<size_t>& info)
{
    return FormWindows().at(info.param).Name.toStdString();
}


// Gives each test a newly made, shown window, while the font is set once for the whole suite
// because it belongs to the application and not to a window.
class FormDesigns : public ::testing::TestWithParam<size_t> {
protected:
    static void SetUpTestSuite()
    {
        // The desktop's default face, which the program's own font replaces.
        desktop_ = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        // Made after the other face is set, so that it has something to replace and that face is
        // what it puts back when deleted.
        font_ = new LayoutChecks::WindowsFont;
    }
    static void TearDownTestSuite()
    {
        // Must come before the desktop font is restored: deleting this object sets the font it
        // found, which would otherwise overwrite the restored one and leak into later suites.
        delete font_;
        font_ = nullptr;
        QApplication::setFont(desktop_);
    }
    void SetUp() override
    {
        window_ = FormWindows().at(GetParam()).Make();
        // A fatal failure in SetUp skips the test's body but not TearDown, which therefore tests
        // the window for null.
        ASSERT_NE(window_, nullptr);
        // Form is a separate base beside QWidget, as in TableWindow below, so getting from one to
        // the other takes a dynamic_cast.
        form_ = dynamic_cast<Form*>(window_.data());
        ASSERT_NE(form_, nullptr) << "the window is not built by a Form";
        window_->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (window_) {
            window_->hide();
            delete window_.data();
        }
    }

    const FormDesign& Design() const { return form_->Design(); }
    QWidget* Content() const { return form_->Content(); }

    // The widget whose edges a control's anchors hold to: its tab panel for a
    // control on a page, else its parent.
    QWidget* AnchorFrame(QWidget* control) const
    {
        QWidget* parent = control->parentWidget();
        // Null when the parent has no row of its own; the parent itself is then the frame.
        const ControlDesign* row = form_->DesignOf(parent);
        if (row && row->Kind == ControlKind::Page) {
            // Qt puts a page in a stacked widget inside the QTabWidget, so the panel is not the
            // page's direct parent and has to be looked for further up.
            for (QWidget* up = parent->parentWidget(); up; up = up->parentWidget())
                if (auto* panel = qobject_cast<QTabWidget*>(up)) return panel;
        }
        return parent;
    }

    // Shows every page of every panel once, so the paged controls are placed.
    void VisitPages()
    {
        // Leaves each panel on its last page, so a test must not count on the first page being
        // current afterwards.
        for (const ControlDesign& row : Design().Controls) {
            if (row.Kind != ControlKind::Tabs) continue;
            auto* panel = form_->Control<QTabWidget>(row.Name, row.SetIndex);
            for (int i = 0; i < panel->count(); ++i) {
                panel->setCurrentIndex(i);
                // Lets the page just shown take its size and place its controls before the next
                // one replaces it.
                QApplication::processEvents();
            }
        }
    }

    // Distances of the control to the edges of its anchor frame: left, top, right, bottom.
    QMargins Distances(QWidget* control) const
    {
        QWidget* frame = AnchorFrame(control);
        // mapTo needs an ancestor of the control, which AnchorFrame guarantees: it returns the
        // parent or a panel above it.
        const QRect r(control->mapTo(frame, QPoint(0, 0)), control->size());
        // QRect::right() is left + width - 1, hence the extra 1. A control at x = 20, 100 wide, in
        // a frame of 400 has right() = 119 and a right distance of 400 - 119 - 1 = 280.
        return QMargins(r.left(), r.top(), frame->width() - r.right() - 1, frame->height() - r.bottom() - 1);
    }

    // A QPointer, so it turns null if the window is destroyed during a test and TearDown does not
    // delete it twice. form_ points into the same object and is valid only as long as it lives.
    QPointer<QWidget> window_;
    Form* form_ = nullptr;
    static inline LayoutChecks::WindowsFont* font_ = nullptr;
    static inline QFont desktop_;
};

TEST_P(FormDesigns, EveryControlIsThereWithItsNameAndKindInsideTheWindow)
{
    const QRect window(QPoint(0, 0), Design().Size);
    EXPECT_EQ(window_->objectName(), Design().Name);
    VisitPages();
    for (const ControlDesign& row : Design().Controls) {
        SCOPED_TRACE(row.Name.toStdString() + (row.SetIndex >= 0 ? "#" + std::to_string(row.SetIndex) : ""));
        QWidget* control = form_->Control(row.Name, row.SetIndex);
        // Fatal, because the lines below use the pointer; the test stops at the first missing
        // control.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->objectName(), row.Name);
        // A subclass passes too, so a window may use its own button class for a Button row.
        EXPECT_TRUE(control->inherits(ClassOf(row.Kind))) << control->metaObject()->className();
        if (row.SetIndex >= 0) {
            EXPECT_EQ(control->property("index").toInt(), row.SetIndex);
        }
        // The tab panel decides a page's parent and size, so neither is held against the table.
        if (row.Kind == ControlKind::Page) continue;
        // An unknown container name gives null here and so fails the comparison with the real
        // parent.
        QWidget* container = row.Container.isEmpty() ? Content() : form_->Control(row.Container);
        EXPECT_EQ(control->parentWidget(), container) << "not in its container";
        EXPECT_TRUE(window.contains(row.Rect)) << "designed outside the window";
        // The table's rectangles count from the content's corner even for nested controls. A
        // control at (5, 5) in a frame at (10, 20) must have a rectangle starting at (15, 25).
        const QRect placed(control->mapTo(Content(), QPoint(0, 0)), control->size());
        EXPECT_EQ(placed, row.Rect) << "not where the table puts it";
    }
}

TEST_P(FormDesigns, AnchoredEdgesKeepTheirDistancesWhenTheWindowGrowsAndShrinks)
{
    const QSize design = Design().Size;
    // Grows by 160 x 120 unless the maximum stops it, each direction by itself. A 400 x 300 design
    // with a maximum of 500 x 1000 is tested at 500 x 420.
    const QSize most = Content()->maximumSize().boundedTo(design + QSize(160, 120));
    const QSize least = Content()->minimumSize();
    // A window of fixed size cannot be resized: nothing moves.
    if (most == design && least == design) return;

    VisitPages();
    // Taken at design size and used as the reference for every later size. Controls without
    // anchors are left out, as they have no distance to keep.
    std::map<QWidget*, QMargins> before;
    for (const ControlDesign& row : Design().Controls)
        if (row.Kind != ControlKind::Page && row.Anchors != 0)
            before[form_->Control(row.Name, row.SetIndex)] = Distances(form_->Control(row.Name, row.SetIndex));

    // Coming back to the design size after both extremes shows whether the resizes left a control
    // shifted.
    for (const QSize size : {most, least, design}) {
        Content()->resize(size);
        QApplication::processEvents();
        // Pages hidden during the resize get their new size only when shown, so they are visited
        // again before measuring.
        VisitPages();
        for (const ControlDesign& row : Design().Controls) {
            if (row.Kind == ControlKind::Page || row.Anchors == 0) continue;
            SCOPED_TRACE(row.Name.toStdString() + " at " + std::to_string(size.width()) + "x" +
                         std::to_string(size.height()));
            QWidget* control = form_->Control(row.Name, row.SetIndex);
            const QMargins now = Distances(control);
            // Both loops skip the same rows, so the entry exists. Were the conditions to differ,
            // operator[] would quietly add zero margins and the comparison would be against those.
            const QMargins was = before[control];
            // Each edge is judged by itself. A control held left and right has to keep both
            // distances, which it can do only by changing its width.
            if (row.Anchors & AnchorLeft) {
                EXPECT_EQ(now.left(), was.left());
            }
            if (row.Anchors & AnchorTop) {
                EXPECT_EQ(now.top(), was.top());
            }
            if (row.Anchors & AnchorRight) {
                EXPECT_EQ(now.right(), was.right());
            }
            if (row.Anchors & AnchorBottom) {
                EXPECT_EQ(now.bottom(), was.bottom());
            }
        }
    }
}

TEST_P(FormDesigns, TheTabOrderTakesEachContainersControlsInTheTablesOrderOnce)
{
    // ADD_FAILURE does not end the test, so every fault of the window is listed.
    for (const std::string& fault : TabOrderFaults(*form_)) ADD_FAILURE() << fault;
}

TEST_P(FormDesigns, EveryCaptionFitsItsControlAndNoControlHidesALabel)
{
    VisitPages();
    for (const std::string& fault : LayoutChecks::CaptionFaults(*form_)) ADD_FAILURE() << fault;
}

// A window of a hand-made table, for the checks' own cases.
class TableWindow : public QWidget, public Form {
public:
    // QWidget is the first base, so it is fully built when Form receives this and puts the
    // controls on it.
    explicit TableWindow(const FormDesign& design) : QWidget(nullptr), Form(this, design) {}
};

TEST(TabOrderCheck, FailsOnAFocusableControlWithoutATabIndexOnly)
{
    using K = ControlKind;
    // Only the button's tab index varies. The label's row names none, which must be accepted
    // because a label takes no focus.
    auto design = [](int buttonTabIndex) {
        return FormDesign{QStringLiteral("frmTabOrderCase"),
                          QStringLiteral("Case"),
                          QSize(200, 100),
                          {},
                          {},
                          {
                              {QStringLiteral("lblName"), K::Label, QRect(10, 10, 80, 20), 0, QStringLiteral("Name:"), {}},
                              {QStringLiteral("txtName"), K::Edit, QRect(90, 10, 100, 22), 0, {}, {}, 0},
                              {QStringLiteral("cmdOK"), K::Button, QRect(10, 60, 80, 22), 0, QStringLiteral("OK"), {},
                               buttonTabIndex},
                          }};
    };
    {
        TableWindow window(design(-1));
        const std::vector<std::string> faults = TabOrderFaults(window);
        // Fatal, since front() on an empty list would be undefined.
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults.front(), "cmdOK takes focus but has no tab index");
    }
    {
        // The label takes no focus: it needs no index.
        TableWindow window(design(1));
        EXPECT_TRUE(TabOrderFaults(window).empty());
    }
}

TEST(CaptionCheck, MeasuresInTheProgramsOwnFontWhateverTheDesktopsDefault)
{
    const QFont kept = QApplication::font();
    // Starts from a face other than the program's, so the checks below cannot pass just because
    // the desktop already uses the right one.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    {
        const LayoutChecks::WindowsFont font;
        EXPECT_EQ(QApplication::font(), AppFonts::ApplicationFont()) << "the font the program sets at start";
        // QFontInfo tells the font really found, whereas QFont repeats the one asked for. The test
        // therefore also fails where Liberation Sans is not installed.
        const QFontInfo info(QApplication::font());
        EXPECT_EQ(info.family(), QStringLiteral("Liberation Sans"));
        EXPECT_EQ(info.pointSize(), 10);
        // A window made now takes it.
        TableWindow window(FormDesign{QStringLiteral("frmFontCase"), QStringLiteral("Case"), QSize(200, 60), {}, {},
                                      {{QStringLiteral("lblName"), ControlKind::Label, QRect(10, 10, 80, 20), 0,
                                        QStringLiteral("Name:"), {}}}});
        EXPECT_EQ(QFontInfo(window.Control<QLabel>(QStringLiteral("lblName"))->font()).family(),
                  QStringLiteral("Liberation Sans"));
    }
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("DejaVu Sans")) << "the check gives the font back";
    QApplication::setFont(kept);
}

TEST(CaptionCheck, FailsOnALabelOneCharacterTooNarrowAndOnAControlOverItsText)
{
    using K = ControlKind;
    const LayoutChecks::WindowsFont font;
    // The expected sizes below are measured in this font, so a substitute face stops the test here
    // with a clear cause.
    ASSERT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("Liberation Sans"));
    const QString caption = QStringLiteral("Display Order:");
    // The caption starts at the label's left edge, x = 10, so its text ends at 10 + fits and the
    // cases place the box relative to that point.
    const int fits = QFontMetrics(QApplication::font()).horizontalAdvance(caption);
    const int lastCharacter = QFontMetrics(QApplication::font()).horizontalAdvance(QLatin1Char(':'));
    const int line =
        QFontMetrics(QApplication::font()).boundingRect(QRect(0, 0, 2 * fits, 20), Qt::AlignLeft | Qt::AlignVCenter, caption).height();
    auto design = [&caption](int labelWidth, int editLeft) {
        return FormDesign{QStringLiteral("frmCaptionCase"),
                          QStringLiteral("Case"),
                          QSize(300, 100),
                          {},
                          {},
                          {
                              {QStringLiteral("lblLevel"), K::Label, QRect(10, 10, labelWidth, 20), 0, caption, {}},
                              {QStringLiteral("txtLevel"), K::Edit, QRect(editLeft, 10, 50, 22), 0, {}, {}, 0},
                          }};
    };
    struct Case {
        const char* What;
        int LabelWidth;
        int EditLeft;
        std::vector<std::string> Faults;
    };
    // Taking fits as 90, the text runs from 10 to 100. A box at 104 is clear of it and one at 95
    // covers its last 5 pixels. In the last case the label reaches to 140, so the box at 104 lies
    // over the label but not over its text.
    const std::vector<Case> cases{
        {"the caption fits and the box sits beside it", fits, 10 + fits + 4, {}},
        {"one character short",
         fits - lastCharacter,
         10 + fits + 4,
         {"lblLevel: \"Display Order:\" needs " + std::to_string(fits) + "x" + std::to_string(line) +
          ", the label has " + std::to_string(fits - lastCharacter) + "x20"}},
        {"the box over the caption's end", fits + 20, 10 + fits - 5, {"lblLevel: txtLevel covers the text \"Display Order:\""}},
        // Over the label's empty end, past its text, the box hides nothing.
        {"the box over the label past its text", fits + 40, 10 + fits + 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TableWindow window(design(c.LabelWidth, c.EditLeft));
        // Compares the whole list, so an extra fault fails a case as surely as a missing one.
        EXPECT_EQ(LayoutChecks::CaptionFaults(window), c.Faults);
    }
}

TEST(CaptionCheck, MeasuresWrappedLabelsByHeightAndButtonsWithTheirMargins)
{
    using K = ControlKind;
    const LayoutChecks::WindowsFont font;
    const int line = QFontMetrics(QApplication::font()).height();
    // The label stays 120 pixels wide and only its height varies: four lines must be enough for
    // the wrapped note, two must not.
    auto design = [](int labelHeight, int buttonWidth) {
        return FormDesign{QStringLiteral("frmCaptionCase"),
                          QStringLiteral("Case"),
                          QSize(300, 200),
                          {},
                          {},
                          {
                              {QStringLiteral("lblNote"), K::Label, QRect(10, 10, 120, labelHeight), 0,
                               QStringLiteral("Use a number to have the units appear in the order you want."), {}},
                              {QStringLiteral("cmdGo"), K::Button, QRect(10, 150, buttonWidth, 22), 0,
                               QStringLiteral("&Update List"), {}, 0},
                          }};
    };
    {
        TableWindow window(design(4 * line, 100));
        // Wrapping has to be on before the check, as a QLabel otherwise keeps the note on one
        // line, far wider than 120 pixels.
        window.Control<QLabel>(QStringLiteral("lblNote"))->setWordWrap(true);
        EXPECT_TRUE(LayoutChecks::CaptionFaults(window).empty());
    }
    {
        TableWindow window(design(2 * line, 100));
        window.Control<QLabel>(QStringLiteral("lblNote"))->setWordWrap(true);
        const std::vector<std::string> faults = LayoutChecks::CaptionFaults(window);
        ASSERT_EQ(faults.size(), 1u);
        // Only the start is compared, because the sizes that follow depend on the font.
        EXPECT_NE(faults.front().find("lblNote: \"Use a number"), std::string::npos) << faults.front();
    }
    {
        // The text alone would fit; with the button's own margins it does not.
        const int text = QFontMetrics(QApplication::font()).size(Qt::TextShowMnemonic, QStringLiteral("&Update List")).width();
        TableWindow window(design(4 * line, text + 1));
        window.Control<QLabel>(QStringLiteral("lblNote"))->setWordWrap(true);
        const std::vector<std::string> faults = LayoutChecks::CaptionFaults(window);
        ASSERT_EQ(faults.size(), 1u);
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // text begins with this prefix.
        EXPECT_EQ(faults.front().rfind("cmdGo: ", 0), 0u) << faults.front();
    }
}

TEST(CaptionCheck, FailsOnATabPastItsBarAFieldsCutTextAndACutTitleOnly)
{
    using K = ControlKind;
    const LayoutChecks::WindowsFont font;
    const QStringList tabs{QStringLiteral("Camp"), QStringLiteral("Dates"), QStringLiteral("Terminology")};
    // The row the style's own tabs take, without the Form.
    QTabWidget plain;
    // The tab widget takes ownership of each page.
    for (const QString& tab : tabs) plain.addTab(new QWidget, tab);
    // The full width of the three tabs as the style draws them; the cases set the panel wider,
    // slightly narrower and half as wide.
    const int styleRow = plain.tabBar()->sizeHint().width();
    const QString word = QStringLiteral("Counselor at Large");
    const int wordWidth = QFontMetrics(QApplication::font()).horizontalAdvance(word);
    // Panel, field and window widths vary separately, so each case can provoke one kind of fault
    // while the other parts have room.
    auto design = [&](int panelWidth, int fieldWidth, QSize window) {
        std::vector<ControlDesign> rows{
            {QStringLiteral("tabCase"), K::Tabs, QRect(10, 10, panelWidth, 100), 0, {}, {}, 0},
            {QStringLiteral("txtWord"), K::Edit, QRect(10, 120, fieldWidth, 22), 0, word, {}, 1},
        };
        for (int i = 0; i < tabs.size(); ++i)
            rows.push_back({QStringLiteral("page%1").arg(i), K::Page, {}, 0, tabs[i], QStringLiteral("tabCase")});
        return FormDesign{QStringLiteral("frmTabCase"), QStringLiteral("Configure Camp and Schedule"), window, {}, {},
                          rows};
    };
    // Wide enough for the title, so the title fault appears only in the case that gives its own
    // window size.
    const QSize roomy(600, 160);
    struct Case {
        const char* What;
        int PanelWidth, FieldWidth;
        QSize Window;
        std::vector<std::string> Starts;   // each fault's start, in order
    };
    const std::vector<Case> cases{
        {"all fits", styleRow + 20, wordWidth + 40, roomy, {}},
        // The Form narrows tabs that the style's spacing makes too wide.
        {"tabs that fit only narrowed", styleRow - 10, wordWidth + 40, roomy, {}},
        {"tabs past the bar", styleRow / 2, wordWidth + 40, roomy,
         {"tabCase: the tab \"Dates\" lies past", "tabCase: the tab \"Terminology\" lies past"}},
        {"a field that shows the end of its text", styleRow + 20, wordWidth, roomy,
         {"txtWord: the text \"Counselor at Large\" needs"}},
        {"a title cut by its bar", styleRow + 20, wordWidth + 40, QSize(std::max(styleRow + 40, 200), 160),
         {"frmTabCase: the title \"Configure Camp and Schedule\" needs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TableWindow window(design(c.PanelWidth, c.FieldWidth, c.Window));
        // Shown, unlike the windows of the earlier caption cases, so that the tab bar has laid out
        // its tabs before they are measured.
        window.show();
        QApplication::processEvents();
        const std::vector<std::string> faults = LayoutChecks::CaptionFaults(window);
        // Fatal, because the loop below indexes the expected starts by the number of faults found.
        ASSERT_EQ(faults.size(), c.Starts.size()) << ::testing::PrintToString(faults);
        for (size_t i = 0; i < faults.size(); ++i) EXPECT_EQ(faults[i].rfind(c.Starts[i], 0), 0u) << faults[i];
        window.hide();
    }
}

// Runs while GoogleTest registers the tests, before any fixture exists, so it only counts the
// entries and makes no window.
std::vector<size_t> AllWindows()
{
    std::vector<size_t> indexes;
    for (size_t i = 0; i < FormWindows().size(); ++i) indexes.push_back(i);
    return indexes;
}

// A window added to FormWindows() gets all four parameterised tests without a change here.
INSTANTIATE_TEST_SUITE_P(Windows, FormDesigns, ::testing::ValuesIn(AllWindows()), NameOf);

}  // namespace
