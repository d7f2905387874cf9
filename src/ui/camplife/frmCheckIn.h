#pragma once
// The check-in window: people out of camp who are not back yet. For now only
// the window itself: its title, size and remembered place.

#include <QWidget>

class frmCheckIn : public QWidget {
    Q_OBJECT
public:
    // The open window, created on first use.
    static frmCheckIn* Instance();
    // The open window, or nullptr.
    static frmCheckIn* OpenInstance();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit frmCheckIn(QWidget* parent = nullptr);
    bool opened_ = false;
};
