// Camper barcode labels and the barcode lists by bunk.

#include "reports/signup/CamperLabels.h"

#include "reports/DayTable.h"
#include "reports/signup/SignupCodes.h"

#include "data/Calendar.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/Progress.h"
#include "data/SQL.h"

#include "orvo/Code128.h"

#include <QHash>

#include <memory>

#include <vector>

namespace Reports {

namespace {

// People of this StaffType and above are campers (and trainees).
constexpr qint64 kLabelsFirstCamperType = 10;
// Ids bound in one statement at most.
constexpr qsizetype kLabelsIdChunk = 500;

// LoadLabelBunks fills this by position from a braced list, so a change in the order of the fields
// needs the same change there.
struct LabelCamper {
    qint64 Barcode = 0;
    QString Firstname, Lastname, Pname;
};

// The campers of the bunks in camp for the whole range, each bunk's by last
// and first name, and the bunks' names.
struct LabelBunks {
    QHash<qint64, std::vector<LabelCamper>> Campers;
    QHash<qint64, QString> Names;
};

// Keeps only the date part, so the value bound for the DATE(?) marks carries no time of day.
QVariant LabelDateOfDay(qint64 dayOfCamp) { return Data::DateOfDayOfCamp(0, dayOfCamp).date(); }

// Adds to the given maps chunk by chunk: 1200 different ids run as 500, 500 and 200. A bunk falls
// in just one chunk, so its campers keep the order of that chunk's query. An empty list runs no
// query and returns true. After a failure the maps may hold the earlier chunks, so callers must
// drop them.
bool LoadLabelBunks(const QList<qint64>& bunkIds, const orvo::ReportParams& params, LabelBunks& bunks)
{
    // Without this, a bunk listed twice could land in two chunks and have its campers added twice.
    // The callers still walk their own list, so such a bunk is printed twice, each time with its
    // proper campers.
    QList<qint64> distinct;
    for (const qint64 id : bunkIds)
        if (!distinct.contains(id)) distinct << id;
    const QVariant first = LabelDateOfDay(params.Value(orvo::kDayBeginKey).toLongLong());
    const QVariant last = LabelDateOfDay(params.Value(orvo::kDayEndKey).toLongLong());
    for (qsizetype from = 0; from < distinct.size(); from += kLabelsIdChunk) {
        const QList<qint64> chunk = distinct.mid(from, kLabelsIdChunk);
        QStringList marks;
        QVariantList ids;
        for (const qint64 id : chunk) {
            marks << QStringLiteral("?");
            ids << Data::Id(id);
        }
        const QString in = marks.join(QLatin1Char(','));
        Data::RowSet rows;
        // A camper must have started by the first day and not end before the last. For days 10 to
        // 16, one who leaves on day 15 is left out. The values follow the marks: type, first date,
        // last date, then the chunk's ids.
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT StaffID, BunkID, Barcode, Firstname, Lastname, Pname FROM staff "
                                            "WHERE Active<>0 AND StaffType>=? AND StartDate<=DATE(?) AND "
                                            "EndDate>=DATE(?) AND BunkID IN (") +
                                 in + QStringLiteral(") ORDER BY LastName, FirstName, StaffID"),
                             QVariantList{Data::Id(kLabelsFirstCamperType), first, last} + ids))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            bunks.Campers[rows.Column(QStringLiteral("BunkID")).IntegerValue()].push_back(
                {rows.Column(QStringLiteral("Barcode")).IntegerValue(), rows.Column(QStringLiteral("Firstname")).StringValue(),
                 rows.Column(QStringLiteral("Lastname")).StringValue(), rows.Column(QStringLiteral("Pname")).StringValue()});
        Data::RowSet names;
        if (!Data::SQLSelect(names, QStringLiteral("SELECT BunkID, `Name` FROM bunk WHERE BunkID IN (") + in +
                                        QStringLiteral(")"),
                             ids))
            return false;
        // The names come from a query of their own, so a bunk without campers still has its name
        // for the headings.
        for (; !names.AfterLastRow(); names.MoveNext())
            bunks.Names.insert(names.Column(QStringLiteral("BunkID")).IntegerValue(),
                               names.Column(QStringLiteral("Name")).StringValue());
    }
    return true;
}

// The label options, read once a run.
struct LabelOptions {
    // PrintLabelsOf counts from 1 up to this number, so zero or less prints no label for a camper.
    qint64 PerCamper = 1;
    qint64 Identify = 0;
    QStringList Custom;
    bool Skip = false;
};

LabelOptions ReadLabelOptions(const orvo::ReportParams& params)
{
    LabelOptions options;
    options.PerCamper = params.Value(QStringLiteral("LabelsPerCamper")).toLongLong();
    options.Identify = params.Value(QStringLiteral("Identify")).toLongLong();
    // The marks are found by position: label 1 takes the first piece, label 2 the second. Spaces
    // around a comma stay part of the mark.
    options.Custom = params.Value(QStringLiteral("CustomSequence")).toString().split(QLatin1Char(','));
    options.Skip = params.Value(QStringLiteral("Skip")).toBool();
    return options;
}

