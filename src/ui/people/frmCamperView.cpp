/*
 * Shows a camper's schedule as a picture, reached by choosing a bunk and then a camper. Instance
 * makes the single window and has Event_Opening load the bunks of the current day range. A bunk
 * selection fills the camper list, and a camper selection only asks for a repaint;
 * cvSchedule_Paint then reads the selected id itself and gets the grid image from grids_. The
 * steps read Data::DayBegin and Data::DayEnd afresh each time. Closing the window also runs
 * Menus::Quit.
 */
#include "ui/people/frmCamperView.h"

#include "data/Data.h"
#include "people/CamperViewLists.h"
#include "ui/app/Menus.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/Canvas.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPainter>

namespace {

// Takes no focus, so the keyboard stays with the two lists.
QWidget* MakeScheduleCanvas(QWidget* parent)
{
    auto* canvas = new Controls::Canvas(parent);
    canvas->setFocusPolicy(Qt::NoFocus);
    return canvas;
}

// Appends in the order given and removes nothing, so callers empty the list first. Constructing an
// item with the list as parent inserts it.
void FillViewerList(QListWidget* list, const std::vector<People::ViewerListEntry>& entries)
{
    for (const People::ViewerListEntry& entry : entries) {
        auto* item = new QListWidgetItem(entry.Text, list);
        item->setData(Qt::UserRole, entry.ID);
    }
}

// Returns 0 when nothing is selected, so an entry whose id is 0 would look the same as no
// selection.
qint64 SelectedViewerTag(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? 0 : selected.first()->data(Qt::UserRole).toLongLong();
}

}  // namespace

frmCamperView* frmCamperView::Instance()
{
    // An open window is returned untouched, which keeps its lists and selection; only a new one
    // goes through Event_Opening.
    if (frmCamperView* open = OpenInstance()) return open;
    frmCamperView* window = SingleWindow<frmCamperView>::Instance();
    window->Event_Opening();
    return window;
}

frmCamperView* frmCamperView::OpenInstance() { return SingleWindow<frmCamperView>::OpenInstance(); }

// The lists take 70 + 125 = 195 pixels, where the canvas begins. At the minimum width of 200 the
// canvas still has 5 pixels.
const FormDesign& frmCamperView::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    static const FormDesign design{
        QStringLiteral("frmCamperView"),
        QStringLiteral("Camper Schedule"),
        QSize(600, 400),
        // Narrower, the canvas would have no width left of its own.
        QSize(200, 64),
        QSize(32000, 32000),
        {
            {QStringLiteral("lstBunks"), K::List, QRect(0, 0, 70, 400), LTB, {}, {}, 0},
            {QStringLiteral("lstCampers"), K::List, QRect(70, 0, 125, 400), LTB, {}, {}, 1},
            {QStringLiteral("cvSchedule"), K::Custom, QRect(195, 0, 405, 400), AnchorAll, {}, {}, 2, -1,
             MakeScheduleCanvas},
        }};
    return design;
}

frmCamperView::frmCamperView() : QWidget(nullptr, Qt::Window), Form(this, DesignTable())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    lstBunks = Control<QListWidget>(QStringLiteral("lstBunks"));
    lstCampers = Control<QListWidget>(QStringLiteral("lstCampers"));
    cvSchedule = Control<Controls::Canvas>(QStringLiteral("cvSchedule"));
    for (QListWidget* list : {lstBunks, lstCampers}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    // Capturing this is sound because the canvas is a child of the window and does not outlive it.
    cvSchedule->Paint = [this](QPainter& g) { cvSchedule_Paint(g); };
    connect(lstBunks, &QListWidget::itemSelectionChanged, this, &frmCamperView::lstBunks_SelectionChanged);
    connect(lstCampers, &QListWidget::itemSelectionChanged, this, &frmCamperView::lstCampers_SelectionChanged);
}

void frmCamperView::Event_Opening()
{
    const std::optional<std::vector<People::ViewerListEntry>> bunks =
        People::BunksOfDayRange(Data::DayBegin, Data::DayEnd);
    // Without a result the window stays as built: empty lists and not maximized.
    if (!bunks) return;
    lstBunks->clear();
    lstCampers->clear();
    FillViewerList(lstBunks, *bunks);
    // The output kind stays as the user chose it: the canvas is an output of
    // its own, whatever Data::PrintTo says.
    setWindowState(windowState() | Qt::WindowMaximized);
}

void frmCamperView::Event_Closing() { Menus::Quit(); }

void frmCamperView::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // The base class handles the event first; if the close was refused, the window keeps its
    // single-instance place and nothing quits. Release comes before Event_Closing so that
    // Menus::Quit runs after that place is given up.
    if (!event->isAccepted()) return;
    SingleWindow<frmCamperView>::Release(this);
    Event_Closing();
}

void frmCamperView::lstBunks_SelectionChanged()
{
    // Clearing a list with a selected camper also signals lstCampers_SelectionChanged, so the old
    // schedule is painted over even if no new campers load.
    lstCampers->clear();
    const qint64 bunkId = SelectedViewerTag(lstBunks);
    if (bunkId == 0) return;
    const std::optional<std::vector<People::ViewerListEntry>> campers =
        People::CampersOfBunk(bunkId, Data::DayBegin, Data::DayEnd);
    if (campers) FillViewerList(lstCampers, *campers);
}

// update() only queues a paint, so several changes in a row can end in a single redraw.
void frmCamperView::lstCampers_SelectionChanged() { cvSchedule->update(); }

void frmCamperView::cvSchedule_Paint(QPainter& g)
{
    const QRect whole(QPoint(0, 0), cvSchedule->size());
    const qint64 staffId = SelectedViewerTag(lstCampers);
    QImage grid;
    if (staffId != 0) {
        // Set at each paint, before Grid is asked for the image, so that a changed canvas font is
        // taken up.
        grids_.SetFont(cvSchedule->font());
        grid = grids_.Grid(staffId, Data::DayBegin, Data::DayEnd, whole.size(), cvSchedule->devicePixelRatioF());
    }
    // The grid is opaque and covers the canvas: white goes under nothing else.
    if (grid.isNull())
        g.fillRect(whole, Qt::white);
    else
        g.drawImage(QPoint(0, 0), grid);
}
