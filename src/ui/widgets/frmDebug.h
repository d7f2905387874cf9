#pragma once
// The Debug trace window: it shows the trace lines of the store's Debug::Print
// while the program runs with a screen.

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class frmDebug : public QWidget {
    Q_OBJECT
public:
    // Makes the trace show in this window (opening it when it is closed).
    static void Install();
    // The open window, or a new one.
    static frmDebug* Instance();
    // The open window, or nullptr.
    static frmDebug* OpenInstance();

    qint64 LineCount = 0;
    QPlainTextEdit* txtDebug = nullptr;
    QPushButton* cmdClear = nullptr;

    void cmdClear_Action();
    // Appends one time-stamped line.
    void Append(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit frmDebug(QWidget* parent = nullptr);
    void Event_Open();
    void Event_Close();
    bool opened_ = false;
};
