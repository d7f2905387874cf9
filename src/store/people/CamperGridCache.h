#pragma once
// The camper schedule viewer's drawn grids. A grid is the camper-schedule
// report drawn on a canvas image through the report engine's canvas output
// (it never touches Data::PrintTo); each is kept by camper, day range, size
// and pixel ratio, so repainting a window that did not change copies an image
// instead of running the report's queries again. Any change reported on the
// change feed empties the cache; and before a kept image is used, one cheap
// query stamps what the camper's grid of those days is drawn from (the
// camper's own tickets, a trainee's own staff tickets, the bunk's, the unit
// default staff members' and the camp default staff member's tickets, all of
// the days shown, with their events; the camper's row with the bunk and unit
// its heading names; the lists of periods, activities, locations and event
// types), so that another workstation's change shows at the next look.

#include "data/ChangeFeed.h"

#include <QFont>
#include <QString>
#include <QImage>
#include <QSize>
#include <QtGlobal>

#include <deque>

namespace People {

class CamperGridCache {
public:
    CamperGridCache();

    // The camper's grid over the day range on a white canvas of that size
    // (in device-independent pixels), drawn in `font`; from the cache when
    // drawn before from the same database state (see Stamp). A drawing whose
    // report failed is not kept.
    QImage Grid(qint64 staffId, qint64 dayBegin, qint64 dayEnd, const QSize& size, qreal pixelRatio = 1.0);

    void SetFont(const QFont& font);
    void Clear() { grids_.clear(); }
    int Count() const { return static_cast<int>(grids_.size()); }
    // How many grids have been drawn (not taken from the cache).
    int Drawings() const { return drawings_; }

    // The most grids kept; the oldest goes first.
    static constexpr int kMaxGrids = 8;

private:
    struct Key {
        qint64 StaffID, DayBegin, DayEnd;
        QSize Size;
        qreal PixelRatio;
        bool operator==(const Key& other) const
        {
            return StaffID == other.StaffID && DayBegin == other.DayBegin && DayEnd == other.DayEnd &&
                   Size == other.Size && qFuzzyCompare(PixelRatio, other.PixelRatio);
        }
    };
    struct Entry {
        Key Of;
        QString Stamp;
        QImage Image;
    };

    // One query over what the camper's grid of the days shows; empty after a
    // failure (then nothing kept is used).
    static QString Stamp(qint64 staffId, qint64 dayBegin, qint64 dayEnd);

    bool Draw(const Key& key, QImage& image);

    std::deque<Entry> grids_;
    QFont font_;
    int drawings_ = 0;
    Data::ChangeSubscription changes_;
};

}  // namespace People
