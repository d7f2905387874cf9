#pragma once
// What the reports window shows when it opens, without a widget: the camp's
// words in its captions, the departure and report dates, the skill-level
// default, the rows of its popups and the states that follow the user's
// rights. The window reads it once when it is made and applies it to its
// controls; nothing here is kept up to date while the window stays open.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace Reports {

// One row of a popup: the text it shows and its tag (a record's key; 0 for
// the "(None)" row; -1 for the "(Any)" / "(All)" row that means no
// restriction; 0 for rows of a fixed list, which carry no key).
struct PopupRow {
    QString Text;
    qint64 Tag = 0;
};

// A popup's rows in order and the row selected after opening (-1: none).
struct PopupDefaults {
    QList<PopupRow> Rows;
    int Selected = -1;
};

// A caption of a named control (the control's objectName) with the camp's
// words put in.
struct CaptionText {
    QString Control;
    QString Text;
};

struct WindowDefaults {
    // The camp's words as configured, unchanged (no trimming, no change of case).
    QString BunkWord;        // one bunk, e.g. "Cabin"
    QString BunkWordPlural;  // several bunks, e.g. "Cabins"
    QString UnitWord;        // one unit, e.g. "Village"

    // Caption of the first page of the tab panel: the plural bunk word.
    QString FirstPageCaption;
    // The labels whose captions carry the camp's words, in the order the window
    // writes them: lblBunkActSum, lblUnitActSum, lblBunkList,
    // lblCounselorsAndBunks, lblPermissionsByBunk, lblCamperSchedByBunk,
    // lblCamperBunkSchedule, lblAllMeds, lblBunkQuality, lblBunkGender,
    // lblNoBunkCounselor (e.g. "Cabin Activity Summary").
    QList<CaptionText> Captions;

    // Campers page: the earliest end date of a camper on or after the server's
    // date ("M/d/yyyy"), today's date when no camper ends that late, empty
    // when the query failed (the failure has been shown; the rest still loads).
    QString DepartureDate;
    // False when the departure-date query failed.
    bool DepartureDateLoaded = false;

    // Staff page: the text of db parameter MaxSkillLevel (its not-found text
    // when the parameter is missing, empty when the query failed).
    QString MaxSkillLevel;

    // Staff page, departments of the skills report: the departments by
    // Description (tags DeptID), then "(Any)" (tag -1), which is selected.
    PopupDefaults SkillsDepts;
    // Staff page, "Staff with no:": the seven fixed texts ("Birth Date",
    // "Department", "EMail Address", "Skills", "Time Off", "Gender",
    // "Slack ID"), tag 0, none selected.
    PopupDefaults StaffWithNo;
    // Departments page, event types: "(None)" (tag 0) and the event types by
    // Description (tags ETypeID), then "(All)" (tag -1), which is selected.
    PopupDefaults EventTypes;
    // Events page, both period popups: the periods by display order (tags
    // PeriodID), none selected.
    PopupDefaults Periods;

    // The default report date: the clock's moment, or one day later from 17:00 on.
    QDateTime ReportDate;
    // Departments and Medical pages: DateText of the report date.
    QString ReportDateText;
    // Events page: DateText of the report date when its day lies within the
    // camp (its last day included), else of the first day of the active day range.
    QString EventDate;
    // The day of camp of EventDate.
    qint64 EventDayOfCamp = 0;

    // The "Include Time Off Notes" switch is enabled (the staff right).
    bool TimeOffNotesEnabled = false;
    // The two "All Medications" rows (buttons and labels) are shown (the medical right).
    bool AllMedsVisible = false;
};

// Reads the defaults from the camp's words, the user's rights, the active day
// range and the database, with now as the moment of opening (the window passes
// the current local time; tests pass their own). A failed query has been shown
// to the user by the SQL routines and leaves only its own part empty: the
// departure date, the skill level, or a popup's table rows (the "(Any)" /
// "(All)" row is still there). Needs the camp's opening date (throws
// Data::MissingObjectError without one, as the calendar does).
WindowDefaults LoadWindowDefaults(const QDateTime& now);

}  // namespace Reports
