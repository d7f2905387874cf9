#pragma once
// The event editor's working state, apart from its window: the event's fields
// as loaded (the O_ values) and as the user has them now, the bunk, staff and
// camper ticket rows with the panes' selection bookkeeping, the group and
// scanning state and the change marks of the "Modify These Event Elements"
// box. The window fills this from its controls and its controls from this, so
// loading and saving can be exercised without a screen.
//
// Every editor window has its own model; nothing here is shared between
// windows, and nothing here touches the database or a widget.

#include "events/TicketRows.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

namespace Events {

// The change marks, one per element of the event that a group save can carry
// over to the other events of the group. Each has its check box in the editor.
enum class EditorMark {
    ActLoc,        // activity-location and custom description
    EType,         // event type
    Week,
    Day,           // day of the week
    DayOfCamp,     // the date
    Period,
    Continues,     // continuation into the next period
    Hidden,
    Temporary,
    Bunks,         // bunk tickets
    Staff,         // staff tickets
    Campers,       // camper tickets
    Gender,        // campers' gender of the event
    MinMaxTarget,  // camper limits
    Locked,        // the group's lock
    SecretSignup,
    Notes,
};
inline constexpr int kEditorMarkCount = int(EditorMark::Notes) + 1;

// The object name of the mark's check box ("chModActLoc" ...).
QString EditorMarkBox(EditorMark mark);
// Every mark, in the order above.
QList<EditorMark> AllEditorMarks();

// The event's own fields as the editor shows them.
struct EventEditorFields {
    qint64 ActLocID = 0;
    QString Custom;         // custom description (empty: none)
    qint64 ETypeID = 0;
    qint64 Week = 0;        // 1-based
    qint64 Day = 0;         // day of the week
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
    bool Continues = false; // the event continues into the next period
    bool HiddenEvent = false;
    bool TempEvent = false;
    bool SecretSignup = false;
    qint64 GenderCamper = 0;  // 0 mixed, 1 boys, 2 girls
    qint64 MinCampers = 0;
    qint64 TargetCampers = 0;
    qint64 MaxCampers = 0;
    QString Notes;
    bool Locked = false;    // the group's lock switch
    qint64 SignupDescID = 0;  // sign-up description (0: the "(None)" row)
    bool operator==(const EventEditorFields&) const = default;
};

// What the selectors show for the chosen values, for the change text of a
// save ("Week: 3; Period: Lunch; ..."). The window fills these from its
// controls; code without a window fills them from the name lookups.
struct EventEditorTexts {
    QString ActLoc;
    QString EType;
    QString Week;
    QString Day;
    QString Period;
    QString SignupDesc;
    // The camper-number fields as typed (the change text quotes them).
    QString MinCampers;
    QString TargetCampers;
    QString MaxCampers;
};

// One row of the sign-up unit list: a stored row keeps its signupunit key; a
// row added in the editor has key 0; a row marked for removal has UnitID -1.
struct SignupUnitRow {
    qint64 UnitID = 0;
    qint64 SignupUnitID = 0;
    QString Text;
    bool MarkedForRemoval() const { return UnitID == -1; }
};

class EventEditorModel {
public:
    // ---- the event
    qint64 EventID = 0;  // set by the opener before the event is loaded
    qint64 Seq = 0;      // the event row's Seq as loaded; a save writes only over it

    // ---- loaded values (compared with what the user chose)
    qint64 O_ActLocID = 0;
    QString O_Custom;
    qint64 O_ETypeID = 0;
    qint64 O_Week = 0;
    qint64 O_Day = 0;
    qint64 O_PeriodID = 0;
    bool O_HiddenEvent = false;
    bool O_TempEvent = false;
    qint64 O_MinCampers = 0;
    qint64 O_TargetCampers = 0;
    qint64 O_MaxCampers = 0;
    qint64 O_ChainEventID = 0;
    qint64 O_GroupID = 0;
    bool O_Locked = false;
    qint64 O_GenderCamper = 0;
    bool O_SecretSignup = false;
    QString O_Notes;
    qint64 O_DayOfCamp = 0;

