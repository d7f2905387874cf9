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

// The whole units from `from` to `to`.
LabelSpan WholeUnits(double from, double to) { return {qint64(std::ceil(from)), qint64(std::floor(to))}; }

LabelSpan Common(LabelSpan a, LabelSpan b) { return {std::max(a.From, b.From), std::min(a.To, b.To)}; }

// Where a part `size` units long that would start at `at` starts: there when
// it fits in the region, else moved just enough. A part longer than the
// region covers the region whole while it stays in reach, else it starts
// where reach starts.
qint64 Hold(qint64 at, qint64 size, LabelSpan region, LabelSpan reach)
{
    if (size <= region.Size()) return std::clamp(at, region.From, region.To - size);
    const qint64 from = std::max(reach.From, region.To - size), to = std::min(region.From, reach.To - size);
    if (from <= to) return std::clamp(at, from, to);
    return std::max(reach.From, std::min(at, reach.To - size));
}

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

LabelRegion LabelSheet::Reach(const orvo::Graphics& g) const
{
    if (!LabelSurface(g)) return {kEverywhere, kEverywhere};
    const double hr = double(orvo::HorizontalResolution), vr = double(orvo::VerticalResolution);
    // The label and the paper on the cursor's units: the paper's corner lies
    // the page margins before the cursor's, its far edges the margins past
    // the printable area's.
    const double left = (shape_.FirstLeft + column_ * shape_.PitchAcross) * hr - double(orvo::PaperLeft(g));
    const double top = (shape_.FirstTop + row_ * shape_.PitchDown) * vr - double(orvo::PaperTop(g));
    const double paperLeft = -double(orvo::PaperLeft(g)), paperTop = -double(orvo::PaperTop(g));
    const double paperRight = double(orvo::PageWidth(g)) + orvo::MarginRight * hr;
    const double paperBottom = double(orvo::PageHeight(g)) + orvo::MarginBottom * vr;
    return {WholeUnits(std::max(left, paperLeft + kPrinterReach * hr),
                       std::min(left + shape_.PitchAcross * hr, paperRight - kPrinterReach * hr)),
            WholeUnits(std::max(top, paperTop + kPrinterReach * vr),
                       std::min(top + shape_.PitchDown * vr, paperBottom - kPrinterReach * vr))};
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

qint64 LabelSheet::SymbolLeft(const orvo::Graphics& g, qint64 x, qint64 width) const
{
    if (!LabelSurface(g)) return x;
    return Hold(x, width, Region(g).Across, Reach(g).Across);
}

qint64 LabelSheet::PartsTop(const orvo::Graphics& g, qint64 y, qint64 height) const
{
    if (!LabelSurface(g)) return y;
    return Hold(y, height, Region(g).Down, Reach(g).Down);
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
