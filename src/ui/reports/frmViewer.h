#pragma once
// The preview window: a report sent to the screen, its pages one below the
// other in a scrolling page area, with buttons to run it again (refresh,
// automatic refresh on activation, print, another day range). The pages are
// drawn once by the report engine; scrolling only copies them.

#include "orvo/Viewer.h"
#include "ui/controls/Form.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QScrollBar;
class SwitchButton;

namespace Controls {
class Canvas;
}

class frmViewer : public QWidget, public Form, public orvo::Viewer {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();

    explicit frmViewer(QWidget* parent = nullptr);
    ~frmViewer() override;

    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdDays = nullptr;
    QLabel* lblWeeks = nullptr;
    QPushButton* cmdRefresh = nullptr;
    SwitchButton* swAutoRefresh = nullptr;
    QLabel* lblAutoRefresh = nullptr;
    Controls::Canvas* cvViewer = nullptr;
    QScrollBar* scrlV = nullptr;
    QLabel* lblStatus = nullptr;

    // Runs the report again here (keeping the scroll position) or on the printer.
    void Rerun(bool toPrinter);

    // orvo::Viewer
    void SetTitle(const QString& title) override;
    void HideControls(bool rerunnable, bool dayRange) override;
    void SetScrollMaximum(qint64 maximum) override;
    void ShowStatusMessage() override;
    void AutoRefreshOff() override;
    void Discard() override;

    void cmdRefresh_Action() { Rerun(false); }
    void cmdPrint_Action() { Rerun(true); }
    void swAutoRefresh_Action();
    void cmdDays_Pressed();
    void scrlV_ValueChanged();
    void cvViewer_Paint(QPainter& g);
    // deltaY in wheel steps, positive downwards.
    bool cvViewer_MouseWheel(int deltaY);
    void Event_Open();
    void Event_Activate();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool opened_ = false;
    int wheelRest_ = 0;  // wheel turn short of a whole step, in eighths of a degree
};
