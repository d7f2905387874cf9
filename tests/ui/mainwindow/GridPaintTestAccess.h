/*
 * Lets a test lay out a main window's grid state by hand and then call the painting, hover and
 * text steps directly, without waiting for a redraw or a timer. The state accessors return
 * references to the window's own members, so a value written through one is what the window holds
 * when Paint, Finish or Hover is called next.
 */
#pragma once
// The grid state of a main window, reached by the painting and hover tests.

#include "ui/mainwindow/frmMain.h"

#include <QHash>
#include <QPainter>

struct GridPaintTestAccess {
    // Refers to the test's window without owning it, so the window must outlive this object.
    frmMain& w;
    qint64& ItemType() { return w.GridItemType; }
    qint64& RecordID() { return w.GridRecordID; }
    bool& QuickMode() { return w.QuickModeEnabled; }
    qint64& Col1Day() { return w.GridCol1Day; }
    qint64& LastColDay() { return w.GridLastColDay; }
    std::vector<qint64>& RowToPerID() { return w.GridRowToPerID; }
    std::vector<qint64>& RowPeriodType() { return w.RowPeriodType; }
    CellTable<qint64>& CEvents() { return w.CEvents; }
    CellTable<bool>& CEventsSearch() { return w.CEventsSearch; }
    CellTable<bool>& CEventsContinues() { return w.CEventsContinues; }
    CellTable<bool>& CEventsHidden() { return w.CEventsHidden; }
    CellTable<qint64>& GroupStatus() { return w.CEventsGroupStatus; }
    CellTable<QRect>& SmudgeTop() { return w.SmudgeTop; }
    CellTable<QRect>& SmudgeBottom() { return w.SmudgeBottom; }
    CellTable<QRect>& EventGroup() { return w.EventGroup; }
    QHash<qint64, QString>& Text1() { return w.EventText1; }
    QHash<qint64, QString>& Text2() { return w.EventText2; }
    QHash<qint64, QString>& Text3() { return w.EventText3; }
    QHash<qint64, bool>& Hidden() { return w.EventHidden; }
    QHash<qint64, quint32>& Color() { return w.EventColor; }
    QHash<qint64, bool>& ChainedFrom() { return w.EventChainedFrom; }
    QHash<qint64, bool>& ChainsOn() { return w.EventChainsOn; }
    void Paint(QPainter& g) { w.PaintGridCells(g); }
    void Finish(QPainter& g) { w.FinishGrid(g); }
    void Hover() { w.HoverTimer(); }
    // Given by reference, so a test can preset the row as well as read it.
    qint64& Row() { return w.GridRow; }
    QString Heading(qint64 day) { return w.GetColumnHeading(day); }
    bool Details(QString& text) { return w.GridCellDetails(text); }
};
