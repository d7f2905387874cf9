#pragma once
// The camp's own words (for a bunk, a unit, the counselors at large, the
// sticker levels ...), which the connection loads into the Data globals and
// every database holds as parameters. The globals are what captions, lists
// and printouts show: a word the camp leaves empty (a new database writes
// several so) is held as a plain name of what it stands for, so that no
// control is left without a label; the stored parameter stays as the camp
// set it (the settings window shows and saves that).

#include <QString>

#include <span>

namespace Data {

struct CampWord {
    const char* Name;           // the parameter
    QString* Loaded;            // the global the connection loads it into
    const char* Initial;        // a new database's value; empty is a word never set
    const char* PluralOf = nullptr;   // a plural: its word with "s" when the row is missing
    // What the global holds while the stored word is empty or blank: a plain
    // name of the kind or level. Empty for a mark (a level's indicator), which
    // stays empty. A plural takes its word's caption with "s" instead.
    const char* Fallback = "";
};

std::span<const CampWord> CampWords();

// The text the word's global holds for a stored value: the value as stored,
// or for an empty (or blank) one its fallback; a plural's is its word's
// caption (of what the word's global holds) with "s". A missing row's error text is no empty word
// and is held as it reads.
QString WordCaption(const CampWord& word, const QString& stored);

// Sets the word's global from its stored value (WordCaption). A plural
// reads its word's global: take the words in the table's order.
void TakeCampWord(const CampWord& word, const QString& stored);
// The same by the parameter's name (letter case ignored); false for a name
// that is no camp word.
bool TakeCampWord(const QString& name, const QString& stored);

}  // namespace Data
