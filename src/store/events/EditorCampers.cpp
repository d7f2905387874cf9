/*
 * Turns picked, scanned or imported campers into rows of the editor's model, and builds the list
 * and caption that show them. The three ways in share one path: find the person, pass over a
 * camper who already has a row, run CanScheduleCamper, then append through AddCamper. They differ
 * in how they treat an ineligible camper: picking asks, scanning shows the reasons and importing
 * collects them for one closing message. CheckMessage carries the reasons from the check to the
 * message, so it is read right after the check that refused. The alert, the file chooser and the
 * requests opener are hooks installed from outside and shared by the whole program.
 */
#include "events/EditorCampers.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/Events.h"
#include "model/People.h"

#include <QHash>
#include <QSet>
#include <QVariant>
#include <QVariantList>

#include <utility>

namespace Events {

namespace {

using Data::Id;

void MarkCampers(EventEditorModel& model) { model.SetMark(EditorMark::Campers, true); }

// Digits only, at least one, read as a number above or equal to 0; false when
// the text holds anything else or the number does not fit.
bool ReadDigits(const QString& text, qint64& number)
{
    if (text.isEmpty()) return false;
    // toLongLong alone would also accept a sign or surrounding blanks, so "+5" and "-5" are turned
    // away here. A number too large passes this loop and fails at the conversion.
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    bool ok = false;
    number = text.toLongLong(&ok);
    return ok;
}

// The caution that names an ineligible camper with the reasons.
void ShowNotEligible(qint64 camperStaffId)
{
    MessageBox(kIconCaution, People::PersonName(camperStaffId, false, false), CheckMessage.trimmed(), QString(),
               QString(), QString(), 1);
}

std::function<void()>& ScanAlert()
{
    // Created at the first call and returned by reference, so the setter assigns through the same
    // object that the caller of the alert reads.
    static std::function<void()> alert;
    return alert;
}

ImportFileChooser& FileChooser()
{
    static ImportFileChooser chooser;
    return chooser;
}

CamperRequestsOpener& RequestsOpener()
{
    static CamperRequestsOpener opener;
    return opener;
}

// The first person carrying each external id, in chunks of bound values.
bool PeopleOfExternalIds(const QList<qint64>& ids, QHash<qint64, qint64>& staffOf)
{
    // MIN with GROUP BY gives one row for each external id: if persons 12 and 40 both carry 7,
    // then 7 leads to 12. An id that nobody carries gets no entry in staffOf.
    return Data::SQLSelectInChunks(
        QStringLiteral("SELECT ExternalID, MIN(StaffID) AS StaffID FROM staff WHERE ExternalID IN (%IN%) "
                       "GROUP BY ExternalID"),
        ids, [&](Data::RowSet& rows) {
            staffOf.insert(rows.Column(QStringLiteral("ExternalID")).IntegerValue(),
                           rows.Column(QStringLiteral("StaffID")).IntegerValue());
        });
}

}  // namespace

// ---------------------------------------------------------------- the list

QString CamperRowText(const CtktRecord& row)
{
    QString text = row.GetName();
    if (row.Choice == 2) text += QStringLiteral(" [2]");
    if (row.Choice == 3) text += QStringLiteral(" [3]");
    if (row.Hidden) text += QStringLiteral(" [H]");
    if (row.Deleted) text += QStringLiteral(" (Delete)");
    return text;
}

QString CamperCountCaption(qint64 visible, qint64 hidden)
{
    QString caption = QString::number(visible) + Plural(QStringLiteral(" Camper"), visible);
    if (hidden > 0) caption += QStringLiteral(", plus ") + QString::number(hidden) + QStringLiteral(" hidden");
    return caption;
}

CamperList BuildCamperList(const CamperTicketRows& rows, bool showHidden)
{
    CamperList list;
    qint64 visible = 0;
    qint64 hidden = 0;
    for (qint64 i = 0; i < rows.Count(); ++i) {
        const CtktRecord& row = rows[i];
        // Rows marked for removal leave the counts but stay in the list. With one plain, one
        // hidden and one removed visible row, and showHidden off, two rows are listed under "1
        // Camper, plus 1 hidden".
        if (!row.Deleted) {
            if (row.Hidden)
                ++hidden;
            else
                ++visible;
        }
        if (showHidden || !row.Hidden) list.Rows.push_back({CamperRowText(row), row.GetName(), i});
    }
    list.Caption = CamperCountCaption(visible, hidden);
    return list;
}

qint64 ListRowOfCtkt(const EventEditorModel& model, qint64 ctkt)
{
    // CtktIndex is -1 after a camper was found to have a row already, so a caller may well pass a
    // negative index.
    if (ctkt < 0) return -1;
    for (size_t r = 0; r < model.CamperListIndex.size(); ++r)
        if (model.CamperListIndex[r] == ctkt) return qint64(r);
    return -1;
}

QList<qint64> CtktsOfListRows(const EventEditorModel& model, const QList<qint64>& listRows)
{
    QList<qint64> ctkts;
    for (qint64 r : listRows) {
        const qint64 i = model.CtktOfListRow(r);
        // The result follows the order of listRows; a list row that leads to no row in use is
        // dropped, so the result can be shorter than the selection.
        if (model.Ctkt.InUse(i)) ctkts.append(i);
    }
    return ctkts;
}

bool CamperChangeStamp(const EventEditorModel& model, qint64 ctkt, QString& stamp)
{
    // A row not in use also gives false, without a query. On either false return stamp keeps its
    // former value.
    if (!model.Ctkt.InUse(ctkt)) return false;
    const CtktRecord& row = model.Ctkt[ctkt];
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT Method FROM autosched WHERE ID=?"), {Id(row.AutoSched)}))
        return false;
    // A ticket made by hand has no method row.
    const QString method = rows.AfterLastRow() ? QString() : rows.Column(QStringLiteral("Method")).StringValue();
    rows.Close();
    stamp = UpdatedByText(row.UpdateBy, model.Ctkt.Updated(ctkt));
    if (!method.isEmpty()) stamp += QLatin1Char('\n') + method;
    return true;
}

// ---------------------------------------------------------------- adding

qint64 AddCamper(EventEditorModel& model, qint64 camperStaffId, const CamperPaneValues& pane)
{
    // Neither checks eligibility nor ticks the change mark; the callers here do both.
    model.CtktIndex = model.Ctkt.Add(camperStaffId, pane.Choice, pane.Hidden, pane.NoShow);
    return model.CtktIndex;
}

qint64 AddPickedCampers(EventEditorModel& model, const QList<qint64>& camperStaffIds, const CamperPaneValues& pane)
{
    qint64 added = 0;
    for (qint64 id : camperStaffIds) {
        // A camper already on the event keeps the row; nothing to ask.
        if (model.Ctkt.Find(id) >= 0) {
            // The last camper handled decides the index: picking a new camper and then one already
            // on the event adds one row but leaves CtktIndex at -1.
            model.CtktIndex = -1;
            continue;
        }
        bool add = CanScheduleCamper(id, model.EventID, true);
        // Asked only after the check refused. The answer 1 is the first button, "Schedule anyway";
        // any other answer leaves the camper out.
        if (!add)
            add = MessageBox(kIconQuestion, People::PersonName(id, false, false), CheckMessage.trimmed(),
                             QStringLiteral("Schedule anyway"), QString(), QStringLiteral("Do not schedule"), 1) == 1;
        if (!add) continue;
        if (AddCamper(model, id, pane) >= 0) ++added;
    }
    MarkCampers(model);
    return added;
}

// ---------------------------------------------------------------- editing rows

bool ApplyCamperPane(EventEditorModel& model, qint64 ctkt, const CamperPaneValues& pane)
{
    if (!model.Ctkt.InUse(ctkt)) return false;
    if (!pane.ChoiceTouched && !pane.HiddenTouched && !pane.NoShowTouched) return false;
    const CtktRecord& row = model.Ctkt[ctkt];
    // A touched choice with no button on is 0 as well, so it too leaves the row's choice alone.
    // Hidden and no-show have no such neutral value, so for them the row's own value is passed
    // back when untouched.
    const qint64 choice = pane.ChoiceTouched ? pane.Choice : 0;  // 0 keeps the row's choice
    const bool hidden = pane.HiddenTouched ? pane.Hidden : row.Hidden;
    const bool noShow = pane.NoShowTouched ? pane.NoShow : row.NoShow;
    model.Ctkt.Apply(ctkt, choice, hidden, noShow);
    MarkCampers(model);
    return true;
}

qint64 RemoveCampers(EventEditorModel& model, const QList<qint64>& ctkts)
{
    const qint64 marked = model.Ctkt.Remove(ctkts);
    // The last row given becomes the current one; an empty list leaves the current row as it was,
    // though the mark is ticked all the same.
    if (!ctkts.isEmpty()) model.CtktIndex = ctkts.last();
    MarkCampers(model);
    return marked;
}

bool RestoreCampers(EventEditorModel& model, const QList<qint64>& ctkts)
{
    // Returns before CtktIndex moves, so a failure leaves the current row unchanged too.
    if (!model.Ctkt.Restore(ctkts)) return false;
    if (!ctkts.isEmpty()) model.CtktIndex = ctkts.last();
    return true;
}

// ---------------------------------------------------------------- scanning

LetterCode ParseLetterCode(const QString& text)
{
    const QString code = text.trimmed();
    if (code.isEmpty()) return {};
    LetterCode parsed;
    const QChar first = code.front();
    if (first >= QLatin1Char('0') && first <= QLatin1Char('9')) {
        parsed.Letter = QLatin1Char('0');
        // The leading digit belongs to the number, so the whole code is kept: "0123" gives Letter
        // '0' and Number 123, while "c0123" gives Letter 'C', Digits "0123" and the same Number.
        parsed.Digits = code;
    } else if (first.isLetter() && first.unicode() < 128) {
        parsed.Letter = first.toUpper();
        parsed.Digits = code.mid(1);
    } else {
        return {};
    }
    // ReadDigits refuses an empty text, so a lone letter has to skip it to stay a valid code with
    // Number 0. IsCode is set only after this test.
    if (!parsed.Digits.isEmpty() && !ReadDigits(parsed.Digits, parsed.Number)) return {};
    parsed.IsCode = true;
    return parsed;
}

ScanCode ParseScanCode(const QString& text)
{
    const LetterCode code = ParseLetterCode(text);
    // A well-formed code with another letter, such as "P12", is refused here, although
    // ParseLetterCode accepts it.
    if (!code.IsCamper()) return {};
    return {true, code.Number};
}

ScanResult ScanCamper(EventEditorModel& model, const QString& text, const CamperPaneValues& pane)
{
    const ScanCode code = ParseScanCode(text);
    if (!code.IsCode) return {ScanOutcome::NotACode, 0};
    // Ticked before the person is looked up, so a scan that finds nobody or is refused still marks
    // the campers as changed.
    MarkCampers(model);
    const qint64 id = People::StaffIDFromBarcode(code.Barcode);
    if (id <= 0) {
        // The one outcome that ends scanning; after a duplicate or an ineligible camper the next
        // code can follow.
        model.CamperScanningActive = false;
        return {ScanOutcome::NoPerson, 0};
    }
    if (model.Ctkt.Find(id) >= 0) {
        model.CtktIndex = -1;
        return {ScanOutcome::AlreadyOnEvent, id};
    }
    if (!CanScheduleCamper(id, model.EventID, true)) {
        ShowNotEligible(id);
        return {ScanOutcome::Refused, id};
    }
    AddCamper(model, id, pane);
    return {ScanOutcome::Added, id};
}

void SetScanAlert(std::function<void()> alert) { ScanAlert() = std::move(alert); }

void SoundScanAlert()
{
    for (int i = 0; i < 3; ++i) {
        // Calling an empty std::function throws, so the hook is tested before each call.
        if (ScanAlert()) ScanAlert()();
    }
}

// ---------------------------------------------------------------- importing

qint64 ImportLineId(const QString& line)
{
    QString text = line;
    text.remove(QLatin1Char('"'));
    qsizetype at = 0;
    while (at < text.size() && (text[at] == QLatin1Char(' ') || text[at] == QLatin1Char('\t'))) ++at;
    const qsizetype start = at;
    while (at < text.size() && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9')) ++at;
    // No digit after the blanks means no id, which covers "-4" and a heading line. For comparison,
    // "00123",Smith gives 123 and 12.5 gives 12.
    if (at == start) return 0;
    bool ok = false;
    const qint64 id = text.mid(start, at - start).toLongLong(&ok);
    // A number too large for 64 bits clears ok and so counts as no id, like 0 itself.
    return ok && id > 0 ? id : 0;
}

CamperImportSummary ImportCamperIds(EventEditorModel& model, const QStringList& lines, const CamperPaneValues& pane)
{
    CamperImportSummary summary;
    struct Line {
        qint64 Number;
        QString Text;
        qint64 Id;
    };
    std::vector<Line> read;
    QList<qint64> ids;
    QSet<qint64> seen;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString text = lines[n].trimmed();
        if (text.isEmpty()) continue;
        const qint64 id = ImportLineId(text);
        read.push_back({n + 1, text, id});
        // Only the query's ids are made unique; read keeps repeated lines. The second line of an
        // id just added then finds the new row and is reported as already on the event.
        if (id > 0 && !seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
    summary.LinesRead = qint64(read.size());
    if (read.empty()) return summary;
    MarkCampers(model);

    QHash<qint64, qint64> staffOf;
    // All ids are resolved before the first row is appended, so a failed query cannot leave half
    // an import behind.
    if (!PeopleOfExternalIds(ids, staffOf)) {
        summary.QueryFailed = true;
        return summary;
    }

    for (const Line& line : read) {
        if (line.Id == 0) {
            summary.NotIds.append(QStringLiteral("line ") + QString::number(line.Number) + QStringLiteral(": \"") +
                                  line.Text + QLatin1Char('"'));
            continue;
        }
        // An id missing from the hash yields 0, which the next test treats as unknown.
        const qint64 staffId = staffOf.value(line.Id, 0);
        if (staffId <= 0) {
            summary.UnknownIds.append(QString::number(line.Id));
            continue;
        }
        if (const qint64 held = model.Ctkt.Find(staffId); held >= 0) {
            summary.AlreadyOnEvent.append(model.Ctkt[held].GetName());
            continue;
        }
        if (!CanScheduleCamper(staffId, model.EventID, true)) {
            QString reasons = CheckMessage.trimmed();
            // The summary puts each refused camper on a line of its own, so the line breaks
            // between the reasons become "; ".
            reasons.replace(QLatin1Char('\n'), QStringLiteral("; "));
            summary.Refused.append(People::PersonName(staffId, false, false) + QStringLiteral(": ") + reasons);
            continue;
        }
        if (AddCamper(model, staffId, pane) >= 0) ++summary.Added;
    }
    return summary;
}

void ShowImportSummary(const CamperImportSummary& summary)
{
    const QString message = QStringLiteral("Imported ") + QString::number(summary.Added) + QStringLiteral(" campers");
    QStringList parts;
    if (!summary.UnknownIds.isEmpty())
        parts << QStringLiteral("Invalid IDs: ") + summary.UnknownIds.join(QStringLiteral(", "));
    if (!summary.NotIds.isEmpty())
        parts << QStringLiteral("Not a camper ID: ") + summary.NotIds.join(QStringLiteral(", "));
    if (!summary.Refused.isEmpty())
        parts << QStringLiteral("Not eligible:\n") + summary.Refused.join(QLatin1Char('\n'));
    if (!summary.AlreadyOnEvent.isEmpty())
        parts << QStringLiteral("Already on this event: ") + summary.AlreadyOnEvent.join(QStringLiteral(", "));
    // Campers already on the event are listed but do not raise the caution icon; only unreadable
    // lines, unknown ids and refusals do.
    MessageBox(summary.HasRefusedLines() ? kIconCaution : kIconNote, message, parts.join(QStringLiteral("\n\n")),
               QString(), QString(), QString(), 1);
}

ImportFileChooser SetImportFileChooser(ImportFileChooser chooser)
{
    // Hands back the former chooser, so that a caller can put it in place again later.
    return std::exchange(FileChooser(), std::move(chooser));
}

// The chooser is empty until one is set, so the caller has to test it before the call.
const ImportFileChooser& CurrentImportFileChooser() { return FileChooser(); }

CamperRequestsOpener SetCamperRequestsOpener(CamperRequestsOpener opener)
{
    return std::exchange(RequestsOpener(), std::move(opener));
}

void OpenCamperRequests(qint64 eventId)
{
    if (RequestsOpener())
        RequestsOpener()(eventId);
    else
        ShowWindowNotAvailable(QStringLiteral("Requests"));
}

}  // namespace Events
