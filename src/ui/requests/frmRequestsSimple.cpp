/*
 * Lays out the shared request entry window for one choice per camper and adds no controls of its
 * own. A scanned camper code selects the camper in the popup and then calls SaveRecord of the base
 * class.
 */
#include "ui/requests/frmRequestsSimple.h"

#include "ui/requests/RequestRows.h"

#include <QComboBox>

using namespace Requests;

frmRequestsSimple* frmRequestsSimple::Instance() { return SingleWindow<frmRequestsSimple>::Instance(); }

frmRequestsSimple* frmRequestsSimple::OpenInstance() { return SingleWindow<frmRequestsSimple>::OpenInstance(); }

void frmRequestsSimple::Released() { SingleWindow<frmRequestsSimple>::Release(this); }

const FormDesign& frmRequestsSimple::DesignTable()
{
    // Here the event comes first in tab order, then the list, then the camper, so one event can be
    // kept while campers are entered one after another.
    static const FormDesign design = [] {
        Places p;
        p.EventLabel = QRect(10, 44, 80, 20);
        p.Events = QRect(95, 42, 520, 24);
        p.EventsTab = 1;
        p.List = QRect(10, 74, 605, 270);
        p.ListTab = 2;
        p.CamperLabel = QRect(10, 354, 80, 20);
        p.Camper = QRect(95, 352, 300, 24);
        p.CamperTab = 3;
        p.Remove = QRect(401, 351, 110, 26);
        p.Refresh = QRect(515, 351, 100, 26);
        p.ShortList = QRect(10, 392, 260, 22);
        p.Rect = QRect(395, 385, 220, 50);
        p.Info = QRect(400, 388, 210, 44);
        return EntryDesign(QStringLiteral("frmRequestsSimple"), SharedControls(p));
    }();
    return design;
}

frmRequestsSimple::frmRequestsSimple() : RequestEntryWindow(DesignTable(), EntryKind::SingleChoice) { Event_Open(); }

// A code without a row in the popup doesn't reach SaveRecord.
void frmRequestsSimple::CamperCode(qint64 staffId)
{
    // Each camper scanned is saved at once, also when chosen already.
    if (SelectTagged(cbxCamper, staffId)) SaveRecord();
}
