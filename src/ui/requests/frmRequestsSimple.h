#pragma once
// "Enter Camper Requests" with one choice per camper: every saved request is
// a first choice; a scanned camper is saved at once for the last event.

#include "ui/requests/RequestEntryWindow.h"

class frmRequestsSimple : public RequestEntryWindow {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    static frmRequestsSimple* Instance();
    static frmRequestsSimple* OpenInstance();

    frmRequestsSimple();

protected:
    void Released() override;
    void CamperCode(qint64 staffId) override;
};
