#pragma once
// The personal options of this user on this computer: grid layout and colours
// (light and dark, previewed on two sample grids), printing, window places,
// the remembered login, the two delays and debugging. The window shows
// Globals::OptionValues and hands them back on OK, which applies them, adjusts
// an open scheduling window and writes Options.ini; Cancel stores nothing.
// Its maintenance buttons act at once.

#include "session/OptionValues.h"
#include "ui/controls/Form.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace Controls {
class Canvas;
}

class frmOptions : public QDialog, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();

    // The open window, or a new one (filled when it is first shown).
    static frmOptions* Instance();
    static frmOptions* OpenInstance();
    // Registers WindowId::Options (both main windows' Tools > Options).
    static void RegisterOpener();

    // How the settings folder is shown in the desktop's file manager (tests
    // install their own; empty: QDesktopServices).
    using FolderOpener = std::function<void(const QString& folder)>;
    static void SetFolderOpener(FolderOpener opener);

    // The printer's name in printer set-up data (nothing here calls it).
    static QString GetPrinterName(const QByteArray& setup);

    // ---- window state
    bool AutologinChanged = false;
    Globals::GridColourSet Colors;      // the light working colours
    Globals::GridColourSet ColorsD;     // the dark working colours
    qint64 RowHeight = 0;

    // ---- controls
    QPushButton* cmdOK() const;
    QPushButton* cmdCancel() const;
    QPushButton* cmdDatabase() const;
    QTabWidget* tabOptions() const;
    QLineEdit* Username() const;
    QLineEdit* Password() const;
    QPushButton* cmdResetGeometry() const;
    QPushButton* cmdResetFirstTimeMsg() const;
    QPushButton* cmdPrefFolder() const;
    QLineEdit* txtSearchTimerPeriod() const;
    QLineEdit* txtGridMarginWidth() const;
    QLineEdit* txtGridColumnWidth() const;
    QLineEdit* txtGridHoverTimer() const;
    QCheckBox* chDebug() const;
    QCheckBox* chDebugSQL() const;
    QCheckBox* chDebugLog() const;
    QLineEdit* txtMarginTop() const;
    QLineEdit* txtMarginBottom() const;
    QLineEdit* txtMarginLeft() const;
    QLineEdit* txtMarginRight() const;
    QLineEdit* txtFontName() const;
    QLineEdit* txtFontSize() const;
    QLineEdit* txtLabelFolder() const;
    QLabel* lblScreenInfo() const;
    QTreeWidget* lstScreens() const;
    QCheckBox* chShowGroup() const;
    QCheckBox* chDarkModeSystem() const;
    QCheckBox* chDarkMode() const;
    QCheckBox* chShowTabClose() const;
    QCheckBox* chShowMeals() const;
    QCheckBox* chRestoreTabs() const;
    Controls::Canvas* Grid() const;
    Controls::Canvas* GridD() const;
    // A colour button by its name ("cmdNormalColor", "cmdNormalColorD", ...).
    QPushButton* ColourButton(const QString& name) const;

    // ---- handlers
    void cmdOK_Action();
    void cmdCancel_Action();
    void cmdDatabase_Action();
    void cmdResetGeometry_Action();
    void cmdResetFirstTimeMsg_Action();
    void cmdPrefFolder_Action();
    void Username_TextChange();
    void Password_TextChange();
    // A whole-number field was left: false after its message (the focus is back in it).
    bool WholeNumberField_LostFocus(QLineEdit* field);
    void chDebug_Action();
    void chDarkModeSystem_Action();
    // A colour button: the light or dark role of that name.
    void ColourButton_Action(const Globals::GridColourRole& role, bool dark);
    void cmdResetColors_Action();
    void cmdResetColorsD_Action();
    bool Grid_MouseDown(int x, int y);
    // Paints one sample grid in the working colours of the appearance.
    void UpdateGrid(QPainter& g, bool dark);
    // The same with the text height h (a line of the font) given.
    void UpdateGrid(QPainter& g, bool dark, int h);

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class SingleWindow<frmOptions>;
    frmOptions();
    void Event_Open();
    void Event_Close();
    // "Notes regarding Options:" while it has not been shown (once per options file).
    void ShowFirstTimeNote();
    Globals::OptionValues FieldValues() const;
    void FillScreens();

    bool opened_ = false;
    bool closed_ = false;
    bool refocusing_ = false;  // the focus goes back to a field that failed its check
};
