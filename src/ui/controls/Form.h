#pragma once
// Every window is declared by a design table, one row per control: its name
// and kind, its rectangle in the window at design size, the edges it keeps
// when the window is resized, its caption, the container it sits in (a tab
// page, a frame, a group box), its place in the tab order and, for a member of
// a control set, its index in the set. The Form turns the table into the
// window's controls: it makes them (objectName = the control's name), places
// them, keeps their anchored edges (controls on tab pages too), sets the tab
// order and gives the window its remembered place. The window itself only
// wires the controls to its handlers and the handlers to store calls.
//
// A window derives from its Qt base (QWidget, QDialog, QMainWindow) and from
// Form, and hands the Form the widget the controls go on (the window itself,
// or a QMainWindow's central widget).

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QWidget;
class QTabWidget;

// The kinds of control a design table can hold. Custom makes the control with
// the row's own function (the program's own controls, or a Qt class with a
// setting the table cannot say).
enum class ControlKind {
    Label,
    Button,
    Check,
    Radio,
    Combo,
    Edit,
    TextEdit,
    PlainTextEdit,
    List,
    Tree,
    Tabs,      // a tab panel; its pages are rows of kind Page with the panel as container
    Page,      // a page of a tab panel; the caption is the tab's text
    Frame,
    Group,     // a group box with its caption as title
    Slider,
    Spin,
    Progress,
    Custom,
};

struct ControlDesign {
    QString Name;                 // objectName; shared by every member of a control set
    ControlKind Kind = ControlKind::Label;
    QRect Rect;                   // in the window at design size (a page's controls too)
    unsigned Anchors = 0;         // Controls::AnchorEdge bits; 0 = none (keeps its place)
    QString Caption = {};         // text, title or tab text; "&" marks a shortcut as Qt does
    QString Container = {};       // the container's name; empty = the window
    int TabIndex = -1;            // order of focus within its container; -1 = not in the order
    int SetIndex = -1;            // index of a member of a control set; -1 = a single control
    std::function<QWidget*(QWidget* parent)> Make = {};  // for ControlKind::Custom
};

struct FormDesign {
    QString Name;                 // the window's objectName and the key of its remembered place
    QString Title;
    QSize Size;                   // the window's (content's) design size
    QSize MinimumSize;            // empty: the design size
    QSize MaximumSize;            // empty: the design size (a fixed window)
    std::vector<ControlDesign> Controls;
};

class Form {
public:
    Form(QWidget* window, QWidget* content, const FormDesign& design);
    Form(QWidget* window, const FormDesign& design) : Form(window, window, design) {}
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const FormDesign& Design() const { return design_; }
    QWidget* Window() const { return window_; }
    QWidget* Content() const { return content_; }

    // The control of that name (and set index); nullptr when the table has none.
    QWidget* Control(const QString& name, int setIndex = -1) const;
    template <typename T>
    T* Control(const QString& name, int setIndex = -1) const
    {
        return qobject_cast<T*>(Control(name, setIndex));
    }
    // The members of a control set by index.
    QList<QWidget*> ControlSet(const QString& name) const;
    // The design row of a control (nullptr for none).
    const ControlDesign* DesignOf(const QWidget* control) const;

    // The window's remembered place (by the placement table), and remembering
    // it. Without a remembered place a window not shown yet is centred over
    // the window it is opened from, or its screen (Globals::PlaceOnOpen).
    void RestorePlace();
    void SavePlace();

private:
    QWidget* MakeControl(const ControlDesign& row, QWidget* parent);
    QWidget* ParentOf(const ControlDesign& row) const;
    void Place(const ControlDesign& row, QWidget* control);
    void PlacePage(QWidget* page);
    void ApplyTabOrder();
    class PageWatcher;

    QWidget* window_;
    QWidget* content_;
    FormDesign design_;
    QHash<QString, QWidget*> byName_;                 // "name" or "name#index"
    QHash<const QWidget*, const ControlDesign*> rows_;
    struct Paged {
        QWidget* Control;
        const ControlDesign* Row;
    };
    QHash<QWidget*, QList<Paged>> paged_;             // page -> its controls
    QHash<QWidget*, QTabWidget*> panelOfPage_;
    struct PagePlacement {
        QSize PanelSize;      // the panel's size the page's controls are placed for; invalid before the first time
        QPoint PageInPanel;   // where the page then lay in the panel
    };
    QHash<QWidget*, PagePlacement> pagePlacement_;
};

// One open window of a class at a time: Instance() makes it when none is open.
// A window that closes releases itself, so the next Instance() is a new one
// even before the closed one is deleted.
template <typename W>
class SingleWindow {
public:
    static W* OpenInstance() { return Open(); }
    static W* Instance()
    {
        if (!Open()) Open() = new W;
        return Open();
    }
    static void Release(const W* window)
    {
        if (Open() == window) Open() = nullptr;
    }

private:
    static QPointer<W>& Open()
    {
        static QPointer<W> window;
        return window;
    }
};
