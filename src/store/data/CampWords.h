#pragma once
// The camp's own words (for a bunk, a unit, the counselors at large, the
// sticker levels ...), which the connection loads into the Data globals and
// every database holds as parameters.

#include <QString>

#include <span>

namespace Data {

struct CampWord {
    const char* Name;           // the parameter
    QString* Loaded;            // the global the connection loads it into
    const char* Initial;        // a new database's value; empty is a word never set
    const char* PluralOf = nullptr;   // a plural: its word with "s" when the row is missing
};

std::span<const CampWord> CampWords();

}  // namespace Data
