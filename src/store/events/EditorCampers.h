#pragma once
// The camper pane of the event editor without its window: the list it shows,
// adding campers after the eligibility check, applying the pane's controls to
// rows, scanning a camper's barcode and importing a list of camper ids.
// (Reloading the rows without losing the editor's edits: EditorChanges.h.)
//
// Everything here changes only the model's camper rows (and its "Campers"
// change mark); the event's save writes them. Messages go through MessageBox.

#include "events/EventEditorModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace Events {

// What the pane's controls hold: the chosen request choice (0: no button on),
// the Hidden and No-Show boxes, and which of them the user changed since a
// camper was shown (the Update button writes only those to several rows).
struct CamperPaneValues {
    qint64 Choice = 0;
    bool Hidden = false;
    bool NoShow = false;
    bool ChoiceTouched = true;
    bool HiddenTouched = true;
    bool NoShowTouched = true;
};

// ---- the list ---------------------------------------------------------------------

// The row text of a camper row: the name, then " [2]" or " [3]" for choice 2
// or 3, " [H]" when hidden and " (Delete)" when marked for removal.
QString CamperRowText(const CtktRecord& row);
// "12 Campers", "1 Camper", "0 Campers, plus 2 hidden".
QString CamperCountCaption(qint64 visible, qint64 hidden);

struct CamperListRow {
    QString Text;      // as listed, with the marks
    QString Name;      // the bare name
    qint64 Ctkt = -1;  // the camper row shown
};
struct CamperList {
    std::vector<CamperListRow> Rows;
    QString Caption;  // for lblCampers
};
// The list of the rows in use: hidden rows only with showHidden. The counts
// cover every row, listed or not: visible (neither hidden nor removed) and
// hidden (hidden, not removed).
CamperList BuildCamperList(const CamperTicketRows& rows, bool showHidden);
// The list row that shows the camper row, -1 when it is not listed.
qint64 ListRowOfCtkt(const EventEditorModel& model, qint64 ctkt);
// The camper rows shown in the given list rows, in list order (rows not listed
// are passed over).
QList<qint64> CtktsOfListRows(const EventEditorModel& model, const QList<qint64>& listRows);

// The change stamp of a row: who changed it and when, then on a second line how
// the ticket was made (the autosched method; nothing for a row added by hand).
// False after a failed query (reported).
bool CamperChangeStamp(const EventEditorModel& model, qint64 ctkt, QString& stamp);

// ---- adding -----------------------------------------------------------------------

// Appends a row for the camper with the pane's values (choice 1 unless a choice
// is set; hidden and no-show as the boxes show them). Sets CtktIndex to the new
// row, or -1 when the camper has a row already (nothing changes then).
qint64 AddCamper(EventEditorModel& model, qint64 camperStaffId, const CamperPaneValues& pane);

// The Add button after the person picker: each picked camper who has no row yet
// is checked (the same-time test left out); an ineligible one is named with the
// reasons and added only on "Schedule anyway". Ticks the "Campers" mark. The
// number of rows added.
qint64 AddPickedCampers(EventEditorModel& model, const QList<qint64>& camperStaffIds, const CamperPaneValues& pane);

// ---- editing rows -----------------------------------------------------------------

// Writes the pane's values into a row: only the values the user touched (a
// choice only when one is set); a row for which nothing was touched is left
// alone. Stamps and marks the row, ticks the "Campers" mark. False when the row
// is not in use or nothing was written.
bool ApplyCamperPane(EventEditorModel& model, qint64 ctkt, const CamperPaneValues& pane);
// Marks the rows for removal and ticks the "Campers" mark. The number marked.
qint64 RemoveCampers(EventEditorModel& model, const QList<qint64>& ctkts);
// Brings the rows back to their stored state (a row added in the editor becomes
// removed). False after a failed query (reported), nothing changed.
bool RestoreCampers(EventEditorModel& model, const QList<qint64>& ctkts);

// ---- scanning ---------------------------------------------------------------------

