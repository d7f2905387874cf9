#pragma once
// A table with one value per grid cell, addressed (day of camp, grid row):
// the first index is the absolute day of camp, not the column. It holds the
// cells 0..LastDay() by 0..LastRow(); a new table holds the single cell (0, 0).

#include <QtGlobal>

#include <algorithm>

#include <stdexcept>
#include <vector>

template <class T>
class CellTable {
public:
    CellTable() : cells_(1) {}

    qint64 LastDay() const { return lastDay_; }
    qint64 LastRow() const { return lastRow_; }
    // Whether the table holds the cell (day, row).
    bool Holds(qint64 day, qint64 row) const { return day >= 0 && row >= 0 && day <= lastDay_ && row <= lastRow_; }

    // Gives the table the upper bounds (lastDay, lastRow), every cell holding
    // the element default. Negative bounds count as 0.
    void Resize(qint64 lastDay, qint64 lastRow)
    {
        lastDay_ = std::max<qint64>(0, lastDay);
        lastRow_ = std::max<qint64>(0, lastRow);
        cells_.assign(static_cast<size_t>((lastDay_ + 1) * (lastRow_ + 1)), Slot{});
    }

    // The cell; std::out_of_range outside the bounds.
    T& At(qint64 day, qint64 row) { return cells_[Index(day, row)].Value; }
    const T& At(qint64 day, qint64 row) const { return cells_[Index(day, row)].Value; }

    // Every cell of the days first..last (within the bounds) and all rows back to value.
    void Fill(qint64 firstDay, qint64 lastDay, const T& value)
    {
        for (qint64 day = std::max<qint64>(0, firstDay); day <= std::min(lastDay, lastDay_); ++day)
            for (qint64 row = 0; row <= lastRow_; ++row) cells_[Index(day, row)].Value = value;
    }

private:
    size_t Index(qint64 day, qint64 row) const
    {
        if (day < 0 || day > lastDay_ || row < 0 || row > lastRow_)
            throw std::out_of_range("grid cell outside the table");
        return static_cast<size_t>(day * (lastRow_ + 1) + row);
    }

    qint64 lastDay_ = 0;
    qint64 lastRow_ = 0;
    // One slot per cell, so that a table of bool holds real bools (a cell can be
    // reached by reference) rather than std::vector<bool>'s packed bits.
    struct Slot {
        T Value{};
    };
    std::vector<Slot> cells_;
};
