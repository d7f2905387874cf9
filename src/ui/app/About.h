#pragma once
// The About window: the lodge picture with the product name, tag line,
// copyright and version over it, the program's icon, and OK. Any key closes it.

#include "ui/controls/Form.h"

#include <QWidget>

class QLabel;
class QPushButton;

class frmAbout : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();

    // The open window, or a new one (shown at once).
    static frmAbout* Instance();
    // The open window, or nullptr.
    static frmAbout* OpenInstance();

    QLabel* ImageWell1() const;
    QLabel* StaticText1() const;
    QLabel* StaticText2() const;
    QLabel* Version() const;
    QPushButton* cmdOK() const;
    QLabel* Label1() const;
    QLabel* imgBrellwick() const;

    void cmdOK_Action();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class SingleWindow<frmAbout>;
    frmAbout();
    void Event_Open();
    void Event_Close();
    bool opened_ = false;
};

// Help > About of both main windows: shows the About window (bringing an open
// one to the front) and reports the command as handled.
bool ShowAboutWindow();
