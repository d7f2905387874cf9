#pragma once
// The batch event editor's list: the filters over all events of the camp, the
// condition they make, the text of a row, the list query, and the entries of
// the choice lists. No widgets: the window hands in what its lists show.
//
// A choice list's entry 0 is its neutral entry ("(Any)" or "(No Change)"),
// index -1 means that no entry is chosen (typed text that names none).

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

namespace BatchEvents {

// The chosen entry of a choice list: its index (-1 for none) and its tag.
struct Choice {
    int Index = 0;
    qint64 Tag = -1;
};

// The eight filters. Activity-location, event type and period are read by
// tag, week and day by index; bunks, staff and campers by index (1 "has",
// 2 "none"). An index of 0 or -1 applies no filter, so the ones left out of
// an initializer apply none.
struct Filter {
    Choice ActLoc{}, EType{}, Week{}, Day{}, Period{}, Bunks{}, Staff{}, Campers{};
};

// A WHERE condition with its bound values.
struct Condition {
    QString Sql;  // "event.Week=? AND event.PeriodID=?"; empty: no filter applies
    QVariantList Params;
    bool Empty() const { return Sql.isEmpty(); }
};

// The filters that apply, in a fixed order (activity-location, event type,
// week, day, period, bunks, staff, campers), joined by AND.
Condition FilterCondition(const Filter& filter);

// The text of one row: "[Custom]", or activity, location and event type
// (each followed by a blank but the last), then two blanks, the week, the
// weekday's first three letters, the period, two blanks and the bunks.
QString RowText(const QString& custom, const QString& actName, const QString& actLocName, const QString& eTypeDesc,
                qint64 week, qint64 day, const QString& periodName, const QString& bunkList);

struct Row {
    qint64 EventID = 0;
    QString Text;
};

// The events that pass the filters, hidden ones included, ordered by
// activity, custom name, location, event type and time. No query and no rows
// when no filter applies; nullopt when the query failed (reported).
std::optional<std::vector<Row>> ListEvents(const Filter& filter);

// ---- Choice lists

struct Entry {
    QString Text;
    qint64 Tag = -1;
};

// The activity-locations by name (the activity's name and the location's),
// tagged with their ActLocID; nullopt when the query failed (reported).
std::optional<std::vector<Entry>> ActLocEntries();
// "[Regular Event]" (tag 0), then the event types by description; nullopt
// when the query failed (reported).
std::optional<std::vector<Entry>> ETypeEntries();
// The periods in display order; nullopt when the query failed (reported).
std::optional<std::vector<Entry>> PeriodEntries();
// "1" .. the camp's number of weeks.
std::vector<Entry> WeekEntries();
// "Sun" .. "Sat".
std::vector<Entry> DayEntries();
// The fixed entries of the hidden, continue, sign-up and gender change lists
// (after "(No Change)").
std::vector<Entry> HiddenEntries();
std::vector<Entry> ContinueEntries();
std::vector<Entry> SignupEntries();
std::vector<Entry> GenderEntries();
// The entries of the bunks, staff and campers filters (after "(Any)").
QStringList BunksFilterEntries();
QStringList StaffFilterEntries();
QStringList CampersFilterEntries();
// The caption of the bunks filter: "Has " + the plural bunk word + ":".
QString BunksFilterCaption();

// The status line: "<n> Event(s), <k> Selected".
QString StatusText(qint64 rows, qint64 selected);

// The index an editable list stands for: the chosen entry when its shown text
// names it (letter case aside), else the first entry the text names, else -1.
int EffectiveIndex(const QStringList& entries, int chosen, const QString& shownText);

}  // namespace BatchEvents
