#pragma once
// The medical side's main window, the start window of a medical user. For now
// only the window itself: its title, size and remembered place.

#include <QMainWindow>

class frmMainMed : public QMainWindow {
    Q_OBJECT
public:
    // The open window, created on first use.
    static frmMainMed* Instance();
    // The open window, or nullptr.
    static frmMainMed* OpenInstance();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit frmMainMed(QWidget* parent = nullptr);
    void Event_Open();
    void Event_Close();
    bool opened_ = false;
};