// The mark of the camper's label n (from 1), without its brackets: its number,
// its letter or its custom mark.
QString LabelMark(const LabelOptions& options, qint64 n)
{
    // For label 3 the result is "3", "C" or the third custom mark. When a camper has more labels
    // than there are custom marks, the mark is empty and the size check keeps the index inside the
    // list.
    switch (options.Identify) {
    case 1: return QString::number(n);
    case 2: return QString(QChar(QLatin1Char('A').unicode() + int(n - 1)));
    case 3: return n - 1 < options.Custom.size() ? options.Custom[n - 1] : QString();
    default: return QString();
    }
}

// The widest mark of its kind, measured in place of the real one.
QString PlaceholderMark(const LabelOptions& options, qint64 n)
{
    // The custom mark is measured as it is, since its width can't be foreseen; the other kinds use
    // a fixed text, so each of a camper's labels gets the same choice between full and short name.
    switch (options.Identify) {
    case 1: return QStringLiteral(" [99]");
    case 2: return QStringLiteral(" [W]");
    case 3: return QStringLiteral(" [") + LabelMark(options, n) + QStringLiteral("]");
    default: return QString();
    }
}

// Chooses the text first, then finds room for name and symbol together, and draws the symbol
// before the name. It leaves the sheet at the same label; the caller must call Step before the
// next one.
void PrintCamperLabel(orvo::Graphics& g, const LabelOptions& options, const QString& bunkName,
                      const LabelCamper& camper, qint64 n, LabelSheet& sheet)
{
    const CamperLabelLayout layout;
    sheet.Place(g);
    // On every label: a new sheet on the preview is a new surface at the
    // preview's own font.
    orvo::SetFontName(g, QStringLiteral("Arial Narrow"));
    // The text is measured at this size, though it is printed at the layout's NameSize. The limit
    // below belongs to this size, so changing one alters which names are shortened.
    orvo::SetFontSize(g, 10);
    const QString barcode = QString::number(camper.Barcode);
    QString line = camper.Firstname + QStringLiteral(" ") + camper.Lastname + QStringLiteral(" (") + bunkName +
                   QStringLiteral(") ") + barcode;
    qint64 width = orvo::StringWidth(g, line);
    if (options.Identify >= 1 && options.Identify <= 3) width += orvo::StringWidth(g, PlaceholderMark(options, n));
    // The limit is about 0.219 of the page width: 1751 units on a page 8000 wide. A wider line
    // falls back to Pname and the barcode number, without the bunk.
    if (double(width) > 0.85 * 2.06 * double(orvo::PageWidth(g)) / 8) line = camper.Pname + QStringLiteral(" ") + barcode;
    // The mark is put in front only now, after the choice, so that the short line carries it too.
    if (options.Identify >= 1 && options.Identify <= 3)
        line = QStringLiteral("[") + LabelMark(options, n) + QStringLiteral("] ") + line;

    const qint64 size = orvo::CurrentFontSize(g);
    orvo::SetFontSize(g, layout.NameSize);
    // The name's baseline (a line height below the cursor) a little above
    // the symbol; the two held in the label as one, the name in its region.
    const qint64 above = qint64(layout.NameGap * double(orvo::VerticalResolution)) +
                         orvo::StringHeight(g, QStringLiteral("A"), 0);
    // The parts are given as offsets from the name's top: the name at 0, the symbol at "above".
    // One top comes back for both, so the symbol is drawn at nameTop + above and the gap between
    // them holds even when they are moved.
    const qint64 nameTop = sheet.PartsTop(g, sheet.Down(g, layout.SymbolTop) - above,
                                          {{0, orvo::LineDepth(g), false}, {above, layout.Bars, true}});
    const QString code = Codes::CamperCode(camper.Barcode);
    // The length of the encoded code goes in because it decides how wide the symbol becomes; the
    // answer gives both its left edge and its module width.
    const LabelSymbol symbol = sheet.SymbolAt(g, sheet.Across(g, layout.SymbolLeft), orvo::Code128Encode(code).size());
    orvo::MoveTo(g, symbol.Left, nameTop + above);
    orvo::Barcode(g, code, false, layout.Bars, symbol.Module);

    const qint64 left = sheet.TextLeft(g, sheet.Across(g, layout.NameLeft));
    orvo::MoveTo(g, left, nameTop);
    orvo::Print(g, orvo::FitText(g, line, sheet.TextWidth(g, left)));
    // Puts back the size saved before the name was set smaller.
    orvo::SetFontSize(g, size);
}

