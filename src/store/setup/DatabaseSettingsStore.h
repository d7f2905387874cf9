#pragma once
// Loading and saving the database's own settings (table db) as one
// DatabaseSettings value: every row read with one query, and a save that
// checks what the user changed, writes only that in one transaction, and
// then brings the running program's copies of those settings up to date.

#include "setup/DatabaseSettings.h"

#include <QDate>

#include <optional>

namespace DbSettings {

class DatabaseSettingsStore {
public:
    // Every parameter of the settings, read with one query: a stored row as it
    // is stored (of several rows of one name, the first; names in any letter
    // case), a missing one as its default (SignupShowInfo "0", the dates
    // today, the weight list and the Slack messages their standard texts) or
    // else the reader's missing-parameter text. dbColor and OpenDate are the
    // connection's (Data::DBColor, Data::OpenDate). Nothing when the user
    // lacks the settings window's right, the administrator's (the settings
    // hold the Slack token; told, nothing read), or the query failed
    // (reported).
    static std::optional<DatabaseSettings> Load(const QDate& today = QDate::currentDate());

    // Stores what the user changed: a parameter is written when edited differs
    // from loaded (texts compared exactly), and the parameters shown with a
    // default (the six dates, the weight list, the Slack messages, the day
    // off's continuation) also when they have no row yet. First the checks,
    // each with its message, before anything is written: the administrator's
    // right; the seven dates in the window's order (empty or unreadable:
    // "Invalid date format for ..."); the weeks, skill level and free periods
    // as whole numbers in range; the weight list (numbers, no commas, 100
    // characters); every value within the column. Then one transaction; a
    // failure rolls all of it back (the database error is told after the
    // rollback). After the commit the program's copies follow: the identity,
    // colour, opening date and weeks (with the closing date and active days),
    // the published day numbers, the camp's words, the warnings, the Slack
    // token and the report heading. False when a check refused or the write
    // failed: then nothing was written.
    static bool SaveInfo(const DatabaseSettings& loaded, const DatabaseSettings& edited);
};

}  // namespace DbSettings
