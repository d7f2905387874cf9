#pragma once
// "Enter Camper Requests" with numbered choices: a camper, a choice number
// and an event make a request, saved as soon as the event is chosen; scanned
// camper codes after the camper name friends to go with.

#include "ui/requests/RequestEntryWindow.h"

class frmRequests : public RequestEntryWindow {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    static frmRequests* Instance();
    static frmRequests* OpenInstance();

    frmRequests();

    // ---- properties
    qint64 Choice = 0;

    // ---- controls
    QLabel* StaticText5 = nullptr;
    QLineEdit* txtChoice = nullptr;
    QLabel* StaticText4 = nullptr;
    QComboBox* cbxGoWith1 = nullptr;
    QComboBox* cbxGoWith2 = nullptr;
    QTreeWidget* lstGoWith = nullptr;
    QPushButton* cmdRemoveGoWith = nullptr;

    // ---- handlers
    void cbxEvents_Change() override;
    void txtChoice_TextChange();
    void cbxGoWith_Change(QComboBox* popup);
    void cmdRemoveGoWith_Action();

    // ---- methods
    void UpdateCamperList() override;
    void AddGoWithCamper(qint64 staffId);
    QString FormatGoWith() const;

protected:
    void Released() override;
    void CamperCode(qint64 staffId) override;
    void ChoiceCode(qint64 choice) override;
    void FillRequest(Requests::RequestToSave& request) override;
    void AfterSave() override;

private:
    std::vector<Requests::GoWith> GoWiths() const;
};