    // ---- what the editor holds now
    // Shown holds the choices of the selectors: an ActLocID, ETypeID, PeriodID,
    // Week or Day of 0 means that selector has no row chosen; Custom is the
    // description field's text and counts only when IsCustom is set.
    EventEditorFields Shown;
    EventEditorTexts ShownTexts;
    bool IsCustom = false;
    // The event-type selector has a row chosen. Its "(None)" row has tag 0, so
    // Shown.ETypeID 0 alone does not tell "no type" from "nothing chosen".
    bool ETypeChosen = true;
    // The camper numbers as typed may carry a fraction; the save compares the
    // numbers as typed and stores them cut toward zero.
    double TypedMinCampers = 0;
    double TypedTargetCampers = 0;
    double TypedMaxCampers = 0;
    // The event's activity is of another department than the user's: the
    // editor shows the event but may not change it (set by the loading).
    bool ClosedByDept = false;
    std::vector<SignupUnitRow> SignupUnits;
    qint64 DayOfCamp = 0;
    qint64 ChainEventID = 0;  // the event this one continues into (stored or found)
    qint64 GroupID = 0;
    qint64 ActID = 0;         // activity of the activity-location last chosen; 0 until one is
    // The activity's own camper limits.
    qint64 D_MinCampers = 0;
    qint64 D_MaxCampers = 0;
    qint64 D_TargetCampers = 0;
    QString WarningMsg;       // medications / meals already prepared
    bool Freeze = false;      // set while the controls are being filled

    // ---- ticket rows (they grow as rows are added)
    BunkTicketRows Btkt;
    StaffTicketRows Stkt;
    CamperTicketRows Ctkt;
    qint64 LastBtkt() const { return Btkt.Last(); }
    qint64 LastStkt() const { return Stkt.Last(); }
    qint64 LastCtkt() const { return Ctkt.Last(); }

    // ---- the panes' selection bookkeeping
    qint64 BtktIndex = 0;
    qint64 StktIndex = 0;
    qint64 CtktIndex = 0;
    bool StktModified = false;  // staff pane changed, not yet stored into Stkt
    bool CtktModified = false;  // camper pane changed, not yet stored into Ctkt
    std::vector<qint64> CamperListIndex;  // row of lstCampers -> row of Ctkt
    qint64 CamperList_Index = 0;
    // The Ctkt row shown in that row of the camper list; -1 for a row not listed.
    qint64 CtktOfListRow(qint64 listRow) const;

    // ---- groups and scanning
    qint64 GroupEventID = 0;
    qint64 SeqGroup = 0;
    qint64 AutoGroupBunkMatch = 75;
    bool CamperScanningActive = false;

    // The bunk-match score of a position of the auto-group slider (1 any,
    // 2 similar, 3 the same bunks); other positions give -1.
    static qint64 BunkMatchForSlider(int position);

    // ---- change marks
    bool Marked(EditorMark mark) const { return marks_[size_t(mark)]; }
    void SetMark(EditorMark mark, bool on) { marks_[size_t(mark)] = on; }
    void ClearMarks() { marks_.fill(false); }
    QList<EditorMark> MarkedList() const;

    // The event's fields as loaded, in the shape of Shown.
    EventEditorFields LoadedFields() const;
    // The marks whose element differs between Shown (with DayOfCamp) and the
    // loaded values. The ticket marks (bunks, staff, campers) are not fields
    // and are never listed.
    QList<EditorMark> FieldDifferences() const;

    // Each part of the editor adds its own members below its heading.
    // ---- loading
    // What the last load read besides the fields above (events/EventEditorLoad.h).
    qint64 EventDeptID = 0;    // department of the event's activity; 0 for none
    qint64 O_SignupDescID = 0;
    qint64 EvQuality = -1;     // cached quality: 0 a problem, 1 a warning, 2 fine
    QString EvQualInfo;        // the quality's reason text; empty for none
    QString LiveCheckText;     // who checked attendance, and when; empty: not shown
    QString WarningsLabel;     // the preparation warning label; empty: hidden
    qint64 ChainCount = 0;     // how many events continue into this one
    QString NextEventText;     // description of ChainEventID; empty when that is 0
    QString UpdateInfoText;    // who last changed the event row, and when
    bool Loaded = false;       // the last load of the window went through
    // ---- saving and sign-up units
    // cbxSignupDesc has a row chosen ("(None)" counts, as SignupDescID 0); while
    // none is chosen the save leaves the stored sign-up description alone.
    bool SignupDescChosen = true;
    // The change mark of the sign-up description: the user chose another row
    // since the event was loaded. The save compares and writes the description
    // only then. (It is not carried over to the group, so it has no box among
    // the EditorMark ones.)
    bool SignupDescTouched = false;
    // ---- bunk and staff panes
    // The staff pane's flag box was changed by the user since the pane last
    // showed its row(s); the Update button writes the flag only then.
    bool StktFlagTouched = false;
    // ---- camper pane, scanning and import
    // Which of the camper pane's controls (choice, Hidden, No-Show) the user
    // changed since a camper was shown; cleared with CtktModified.
    bool CtktChoiceTouched = false;
    bool CtktHiddenTouched = false;
    bool CtktNoShowTouched = false;
    // ---- event group

private:
    std::array<bool, kEditorMarkCount> marks_{};
};

}  // namespace Events
