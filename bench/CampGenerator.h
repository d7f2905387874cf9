#pragma once
// A generated summer camp for benchmarks, demos and tests: departments,
// areas, locations, activities and their locations, event types, periods,
// units, bunks, sessions, staff and campers with skills, time-off plans, and
// a whole season of events with bunk, staff and camper tickets, camper
// requests and go-withs.
//
// The camp is the same for the same seed and size, down to every column, so
// benchmarks compare like with like and tests can check a checksum. Every
// table is written with multi-row INSERTs of bound values, one transaction
// per table.

#include <QDate>
#include <QString>

#include <vector>

namespace CampGen {

struct CampSpec {
    quint64 Seed = 1;
    // 1.0: about 600 campers, 200 staff, 50 bunks in 8 units, 80 activities at
    // 40 locations. Counts scale linearly, with small minimums; a camp of two
    // (or more) times the full size has that many copies of its units, of its
    // program activities' sites and of its dining-hall sittings, so that it
    // holds twice the events and tickets as well.
    double Scale = 1.0;
    qint64 Weeks = 8;
    // Day of camp 0. Any weekday works; a camp week starts on this weekday.
    QDate OpenDate = QDate(2025, 6, 29);
    // A week (counted from 0) whose electives are left for the campers' sign-up:
    // every bunk holds a sign-up event in the elective period, the campers have
    // ranked requests and nobody is placed yet. -1: none, every week as usual.
    qint64 SignupWeek = -1;

    qint64 Bunks() const;
    qint64 Copies() const;  // of the full-sized camp's units, sites and sittings: 1 below twice the full size
    qint64 Units() const;
    qint64 Campers() const;
    qint64 Staff() const;
    qint64 Activities() const;  // program activities, besides the meals and the evening program
    qint64 Locations() const;   // program locations and the shared ones (dining hall, campfire ...)
    qint64 Days() const { return 7 * Weeks; }
};

// Periods of every camp day, in display order; PeriodID is the position + 1.
inline constexpr int kPeriodsPerDay = 8;

struct TableRows {
    QString Table;
    qint64 Rows = 0;
    double Milliseconds = 0;  // writing them
};

struct CampResult {
    bool Ok = false;
    QString Error;                // why not, when !Ok
    std::vector<TableRows> Rows;  // rows written per table, in writing order
    qint64 TotalRows() const;
    qint64 RowsOf(const QString& table) const;
};

// Fills the database Data::DB is open on, which CreateDatabase made and which
// holds no camp yet, and sets its camp parameters (opening date, weeks,
// published range). The new values are read by the next ConnectDatabase.
// Database failures are shown through MessageBox as usual.
CampResult GenerateCamp(const CampSpec& spec);

}  // namespace CampGen
