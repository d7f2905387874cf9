#pragma once
// The quick activity-location chooser ("Set Lightning Mode"): the target of the
// main window's quick mode, an activity-location, "[With <bunk word>]" (-1) or
// "[Unschedule]" (-2). QuickActLocID carries the caller's target in (to
// select its row) and the choice out: 0 unless OK took exactly one row.

#include "ui/controls/Form.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class TypeAheadSearch;

class frmSetQuick : public QDialog, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();

    // The chooser, created on first use (a new one after each use).
    static frmSetQuick* Instance();
    // The caller's target in, the choice out (see above).
    static qint64 QuickActLocID;
    // Lets the main window open the chooser by WindowId::SetQuick (the current
    // target as id).
    static void RegisterOpener();

    // Fills the list, shows the window modally and returns the choice (0 for
    // none), which QuickActLocID holds too.
    qint64 ShowModal();

    QPushButton* cmdOK() const;
    QPushButton* cmdCancel() const;
    QListWidget* lstQuickActLoc() const;
    QLabel* StaticText4() const;
    QLineEdit* txtInput() const;
    QTimer* Timer1 = nullptr;

    void cmdOK_Action();
    void cmdCancel_Action();
    void lstQuickActLoc_DoubleClick();
    void Timer1_Action();
    void txtInput_TextChange();

    // Tests: while a script is set, ShowModal runs it in place of the modal loop.
    using ModalScript = std::function<void(frmSetQuick&)>;
    static void SetModalScript(ModalScript script);

protected:
    void done(int result) override;

private:
    friend class SingleWindow<frmSetQuick>;
    explicit frmSetQuick(QWidget* parent = nullptr);
    void Event_Open();
    void OK();

    TypeAheadSearch* typeAhead_ = nullptr;
};
