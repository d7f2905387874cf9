#pragma once
// The Debug trace window: it shows the trace lines of the store's Debug::Print
// while the program runs with a screen.

#include "ui/controls/Form.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class frmDebug : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();

    // Makes the trace show in this window (opening it when it is closed).
    static void Install();
    // The open window, or a new one.
    static frmDebug* Instance();
    // The open window, or nullptr.
    static frmDebug* OpenInstance();

    qint64 LineCount = 0;
    QPlainTextEdit* txtDebug() const;
    QPushButton* cmdClear() const;

    void cmdClear_Action();
    // Appends one time-stamped line.
    void Append(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class SingleWindow<frmDebug>;
    frmDebug();
    void Event_Open();
    void Event_Close();
    bool opened_ = false;
};
