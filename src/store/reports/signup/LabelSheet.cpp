#include "reports/signup/LabelSheet.h"

#include <algorithm>
#include <cmath>

namespace Reports {

namespace {

// Text and CSV files have no surface to place labels on.
bool LabelSurface(const orvo::Graphics& g) { return g.Painter() != nullptr; }

// Without a surface a label's places count from this many lines under the
// cursor, 72 to an inch: its lines stand under the label before (the lines
// only jumped over are not written).
constexpr qint64 kNoSheetDrop = 100;

// Inches of the paper's edge that no printer prints on.
constexpr double kPrinterReach = 0.2;

// A span that holds everything: the region of a label without a surface.
constexpr LabelSpan kEverywhere{-(qint64(1) << 40), qint64(1) << 40};

// Modules of white a symbol keeps inside its own label on either side: half
// the ten Code 128 needs, the next label's keeping the other half.
constexpr double kOwnWhite = 5;

// The whole units from `from` to `to`.
LabelSpan WholeUnits(double from, double to) { return {qint64(std::ceil(from)), qint64(std::floor(to))}; }

LabelSpan Common(LabelSpan a, LabelSpan b) { return {std::max(a.From, b.From), std::min(a.To, b.To)}; }

bool Empty(LabelSpan span) { return span.From > span.To; }

}  // namespace

LabelSheetShape CamperLabelStock() { return LabelSheetShape(); }

LabelSheet::LabelSheet(LabelSheetShape shape) : shape_(shape) {}

int LabelSheet::Index() const
{
    return shape_.DownColumns ? column_ * shape_.Rows + row_ : row_ * shape_.Columns + column_;
}

qint64 LabelSheet::Across(const orvo::Graphics& g, double inches) const
{
    if (!surface_) return 0;
    return qint64((shape_.FirstLeft + column_ * shape_.PitchAcross + inches) * double(orvo::HorizontalResolution)) -
           orvo::PaperLeft(g);
}

qint64 LabelSheet::Down(const orvo::Graphics& g, double inches) const
{
    if (!surface_) return orvo::CursorY + kNoSheetDrop + qint64(inches * 72);
    return qint64((shape_.FirstTop + row_ * shape_.PitchDown + inches) * double(orvo::VerticalResolution)) -
           orvo::PaperTop(g);
}

qint64 LabelSheet::MarginAcross(const orvo::Graphics& g, double inches) const
{
    return Across(g, inches) + (surface_ ? orvo::PaperLeft(g) : 0);
}

LabelSheet::Sides LabelSheet::SidesOf(const orvo::Graphics& g) const
{
    const double hr = double(orvo::HorizontalResolution), vr = double(orvo::VerticalResolution);
    // The label and the paper on the cursor's units: the paper's corner lies
    // the page margins before the cursor's, its far edges the margins past
    // the printable area's.
    const double left = (shape_.FirstLeft + column_ * shape_.PitchAcross) * hr - double(orvo::PaperLeft(g));
    const double top = (shape_.FirstTop + row_ * shape_.PitchDown) * vr - double(orvo::PaperTop(g));
    const double paperLeft = -double(orvo::PaperLeft(g)), paperTop = -double(orvo::PaperTop(g));
    const double paperRight = double(orvo::PageWidth(g)) + orvo::MarginRight * hr;
    const double paperBottom = double(orvo::PageHeight(g)) + orvo::MarginBottom * vr;
    return {{left, left + shape_.PitchAcross * hr, paperLeft + kPrinterReach * hr, paperRight - kPrinterReach * hr},
            {top, top + shape_.PitchDown * vr, paperTop + kPrinterReach * vr, paperBottom - kPrinterReach * vr}};
}

LabelRegion LabelSheet::Reach(const orvo::Graphics& g) const
{
    if (!LabelSurface(g)) return {kEverywhere, kEverywhere};
    const Sides sides = SidesOf(g);
    const auto within = [](const Side& side) {
        return WholeUnits(std::max(side.LabelFrom, side.ReachFrom), std::min(side.LabelTo, side.ReachTo));
    };
    return {within(sides.Across), within(sides.Down)};
}

LabelRegion LabelSheet::Region(const orvo::Graphics& g) const
{
    const LabelRegion reach = Reach(g);
    if (!LabelSurface(g)) return reach;
    return {Common(reach.Across, {0, orvo::PageWidth(g)}), Common(reach.Down, {0, orvo::PageHeight(g)})};
}

qint64 LabelSheet::TextLeft(const orvo::Graphics& g, qint64 x) const
{
    const LabelSpan across = Region(g).Across;
    return std::max(across.From, std::min(x, across.To));
}

qint64 LabelSheet::TextWidth(const orvo::Graphics& g, qint64 x, double width) const
{
    const qint64 limit = width > 0 ? qint64(width) : kEverywhere.To;
    if (!LabelSurface(g)) return limit;
    return std::max<qint64>(0, std::min(limit, Region(g).Across.To - x));
}

LabelSymbol LabelSheet::SymbolAt(const orvo::Graphics& g, qint64 x, qint64 modules) const
{
    if (!LabelSurface(g) || modules <= 0) return {x, 1};
    const Side side = SidesOf(g).Across;
    const double n = double(modules), q = kOwnWhite;
    // A module of m units: the symbol may start at the reach and q modules
    // into its label, and end by the reach and q modules before the label's
    // far cut; the widest module, up to a unit, for which that leaves room.
    double m = std::min({1.0, (side.ReachTo - side.ReachFrom) / n, (side.LabelTo - side.ReachFrom) / (n + q),
                         (side.ReachTo - side.LabelFrom) / (n + q), (side.LabelTo - side.LabelFrom) / (n + 2 * q)});
    if (m <= 0) {
        // No room at all (a label off the paper): within reach as far as it goes.
        const LabelSpan reach = Reach(g).Across;
        return {std::max(reach.From, std::min(x, reach.To - modules)), 1};
    }
    const auto from = [&](double module) { return std::max(side.ReachFrom, side.LabelFrom + q * module); };
    const auto to = [&](double module) { return std::min(side.ReachTo, side.LabelTo - q * module); };
    // The left edge is a whole unit: narrower still where that takes room.
    const qint64 first = qint64(std::ceil(from(m)));
    if (double(first) + n * m > to(m)) m = (to(m) - double(first)) / n;
    const qint64 last = std::max(first, qint64(std::floor(to(m) - n * m)));
    return {std::clamp(x, first, last), m};
}

qint64 LabelSheet::PartsTop(const orvo::Graphics& g, qint64 y, std::initializer_list<LabelPart> parts) const
{
    if (!LabelSurface(g) || parts.size() == 0) return y;
    const LabelSpan region = Region(g).Down, reach = Reach(g).Down;
    // Where the stack's top may lie: for every part to be printed whole, and
    // for the texts to keep to the region; the texts' extent in the stack.
    LabelSpan whole = kEverywhere, texts = kEverywhere;
    qint64 textsFrom = kEverywhere.To, textsTo = kEverywhere.From;
    for (const LabelPart& part : parts) {
        whole = Common(whole, {reach.From - part.Offset, reach.To - part.Offset - part.Size});
        if (part.Symbol) continue;
        texts = Common(texts, {region.From - part.Offset, region.To - part.Offset - part.Size});
        textsFrom = std::min(textsFrom, part.Offset);
        textsTo = std::max(textsTo, part.Offset + part.Size);
    }
    // Texts taller than the region cover it.
    if (Empty(texts) && textsFrom < textsTo) texts = {region.To - textsTo, region.From - textsFrom};
    const qint64 top = Empty(texts) ? y : std::clamp(y, texts.From, texts.To);
    if (Empty(whole)) return whole.From;
    return std::clamp(top, whole.From, whole.To);
}

void LabelSheet::LineDown(orvo::Graphics& g, qint64 x) const
{
    if (!LabelSurface(g)) {
        orvo::NewLine(g, 0);
        orvo::MoveTo(g, x, orvo::CursorY);
        return;
    }
    // The line step of the size in use: the height of one line of text.
    orvo::MoveTo(g, x, orvo::CursorY + orvo::StringHeight(g, QStringLiteral("A"), 0));
}

void LabelSheet::Place(orvo::Graphics& g)
{
    surface_ = LabelSurface(g);
    if (pagePending_ && surface_) orvo::NewPage(g);
    pagePending_ = false;
}

void LabelSheet::Step(orvo::Graphics& g)
{
    if (!LabelSurface(g)) orvo::NewLine(g, 1);
    if (shape_.DownColumns)
        ++row_;
    else
        ++column_;
    Wrap(g);
}

void LabelSheet::Skip(orvo::Graphics& g)
{
    if ((shape_.DownColumns ? row_ : column_) == 0) return;
    if (shape_.DownColumns)
        ++row_;
    else
        ++column_;
    Wrap(g);
}

void LabelSheet::Wrap(orvo::Graphics& g)
{
    if (shape_.DownColumns) {
        if (row_ >= shape_.Rows) {
            row_ = 0;
            ++column_;
        }
        if (column_ >= shape_.Columns) NewSheet(g);
    } else {
        if (column_ >= shape_.Columns) {
            column_ = 0;
            ++row_;
        }
        if (row_ >= shape_.Rows) NewSheet(g);
    }
}

void LabelSheet::NewSheet(orvo::Graphics&)
{
    // At the first label of a sheet nothing is on it yet.
    if (Index() == 0) return;
    pagePending_ = true;
    column_ = row_ = 0;
}

}  // namespace Reports
