#pragma once
// The database settings window: the camp database's own settings on ten
// panels (Camp, Dates, Terminology, Time Off, Skills, Staff / Bunks, Camper
// Scheduling, Warning Messages, Mobile, Slack). It shows a DatabaseSettings
// value (Fill) and gives back what it shows (Read); the handlers of its fields
// check numbers on leaving, show weekdays, pick dates, the default person and
// the colour, and make a new database identity. Nothing here reads or writes
// table db: loading and saving the value are the settings store's.

#include "setup/DatabaseSettings.h"
#include "ui/controls/Form.h"

#include <QColor>
#include <QPlainTextEdit>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace Controls {
class Canvas;
}

// A text area that takes at most a given number of characters: typing or
// pasting past it is refused (a paste takes what still fits).
class LimitedTextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LimitedTextArea(int limit, QWidget* parent = nullptr);
    int Limit() const { return limit_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int room() const;
    int limit_;
};

// The accessors, one per control, named as the control (defined in frmDBControls.cpp).
#define FRMDB_ACCESSOR(Type, name) Type* name() const;

class frmDB : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();

    // The open window, or a new one (not shown, not filled).
    static frmDB* Instance();
    // Registers the opener of WindowId::DB: the open window, or a new one
    // loaded from the database; the id is the panel to turn to (0: as it is).
    static void RegisterOpener();
    // The open window, or nullptr.
    static frmDB* OpenInstance();
    ~frmDB() override;

    // The StaffID of the default person being edited; 0 for none.
    qint64 DefaultStaffID = 0;
    // The database colour being edited.
    QColor dbColor = QColor(255, 255, 255);

    // Shows the value in the controls (no handler runs meanwhile). The Slack
    // caption and default bunk message take Data::BunkWord; the default
    // person's name is read by StaffID.
    void Fill(const DbSettings::DatabaseSettings& settings);
    // What the controls show, as the value: a control left as Fill set it
    // gives back the text Fill was given.
    DbSettings::DatabaseSettings Read() const;

    // The full English weekday name of a typed date; empty for none.
    static QString ShowDay(const QString& text);

    // Seams: the person picker of the default person, and the colour dialog.
    std::function<std::optional<qint64>()> PickDefaultPerson;
    std::function<std::optional<QColor>(const QColor& start, const QString& prompt)> ChooseColor;

    // Frame
    FRMDB_ACCESSOR(QPushButton, cmdOK)
    FRMDB_ACCESSOR(QPushButton, cmdCancel)
    FRMDB_ACCESSOR(QPushButton, cmdApply)
    FRMDB_ACCESSOR(QTabWidget, tabDB)
    // Camp
    FRMDB_ACCESSOR(QLabel, StaticText1)
    FRMDB_ACCESSOR(QLineEdit, txtCampName)
    FRMDB_ACCESSOR(QLabel, StaticText2)
    FRMDB_ACCESSOR(QLineEdit, txtDatabaseTitle)
    FRMDB_ACCESSOR(QLabel, StaticText5)
    FRMDB_ACCESSOR(QLineEdit, txtLoginBanner)
    FRMDB_ACCESSOR(QLabel, StaticText20)
    FRMDB_ACCESSOR(QLineEdit, txtDBID)
    FRMDB_ACCESSOR(QLabel, StaticText21)
    FRMDB_ACCESSOR(QPushButton, cmdResetDBID)
    FRMDB_ACCESSOR(Controls::Canvas, imgSmile)
    FRMDB_ACCESSOR(QLabel, Label01)
    // Dates
    FRMDB_ACCESSOR(QLabel, StaticText6)
    FRMDB_ACCESSOR(QLineEdit, txtOpenDate)
    FRMDB_ACCESSOR(QLabel, txtOpenDay)
    FRMDB_ACCESSOR(QPushButton, cmdGetOpenDate)
    FRMDB_ACCESSOR(QLabel, StaticText7)
    FRMDB_ACCESSOR(QLineEdit, txtMaxWeek)
    FRMDB_ACCESSOR(QLabel, StaticText71)
    FRMDB_ACCESSOR(QLabel, StaticText711)
    FRMDB_ACCESSOR(QLineEdit, txtPubBegin)
    FRMDB_ACCESSOR(QPushButton, cmdGetPubBegin)
    FRMDB_ACCESSOR(QLabel, txtPubBeginDay)
    FRMDB_ACCESSOR(QLineEdit, txtPubEnd)
    FRMDB_ACCESSOR(QPushButton, cmdGetPubEnd)
    FRMDB_ACCESSOR(QLabel, txtPubEndDay)
    FRMDB_ACCESSOR(QLabel, Label02)
    FRMDB_ACCESSOR(QLabel, Label001)
    FRMDB_ACCESSOR(QLineEdit, txtSignupBegin)
    FRMDB_ACCESSOR(QPushButton, cmdGetSignupBegin)
    FRMDB_ACCESSOR(QLabel, txtSignupBeginDay)
    FRMDB_ACCESSOR(QLineEdit, txtSignupEnd)
    FRMDB_ACCESSOR(QPushButton, cmdGetSignupEnd)
    FRMDB_ACCESSOR(QLabel, txtSignupEndDay)
    FRMDB_ACCESSOR(QCheckBox, chSignupDiag)
    // Terminology
    FRMDB_ACCESSOR(QLabel, StaticText8)
    FRMDB_ACCESSOR(QLabel, StaticText9)
    FRMDB_ACCESSOR(QLineEdit, txtUnitWord)
    FRMDB_ACCESSOR(QLineEdit, txtUnitWordPlural)
    FRMDB_ACCESSOR(QLabel, StaticText10)
    FRMDB_ACCESSOR(QLineEdit, txtBunkWord)
    FRMDB_ACCESSOR(QLineEdit, txtBunkWordPlural)
    FRMDB_ACCESSOR(QLabel, StaticText11)
    FRMDB_ACCESSOR(QLineEdit, txtCAL1Word)
    FRMDB_ACCESSOR(QLabel, StaticText30)
    FRMDB_ACCESSOR(QLineEdit, txtCAL2Word)
    FRMDB_ACCESSOR(QLabel, StaticText12)
    FRMDB_ACCESSOR(QLineEdit, txtCITWord)
    FRMDB_ACCESSOR(QLabel, StaticText13)
    FRMDB_ACCESSOR(QLineEdit, txtCAWord)
    FRMDB_ACCESSOR(QLabel, StaticText15)
    FRMDB_ACCESSOR(QLineEdit, txtLevel1)
    FRMDB_ACCESSOR(QLabel, StaticText31)
    FRMDB_ACCESSOR(QLineEdit, txtLevel1Ind)
    FRMDB_ACCESSOR(QLabel, StaticText16)
    FRMDB_ACCESSOR(QLineEdit, txtLevel2)
    FRMDB_ACCESSOR(QLabel, StaticText32)
    FRMDB_ACCESSOR(QLineEdit, txtLevel2Ind)
    FRMDB_ACCESSOR(QLabel, StaticText33)
    FRMDB_ACCESSOR(QLineEdit, txtLevel3)
    FRMDB_ACCESSOR(QLabel, StaticText34)
    FRMDB_ACCESSOR(QLineEdit, txtLevel3Ind)
    FRMDB_ACCESSOR(QLabel, StaticText14)
    FRMDB_ACCESSOR(QLineEdit, txtStktFlaggedWord)
    // Time Off
    FRMDB_ACCESSOR(QLabel, StaticText29)
    FRMDB_ACCESSOR(QLabel, StaticText22)
    FRMDB_ACCESSOR(QComboBox, cbxDayOffActLoc)
    FRMDB_ACCESSOR(QLabel, StaticText23)
    FRMDB_ACCESSOR(QComboBox, cbxNitOffActLoc)
    FRMDB_ACCESSOR(QLabel, StaticText28)
    FRMDB_ACCESSOR(QLabel, StaticText24)
    FRMDB_ACCESSOR(QComboBox, cbxDayOffPeriod)
    FRMDB_ACCESSOR(QCheckBox, chDayContinues)
    FRMDB_ACCESSOR(QComboBox, cbxDayOffEndPeriod)
    FRMDB_ACCESSOR(QLabel, StaticText25)
    FRMDB_ACCESSOR(QComboBox, cbxNitOffPeriod)
    FRMDB_ACCESSOR(QLabel, StaticText26)
    FRMDB_ACCESSOR(QLineEdit, txtTimeOffBegins)
    FRMDB_ACCESSOR(QLabel, txtTimeOffBeginsDay)
    FRMDB_ACCESSOR(QPushButton, cmdGettimeOffBegins)
    FRMDB_ACCESSOR(QLabel, StaticText27)
    FRMDB_ACCESSOR(QLineEdit, txtTimeOffEnds)
    FRMDB_ACCESSOR(QLabel, txtTimeOffEndsDay)
    FRMDB_ACCESSOR(QPushButton, cmdGettimeOffEnds)
    // Skills
    FRMDB_ACCESSOR(QLabel, StaticText17)
    FRMDB_ACCESSOR(QLineEdit, txtMaxSkillLevel)
    FRMDB_ACCESSOR(QLabel, StaticText18)
    FRMDB_ACCESSOR(QLineEdit, txtSkillSources)
    // Staff / Bunks
    FRMDB_ACCESSOR(QLabel, lblDefault)
    FRMDB_ACCESSOR(QLineEdit, txtDefaultName)
    FRMDB_ACCESSOR(QPushButton, cmdDelDefault)
    FRMDB_ACCESSOR(QPushButton, cmdSelectDefault)
    FRMDB_ACCESSOR(QCheckBox, chStaffConfidential)
    FRMDB_ACCESSOR(QCheckBox, chBunksLocked)
    FRMDB_ACCESSOR(QLabel, Label5)
    FRMDB_ACCESSOR(QLineEdit, txtFreePeriods)
    // Warning Messages
    FRMDB_ACCESSOR(QLabel, StaticText19)
    FRMDB_ACCESSOR(LimitedTextArea, txtMedPrep)
    FRMDB_ACCESSOR(QLabel, Label1)
    FRMDB_ACCESSOR(LimitedTextArea, txtMealPrep)
    // Mobile
    FRMDB_ACCESSOR(QLabel, Label4)
    FRMDB_ACCESSOR(QCheckBox, chAllowEmailLogin)
    FRMDB_ACCESSOR(QLabel, Label2)
    FRMDB_ACCESSOR(QLineEdit, txtAltButton1Label)
    FRMDB_ACCESSOR(QLabel, Label3)
    FRMDB_ACCESSOR(QLineEdit, txtAltButton1URL)
    // Slack
    FRMDB_ACCESSOR(QLabel, Label22)
    FRMDB_ACCESSOR(QLabel, Label23)
    FRMDB_ACCESSOR(QLineEdit, txtSlackAuthToken)
    FRMDB_ACCESSOR(QLabel, Label24)
    FRMDB_ACCESSOR(QLabel, Label26)
    FRMDB_ACCESSOR(QLabel, lblSlackBunkMsg)
    FRMDB_ACCESSOR(QLineEdit, txtSlackBunkMsg)
    FRMDB_ACCESSOR(QLabel, Label27)
    FRMDB_ACCESSOR(QLineEdit, txtSlackStaffMsg)

    // Opening: the remembered place, the settings loaded and shown, OK and
    // Apply for users with the update right. False when the settings could
    // not be read (told).
    bool Event_Open();
    // Closing: the place is remembered.
    void Event_Close();
    // Saves what the user changed here (the settings store's checks and
    // messages); afterwards what is shown counts as loaded. False when nothing
    // was saved.
    bool SaveInfo();

    // The window's buttons: OK saves and closes after a save, Apply saves,
    // Cancel closes without saving.
    void cmdOK_Action();
    void cmdApply_Action();
    void cmdCancel_Action();

    // Field handlers
    void txtOpenDate_LostFocus();
    void txtPubBegin_LostFocus();
    void txtPubEnd_LostFocus();
    void txtSignupBegin_LostFocus();
    void txtSignupEnd_LostFocus();
    void txtTimeOffBegins_LostFocus();
    void txtTimeOffEnds_LostFocus();
    // The number checks: true when the text passes (else the message has been shown).
    bool txtMaxWeek_LostFocus();
    bool txtMaxSkillLevel_LostFocus();
    bool txtFreePeriods_LostFocus();
    void cmdGetOpenDate_Pressed();
    void cmdGetPubBegin_Pressed();
    void cmdGetPubEnd_Pressed();
    void cmdGetSignupBegin_Pressed();
    void cmdGetSignupEnd_Pressed();
    void cmdGettimeOffBegins_Pressed();
    void cmdGettimeOffEnds_Pressed();
    void cmdResetDBID_Action();
    void cmdSelectDefault_Action();
    void cmdDelDefault_Action();
    void imgSmile_Paint(QPainter& g);
    bool imgSmile_MouseDown(int x, int y);

    // How often a field handler ran (tests: filling runs none).
    int HandlerRuns() const { return handlerRuns_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class SingleWindow<frmDB>;
    explicit frmDB(QWidget* parent = nullptr);

    // The Camper Scheduling panel's controls: the window's own.
    FRMDB_ACCESSOR(QLabel, Label6)
    FRMDB_ACCESSOR(QLineEdit, txtCSBaseScore)
    FRMDB_ACCESSOR(QLabel, Label7)
    FRMDB_ACCESSOR(QLineEdit, txtCSPreviousTrip)
    FRMDB_ACCESSOR(QLabel, Label8)
    FRMDB_ACCESSOR(QLineEdit, txtCSPreviousCutoff)
    FRMDB_ACCESSOR(QLineEdit, txtCSPermission)
    FRMDB_ACCESSOR(QLabel, Label9)
    FRMDB_ACCESSOR(QLineEdit, txtCSAgeFactor)
    FRMDB_ACCESSOR(QLabel, Label10)
    FRMDB_ACCESSOR(QLineEdit, txtCSNoShow)
    FRMDB_ACCESSOR(QLabel, Label11)
    FRMDB_ACCESSOR(QLineEdit, txtCSFirstChoices)
    FRMDB_ACCESSOR(QLabel, Label21)
    FRMDB_ACCESSOR(QLabel, Label12)
    FRMDB_ACCESSOR(QLabel, Label13)
    FRMDB_ACCESSOR(QLabel, Label14)
    FRMDB_ACCESSOR(QLabel, Label15)
    FRMDB_ACCESSOR(QLabel, Label16)
    FRMDB_ACCESSOR(QLabel, Label17)
    FRMDB_ACCESSOR(QLabel, Label18)
    FRMDB_ACCESSOR(QLabel, Label19)
    FRMDB_ACCESSOR(QLabel, Label20)
    // Element 1 to 9: the points of a request of that choice rank.
    QLineEdit* txtCSChoice(int index) const;
    // Items 1 to 15 of the weight list, in list order.
    std::array<QLineEdit*, DbSettings::kWeightCount> weightFields() const;

    void showDate(QLineEdit* field, QLabel* weekday, const QDate& date);
    void pickDate(QLineEdit* field, QLabel* weekday, bool inCamp);
    void checkAfterLeaving(QLineEdit* field, bool (frmDB::*check)());
    void showDefaultPerson();
    void ran() { ++handlerRuns_; }

    DbSettings::DatabaseSettings filled_;  // what Fill was given
    quint64 filledIn_ = 0;                 // the session it was read in
    QDate fillOpenDate_;
    int handlerRuns_ = 0;
    bool filling_ = false;
    bool checking_ = false;
    bool closing_ = false;
};

#undef FRMDB_ACCESSOR