// A scanned code of any kind: one letter and then digits only (none is allowed:
// the number is then 0), or digits alone. Blanks around it are dropped. Letter
// is the command letter in upper case, '0' for digits alone; Digits the digits
// as scanned. Anything else, or a number too large, is not a code.
struct LetterCode {
    bool IsCode = false;
    QChar Letter;
    QString Digits;
    qint64 Number = 0;
    bool Is(char letter) const { return IsCode && Letter == QLatin1Char(letter); }
    bool IsCamper() const { return Is('C') || Is('0'); }
};
LetterCode ParseLetterCode(const QString& text);

// A scanned code: "C" and the barcode number, or the number alone; the number
// may be empty after the "C" (it is then 0). Anything else, or a number too
// large, is not a camper code.
struct ScanCode {
    bool IsCode = false;
    qint64 Barcode = 0;
};
ScanCode ParseScanCode(const QString& text);

enum class ScanOutcome {
    NotACode,        // nothing changed
    NoPerson,        // no person carries the barcode: scanning ends
    Added,           // a row was appended
    AlreadyOnEvent,  // the camper has a row already
    Refused,         // not eligible; the reasons were shown
};
struct ScanResult {
    ScanOutcome Outcome = ScanOutcome::NotACode;
    qint64 StaffID = 0;
};
// Adds the camper of a scanned code when eligible (the same-time test left out);
// an ineligible camper is named with the reasons and left out. Except for a
// text that is not a camper code, ticks the "Campers" mark; a code that names
// nobody clears CamperScanningActive.
ScanResult ScanCamper(EventEditorModel& model, const QString& text, const CamperPaneValues& pane);

// The scanner's alert for a text that is not a camper code, sounded three
// times: the program installs the system beep; none is sounded without one.
void SetScanAlert(std::function<void()> alert);
void SoundScanAlert();

// ---- importing camper ids -----------------------------------------------------------

// The camper id of an import line: double quotes removed, the number the line
// begins with (blanks before it allowed), any fraction dropped, the rest of the
// line ignored. 0 when the line does not begin with a whole number above 0.
qint64 ImportLineId(const QString& line);

struct CamperImportSummary {
    qint64 Added = 0;             // rows appended
    QStringList NotIds;           // lines that hold no camper id (quoted, with their line number)
    QStringList UnknownIds;       // ids that name nobody
    QStringList Refused;          // "Name: reasons" of ineligible campers
    QStringList AlreadyOnEvent;   // campers that had a row already
    qint64 LinesRead = 0;         // lines that were not empty
    bool QueryFailed = false;     // a lookup failed (reported); nothing was added
    bool HasRefusedLines() const { return !NotIds.isEmpty() || !UnknownIds.isEmpty() || !Refused.isEmpty(); }
};
// Imports the lines of a file of camper ids (staff.ExternalID): empty lines are
// skipped; each id names the first person with that external id; eligible
// campers are appended (the same-time test left out), others are listed in the
// summary, not asked about. Ticks the "Campers" mark when any line was read.
CamperImportSummary ImportCamperIds(EventEditorModel& model, const QStringList& lines,
                                    const CamperPaneValues& pane);
// The one message that ends an import: how many campers were added, and the
// lines that were not imported (when any).
void ShowImportSummary(const CamperImportSummary& summary);

// Chooses the file to import (the open-file dialog unless replaced, e.g. by
// tests; nullptr puts it back). Returns the path, empty when cancelled.
using ImportFileChooser = std::function<QString(const QString& title, const QString& startFolder)>;
ImportFileChooser SetImportFileChooser(ImportFileChooser chooser);
const ImportFileChooser& CurrentImportFileChooser();

// The per-event request scheduler ("Requests"): it installs how it opens itself
// for an event; until then the pane says that it is not available.
using CamperRequestsOpener = std::function<void(qint64 eventId)>;
CamperRequestsOpener SetCamperRequestsOpener(CamperRequestsOpener opener);
void OpenCamperRequests(qint64 eventId);

}  // namespace Events
