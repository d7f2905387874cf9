// Drawing and keeping the camper schedule viewer's grids.

#include "people/CamperGridCache.h"

#include "data/Connection.h"
#include "data/SQL.h"
#include "orvo/Orvo.h"
#include "orvo/ReportParams.h"
#include "reports/Reports.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace People {

CamperGridCache::CamperGridCache()
    : changes_([this](const Data::RecordChange&) { Clear(); })
{
}

void CamperGridCache::SetFont(const QFont& font)
{
    if (font == font_) return;
    font_ = font;
    Clear();
}

QImage CamperGridCache::Grid(qint64 staffId, qint64 dayBegin, qint64 dayEnd, const QSize& size, qreal pixelRatio)
{
    const Key key{staffId, dayBegin, dayEnd, size, pixelRatio};
    const QString stamp = Stamp(staffId, dayBegin, dayEnd);
    const auto found = std::find_if(grids_.begin(), grids_.end(), [&](const Entry& e) { return e.Of == key; });
    if (found != grids_.end()) {
        if (!stamp.isEmpty() && found->Stamp == stamp) return found->Image;
        grids_.erase(found);
    }
    QImage image;
    if (!Draw(key, image) || stamp.isEmpty()) return image;
    grids_.push_back({key, stamp, image});
    while (grids_.size() > static_cast<size_t>(kMaxGrids)) grids_.pop_front();
    return image;
}

