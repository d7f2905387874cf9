#pragma once
// The session editor: the camp's sessions with their weeks, their first and
// last day (picked as dates) and their order. One window at a time.

#include "ui/recordeditor/RecordEditorWindow.h"

class QLabel;
class QLineEdit;
class QToolButton;

class frmSession : public RecordEditorWindow {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    static frmSession* Instance();
    static frmSession* OpenInstance();

    QLineEdit* txtName = nullptr;
    QLineEdit* txtWeekBegin = nullptr;
    QLineEdit* txtWeekEnd = nullptr;
    QLineEdit* txtDisplayOrder = nullptr;
    QLineEdit* txtBeginDate = nullptr;
    QLineEdit* txtEndDate = nullptr;
    QLabel* txtBeginDay = nullptr;
    QLabel* txtEndDay = nullptr;
    QToolButton* cmdGetBeginDate = nullptr;
    QToolButton* cmdGetEndDate = nullptr;

    // The session's first and last day of camp as loaded or picked; -1 for none.
    qint64 DayBegin = -1;
    qint64 DayEnd = -1;

    void lstSession_Change() { List_Change(); }
    void cmdGetBeginDate_Pressed();
    void cmdGetEndDate_Pressed();
    // The weekday name of a date text; empty for an empty text or no date.
    static QString ShowDay(const QString& dateText);

protected:
    void FillForm(const RecordEditor::LoadedRecord& record) override;
    RecordEditor::Values ReadForm() const override;
    void EnableForm(bool enabled) override;
    QString ShownName() const override;
    void ReleaseInstance() override;

private:
    friend class SingleWindow<frmSession>;
    explicit frmSession(QWidget* parent = nullptr);
    // Picks a day with the date picker into the day and its two fields.
    void PickDay(qint64& day, QLineEdit* dateField, QLabel* dayLabel);
    static void ShowDayOfCamp(qint64 day, QLineEdit* dateField, QLabel* dayLabel);
};
