#pragma once
// The person editor's working state, apart from its window: the pick lists,
// the person's fields as the form holds them, the person's skills in memory
// with the skill pane, and every rule that acts on them (loading, the field
// rules, the skill pane's commands, quick entry, Add, Delete and the save).
// The window fills its controls from this and hands every edit to it, so the
// editor can be exercised without a screen.
//
// Questions and messages go through the prompter; none is shown while a
// transaction is open. Every writing operation checks the update right itself.

#include "model/Lists.h"
#include "model/People.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace People {

// A popup of the form: its rows (tag and text) and the chosen row.
struct Choice {
    QList<Lists::ListRow> Rows;
    int Index = -1;        // the chosen row; -1 for none
    qint64 Stored = 0;     // the key as loaded: kept when no row shows it

    // The tag of the chosen row; without one the key as loaded.
    qint64 Key() const;
    // The chosen row's text; empty without one.
    QString Text() const;
    // A row after the first ("(None)") is chosen.
    bool Chosen() const { return Index > 0; }
    // Chooses the first row of that tag; none when no row has it.
    void SelectKey(qint64 key);
    // Loads a stored key: the row that shows it, or none (the key is kept).
    void Load(qint64 key);
};

// The person's fields as the form shows them; texts as typed.
struct PersonFields {
    QString Firstname;
    QString Lastname;
    QString Nickname;
    bool UseNickname = false;
    QString PName;
    qint64 Gender = 0;           // 0 none, 1 male, 2 female
    QString EMail;
    QString Diet;
    bool Active = false;
    QString StartDate;
    QString EndDate;
    QString BirthDate;
    QString ExternalID;
    QString Barcode;
    bool ContractIn = false;
    bool UpdateIn = false;
    bool SignupComplete = false;
    QString Notes;
    Choice Bunk;
    Choice Unit;
    Choice Dept1;
    QString Dept1Target;
    Choice Dept2;
    QString Dept2Target;
    Choice Dept3;
    QString Dept3Target;
    bool Veteran = false;
    bool XCIT = false;
    bool AllowHoles = false;
    Choice TimeOffPlan;
    Choice DayOff;               // tag = weekday, 0 "(None)"
    QString DayChoice;
    Choice NitOff;
    QString NitChoice;
    bool SpecialOff = false;
    QString YearsOfService;
};

// The skill pane: the activity, the level as typed, the interest button that
// is on (9 "-", 10 "0", 11 "+"; 0 none) and the qualification.
struct SkillPane {
    Choice Act;
    QString Level;
    int InterestMember = 0;
    bool Permission = false;
    QString UpdateInfo;          // who changed the shown skill last, and when
};

// The members of the person-type radio set (StaffType codes).
const QList<qint64>& StaffTypeMembers();

// A user kept out by the confidentiality parameter gets no person editor:
// false exactly when Data::StaffConfidential() holds.
bool MayOpenPersonEditor();

class PersonEditorModel {
public:
    // ---- the window's state
    bool Modified = false;
    qint64 Seq = 0;
    bool Freeze = false;
    qint64 PID = 0;
    qint64 StaffType = 0;        // 0: no type chosen
    QStringList SkillSources;
    qint64 MaxSkillLevel = 1;
    qint64 SkillID = 0;
    std::vector<SkillRecord> Skills;            // grows as records are added
    std::vector<QDateTime> SkillsUpdateDate;    // parallel to Skills
    int LastSkill = -1;
    int SkillIndex = -1;

    PersonFields Fields;
    qint64 StoredBarcode = 0;   // the barcode as loaded or last saved
    SkillPane Pane;
    QList<Lists::ListRow> SourceRows;           // cbxSource: tag = index in SkillSources
    int SourceIndex = -1;                       // the chosen source row

    // ---- what the window shows besides the fields
    QString Title = QStringLiteral("People");
    QString IdText;                  // txtID
    QString UpdateInfo;              // the strip under the pages
    bool FieldsEnabled = false;      // the person's fields (EnableForm)
    bool DietReadOnly = true;
    bool TimeOffButtonsEnabled = false;
    bool DatesAdjusted = false;      // the date highlight and its notice
    // Captions from the camp's words.
    QString BunkLabel;
    QString XCITCaption;
    QString CurrentOffCaption;
    QString FutureOffCaption;
    // Caption of a person-type member (the camp's words); empty for no member.
    static QString StaffTypeCaption(qint64 member);

    // ---- opening and loading
    // Reads the parameters and the pick lists (Data::DBConnected assumed).
    void Open();
    enum class LoadResult { Nothing, Loaded, Gone, Failed };
    // Loads person PID into the fields and its skills. PID 0: nothing. A
    // person gone meanwhile is said so and leaves no person shown.
    LoadResult Load();
    // No person: PID 0 and the fields locked (their contents stay).
    void ClearPerson();
    // The person shown is left (another is chosen, the window closes): a
    // person added here and never saved is removed again.
    void LeavePerson();

    // ---- field rules
    void Edited() { Modified = true; }
    void FLast();
    // False after the start-date message (nothing else happened).
    bool ActiveChanged();
    void BunkChanged();
    void DeptChanged();
    void CalcDeptTargets();
    void TimeOffChoiceChanged();
    void StaffTypeChosen(qint64 member);
    void GetBarcode();
    // The checks when a numeric field is left; false after the message.
    static bool CheckDeptTarget(const QString& text);
    static bool CheckYearsOfService(const QString& text);
    static bool CheckExternalID(const QString& text);
    // Rebuilds the person's stored time off over the days (needs the update right).
    bool UpdateTimeOff(qint64 firstDay, qint64 lastDay);

    // ---- commands
    // Asks to save unsaved edits of a shown person and saves on "Save".
    void OfferSave();
    // SaveRecord: true when there was nothing to save or the person was saved.
    bool Save();
    // Adds a person and shows it, modified. The new key, 0 when none.
    qint64 Add();
    // Asks and deletes the person shown; true when asked and answered "Delete".
    bool Delete();

    // ---- skills
    void SetupSkills();
    // The list's rows, one per record 0..LastSkill: abbreviation, name,
    // level, mark, source.
    std::vector<QStringList> SkillRows() const;
    // Refills (the window) and selects row (SelectSkill); below 0 none, with
    // the pane cleared.
    void UpdateSkillList(int row);
    // The list's selection changed: row, or -1.
    void SelectSkill(int row);
    void UpdateSkillForm();
    void ClearPane();
    bool CheckSkill() const;
    void LevelEdited(const QString& text);
    bool CheckLevel(const QString& text) const;
    void LevelDown();
    void LevelUp();
    void SourceChosen(int row);
    void UpdateSkill();
    void AddSkill();
    void RemoveSkill(int selectedRow);
    void RestoreSkill(int selectedRow);
    // Takes one quick-entry line; true when it was taken (the field empties),
    // false after a message (the text stays).
    bool QuickEntry(const QString& line);
    static qint64 ValidateInterest(qint64 value);

    // Skill record row written by the save (in its transaction); false after
    // a failure (reported).
    bool SaveSkill(int index);

private:
    // The record for the activity, or a new one after LastSkill.
    int RecordFor(qint64 actId, bool& added);
    void TakePane(int index, const QString& actName);
    bool PersonExists() const;
    qint64 newKey_ = 0;   // a person added here and not saved yet
};

// ValidateDateText's reading with the empty text as the present moment.
QDateTime PersonDate(const QString& text);

}  // namespace People