QString CamperGridCache::Stamp(qint64 staffId, qint64 dayBegin, qint64 dayEnd)
{
    // What the grid of the days shown draws, each part a count and sums:
    // rows added or removed change a count or a sum of keys, a ticket moved
    // to another event the sum of its events, a changed row moves its Seq on.
    // Tickets are counted for the events of the days shown only.
    static const QString sql = QStringLiteral(
        "SELECT CONCAT_WS('|', "
        // the camper's own tickets (their Hidden flag counts: their Seq)
        "(SELECT CONCAT(COUNT(*), ':', COALESCE(SUM(c.CtktID), 0), ':', COALESCE(SUM(c.Seq), 0), ':', "
        "COALESCE(SUM(e.EventID), 0), ':', COALESCE(SUM(e.Seq), 0)) FROM ctkt c INNER JOIN event e ON "
        "e.EventID=c.EventID WHERE c.CamperStaffID=? AND e.DayOfCamp BETWEEN ? AND ?), "
        // a trainee's own staff tickets
        "(SELECT CONCAT(COUNT(*), ':', COALESCE(SUM(k.StktID), 0), ':', COALESCE(SUM(k.EventID), 0), ':', "
        "COALESCE(SUM(e.Seq), 0)) FROM stkt k INNER JOIN event e ON e.EventID=k.EventID WHERE k.StaffID=? AND "
        "e.DayOfCamp BETWEEN ? AND ?), "
        // the bunk's tickets: a season of them, each event looked up by its
        // key (the events of the days shown, a number that grows with the
        // camp, are never read for it)
        "(SELECT CONCAT(COUNT(*), ':', COALESCE(SUM(b.BtktID), 0), ':', COALESCE(SUM(b.EventID), 0), ':', "
        "COALESCE(SUM(e.Seq), 0)) FROM staff s STRAIGHT_JOIN btkt b ON b.BunkID=s.BunkID STRAIGHT_JOIN event e ON "
        "e.EventID=b.EventID WHERE s.StaffID=? AND e.DayOfCamp BETWEEN ? AND ?), "
        // the units' default staff members' tickets (the two units looked up
        // by key, not the unit list searched)
        "(SELECT CONCAT(COUNT(*), ':', COALESCE(SUM(k.StktID), 0), ':', COALESCE(SUM(k.EventID), 0), ':', "
        "COALESCE(SUM(e.Seq), 0)) FROM staff s LEFT JOIN bunk bk ON bk.BunkID=s.BunkID INNER JOIN unit u ON "
        "u.UnitID IN (bk.UnitID, s.UnitID) INNER JOIN stkt k ON k.StaffID=u.DefaultStaffID INNER JOIN event e "
        "ON e.EventID=k.EventID WHERE s.StaffID=? AND e.DayOfCamp BETWEEN ? AND ?), "
        // the camp's default staff member and that member's tickets
        "(SELECT CONCAT(COUNT(*), ':', COALESCE(MAX(ParamValue), '')) FROM db WHERE ParamName='DefaultStaff'), "
        "(SELECT CONCAT(COUNT(*), ':', COALESCE(SUM(k.StktID), 0), ':', COALESCE(SUM(k.EventID), 0), ':', "
        "COALESCE(SUM(e.Seq), 0)) FROM stkt k INNER JOIN event e ON e.EventID=k.EventID WHERE k.StaffID=(SELECT "
        "ParamValue FROM db WHERE ParamName='DefaultStaff') AND e.DayOfCamp BETWEEN ? AND ?), "
        // the camper's row, with the bunk and the unit the heading names
        "(SELECT CONCAT(COUNT(*), ':', COALESCE(SUM(s.Seq), 0), ':', COALESCE(SUM(bk.BunkID), 0), ':', "
        "COALESCE(SUM(bk.Seq), 0), ':', COALESCE(SUM(u.UnitID), 0), ':', COALESCE(SUM(u.Seq), 0)) FROM staff s LEFT "
        "JOIN bunk bk ON bk.BunkID=s.BunkID LEFT JOIN unit u ON u.UnitID=s.UnitID WHERE s.StaffID=?), "
        // the lists whose names the cells and rows show
        "(SELECT CONCAT(COUNT(*), ':', COALESCE(SUM(Seq), 0)) FROM period), "
        "(SELECT CONCAT(COUNT(*), ':', COALESCE(SUM(Seq), 0)) FROM act), "
        "(SELECT CONCAT(COUNT(*), ':', COALESCE(SUM(Seq), 0)) FROM actloc), "
        "(SELECT CONCAT(COUNT(*), ':', COALESCE(SUM(Seq), 0)) FROM etype)) AS Stamp");
    const QVariant id = QVariant::fromValue<qlonglong>(staffId);
    const QVariant first = QVariant::fromValue<qlonglong>(dayBegin);
    const QVariant last = QVariant::fromValue<qlonglong>(dayEnd);
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, {id, first, last, id, first, last, id, first, last, id, first, last, first, last, id}) ||
        rows.AfterLastRow())
        return {};
    return rows.Column(QStringLiteral("Stamp")).StringValue();
}

bool CamperGridCache::Draw(const Key& key, QImage& image)
{
    const QSize pixels(static_cast<int>(std::ceil(key.Size.width() * key.PixelRatio)),
                       static_cast<int>(std::ceil(key.Size.height() * key.PixelRatio)));
    // Opaque: a repaint copies it without blending.
    image = QImage(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.setDevicePixelRatio(key.PixelRatio);
    image.fill(Qt::white);
    ++drawings_;

    orvo::ReportParams params;
    params.SetCallback(Reports::PrintCamperSchedules);
    params.Insert(QStringLiteral("StaffList"), QString::number(key.StaffID));
    params.Insert(orvo::kDayBeginKey, key.DayBegin);
    params.Insert(orvo::kDayEndKey, key.DayEnd);

    // The report moves the engine's cursor; other outputs keep theirs.
    const qint64 cursorX = orvo::CursorX, cursorY = orvo::CursorY;
    orvo::CursorX = orvo::CursorY = 0;
    bool drawn = false;
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font_);
        painter.setPen(Qt::black);
        orvo::Graphics g = orvo::Graphics::Canvas(painter, key.Size.width());
        drawn = Reports::PrintCamperSchedules(g, params, nullptr);
    }
    orvo::CursorX = cursorX;
    orvo::CursorY = cursorY;
    return drawn;
}

}  // namespace People
