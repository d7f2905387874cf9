#pragma once
// The About window: the lodge picture with the product name, tag line,
// copyright and version over it, the program's icon, and OK. Any key closes it.

#include <QWidget>

class QLabel;
class QPushButton;

class frmAbout : public QWidget {
    Q_OBJECT
public:
    // The open window, or a new one (shown at once).
    static frmAbout* Instance();
    // The open window, or nullptr.
    static frmAbout* OpenInstance();

    QLabel* ImageWell1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* Version = nullptr;
    QPushButton* cmdOK = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* imgBrellwick = nullptr;

    void cmdOK_Action();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit frmAbout(QWidget* parent = nullptr);
    void Event_Open();
    void Event_Close();
    bool opened_ = false;
};

// Help > About of both main windows: shows the About window (bringing an open
// one to the front) and reports the command as handled.
bool ShowAboutWindow();
