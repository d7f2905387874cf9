#include "reports/signup/LabelSheet.h"

namespace Reports {

namespace {

// Text and CSV files have no surface to place labels on.
bool LabelSurface(const orvo::Graphics& g) { return g.Painter() != nullptr; }

// Without a surface a label's places count from this many lines under the
// cursor, 72 to an inch: its lines stand under the label before (the lines
// only jumped over are not written).
constexpr qint64 kNoSheetDrop = 100;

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
