#include "requests/frmRequestsSimple.h"

#include "requests/RequestRows.h"

#include <QComboBox>

using namespace Requests;

frmRequestsSimple* frmRequestsSimple::Instance() { return SingleWindow<frmRequestsSimple>::Instance(); }

frmRequestsSimple* frmRequestsSimple::OpenInstance() { return SingleWindow<frmRequestsSimple>::OpenInstance(); }

void frmRequestsSimple::Released() { SingleWindow<frmRequestsSimple>::Release(this); }

const FormDesign& frmRequestsSimple::DesignTable()
{
    static const FormDesign design = [] {
        Places p;
        p.EventTypeLabel = QRect(10, 12, 80, 20);
        p.EventType = QRect(95, 10, 300, 24);
        p.Weeks = QRect(405, 12, 210, 20);
        p.EventLabel = QRect(10, 44, 80, 20);
        p.Events = QRect(95, 42, 520, 24);
        p.EventsTab = 1;
        p.List = QRect(10, 74, 605, 270);
        p.ListTab = 2;
        p.CamperLabel = QRect(10, 354, 80, 20);
        p.Camper = QRect(95, 352, 300, 24);
        p.CamperTab = 3;
        p.Remove = QRect(405, 351, 100, 26);
        p.Refresh = QRect(515, 351, 100, 26);
        p.ShortList = QRect(10, 392, 260, 22);
        p.Rect = QRect(395, 385, 220, 50);
        p.Info = QRect(400, 388, 210, 44);
        p.ScanLabel = QRect(10, 452, 40, 20);
        p.Scan = QRect(55, 440, 123, 40);
        p.Save = QRect(195, 447, 80, 26);
        p.Next = QRect(425, 447, 100, 26);
        p.Close = QRect(535, 447, 80, 26);
        return FormDesign{QStringLiteral("frmRequestsSimple"), QStringLiteral("Enter Camper Requests"), QSize(625, 510),
                          QSize(625, 510), QSize(32000, 32000), SharedControls(p)};
    }();
    return design;
}

frmRequestsSimple::frmRequestsSimple() : RequestEntryWindow(DesignTable(), EntryKind::SingleChoice) { Event_Open(); }

void frmRequestsSimple::CamperCode(qint64 staffId)
{
    // Each camper scanned is saved at once, also when chosen already.
    if (SelectTagged(cbxCamper, staffId)) SaveRecord();
}
