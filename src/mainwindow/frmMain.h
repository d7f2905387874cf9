#pragma once
// The main scheduling window.

#include <QMainWindow>

class QLabel;
class QToolButton;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // The main window, created on first use.
    static frmMain* Instance();

    // Day of camp and PeriodID of the grid cell the mouse last pointed at.
    qint64 GridDayOfCamp = 0;
    qint64 GridPeriodID = 0;

    QLabel* lblStatus = nullptr;
    // Output kind toggles: printer, screen, text file, CSV file, PDF file.
    QToolButton* tbPrinter = nullptr;
    QToolButton* tbScreen = nullptr;
    QToolButton* tbText = nullptr;
    QToolButton* tbCSV = nullptr;
    QToolButton* tbPDF = nullptr;
    void UpdateStatus();
    // The status line: who is logged in to which database, or "Not logged in".
    void ShowUserInfo();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit frmMain(QWidget* parent = nullptr);
    void Event_Open();
    void Event_Close();
    bool opened_ = false;
};