// With three labels per camper, two campers take six labels in a row, and Skip adds one step after
// each camper's third label, not between the copies.
void PrintLabelsOf(orvo::Graphics& g, const LabelOptions& options, const QString& bunkName,
                   const std::vector<LabelCamper>& campers, LabelSheet& sheet)
{
    for (const LabelCamper& camper : campers) {
        for (qint64 n = 1; n <= options.PerCamper; ++n) {
            PrintCamperLabel(g, options, bunkName, camper, n, sheet);
            sheet.Step(g);
        }
        if (options.Skip) sheet.Skip(g);
    }
}

// Starts on the current page; a page break before it is the caller's task.
void PrintListOf(orvo::Graphics& g, const QString& bunkName, const std::vector<LabelCamper>& campers)
{
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    orvo::Center(g, Data::BunkWord + QStringLiteral(" ") + bunkName, false);
    orvo::NewLine(g, 1);
    orvo::RestoreFontSize(g);
    for (const LabelCamper& camper : campers) {
        orvo::NewLine(g, 2);
        orvo::Tab(g, 25);
        orvo::Print(g, camper.Firstname + QStringLiteral(" ") + camper.Lastname);
        orvo::NewLine(g, 1);
        // The code 7.5 points below the top of the line after the name.
        orvo::MoveTo(g, orvo::CursorX, orvo::CursorY + qint64(7.5 * double(orvo::VerticalResolution) / 72));
        // This tab follows the move down, so the code stands lower than the name and to its right.
        orvo::Tab(g, 55);
        Codes::DrawCode(g, Codes::CamperCode(camper.Barcode));
    }
}

// Looks up with find on the const map, so a bunk without campers adds no entry. The reference is
// good only as long as the given bunks live.
const std::vector<LabelCamper>& CampersOf(const LabelBunks& bunks, qint64 bunkId)
{
    // Static because a reference to it is returned; a plain local would be gone by then.
    static const std::vector<LabelCamper> none;
    const auto it = bunks.Campers.find(bunkId);
    return it == bunks.Campers.end() ? none : *it;
}

}  // namespace

bool PrintBarcodeLabels(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const QList<qint64> bunkIds = ListIds(params, QStringLiteral("BunkList"));
    const LabelOptions options = ReadLabelOptions(params);
    const bool advance = params.Value(QStringLiteral("Advance")).toBool();
    LabelBunks bunks;
    // Loaded before the progress run begins and before any label is placed, so a failed query
    // leaves no partial output.
    if (!LoadLabelBunks(bunkIds, params, bunks)) return false;
    LabelSheet sheet;
    // A step a bunk; a stop ends the run as unfinished (no output kept).
    const std::unique_ptr<ProgressRun> progress =
        BeginProgress(QStringLiteral("Camper Labels"), QStringLiteral("Printing camper labels..."));
    const qint64 total = bunkIds.size();
    qint64 done = 0;
    for (const qint64 bunkId : bunkIds) {
        // Reports the bunks finished so far: with three bunks the calls pass 0, 1 and 2, and the
        // closing call after the loop passes 3 of 3. That last call can still turn the result to
        // false.
        if (!progress->Report(done++, total)) return false;
        PrintLabelsOf(g, options, bunks.Names.value(bunkId), CampersOf(bunks, bunkId), sheet);
        // Without Advance the next bunk goes on at the next free label of the same sheet.
        if (advance) sheet.NewSheet(g);
    }
    return progress->Report(total, total);
}

// The sheet belongs to the caller and keeps its position between calls, which lets several bunks
// share one. Each call runs the queries and reads the options again.
bool PrintBunkBarcodeLabels(orvo::Graphics& g, const orvo::ReportParams& params, qint64 bunkId, LabelSheet& sheet)
{
    LabelBunks bunks;
    if (!LoadLabelBunks({bunkId}, params, bunks)) return false;
    PrintLabelsOf(g, ReadLabelOptions(params), bunks.Names.value(bunkId), CampersOf(bunks, bunkId), sheet);
    return true;
}

// Loads every bunk at once before the first heading, so a failed query prints nothing.
bool PrintBarcodeLists(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const QList<qint64> bunkIds = ListIds(params, QStringLiteral("BunkList"));
    LabelBunks bunks;
    if (!LoadLabelBunks(bunkIds, params, bunks)) return false;
    bool first = true;
    for (const qint64 bunkId : bunkIds) {
        // Each bunk from a new page; the first needs none.
        if (!first) orvo::NewPage(g);
        first = false;
        PrintListOf(g, bunks.Names.value(bunkId), CampersOf(bunks, bunkId));
    }
    return true;
}

// Opens no page itself, so a caller printing several bunks must do so between calls.
bool PrintBunkBarcodeList(orvo::Graphics& g, const orvo::ReportParams& params, qint64 bunkId)
{
    LabelBunks bunks;
    if (!LoadLabelBunks({bunkId}, params, bunks)) return false;
    PrintListOf(g, bunks.Names.value(bunkId), CampersOf(bunks, bunkId));
    return true;
}

}  // namespace Reports
