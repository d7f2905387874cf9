#pragma once
// "Camper Schedule": one camper's schedule grid for the active day range, full
// screen. The user picks a bunk, then one of its campers; the grid is the
// camper-schedule report drawn on the window's own canvas. Closing it quits
// the program.

#include "people/CamperGridCache.h"
#include "ui/controls/Form.h"

#include <QWidget>

class QListWidget;
class QPainter;

namespace Controls {
class Canvas;
}

class frmCamperView : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // The open window, else a new one that has run its opening.
    static frmCamperView* Instance();
    static frmCamperView* OpenInstance();

    // A window with empty lists; Instance() runs the opening.
    frmCamperView();

    // ---- controls
    QListWidget* lstBunks = nullptr;
    QListWidget* lstCampers = nullptr;
    Controls::Canvas* cvSchedule = nullptr;

    // ---- handlers
    void Event_Opening();
    void Event_Closing();
    void lstBunks_SelectionChanged();
    void lstCampers_SelectionChanged();
    void cvSchedule_Paint(QPainter& g);

    // The drawn grids (tests and benchmarks look at them).
    People::CamperGridCache& Grids() { return grids_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    People::CamperGridCache grids_;
};
