/*
 * Turns the stored texts of the camp's own words into the captions held in global variables. One
 * table ties each word's name to its variable, and both TakeCampWord forms write there what
 * WordCaption makes of the stored text.
 */
#include "data/CampWords.h"

#include "data/Data.h"

namespace Data {

std::span<const CampWord> CampWords()
{
    // Pointers to the globals, so a word taken later shows through the same table.
    static const CampWord words[] = {
        {"BunkWord", &BunkWord, "Bunk", nullptr, "Bunk"},
        {"BunkWordPlural", &BunkWordPlural, "Bunks", "BunkWord"},
        {"UnitWord", &UnitWord, "Unit", nullptr, "Unit"},
        {"UnitWordPlural", &UnitWordPlural, "Units", "UnitWord"},
        {"CALWord", &CALWord, "Counselor at Large", nullptr, "Counselor Type 1"},
        {"CAL2Word", &CAL2Word, "", nullptr, "Counselor Type 2"},
        {"CAWord", &CAWord, "CA", nullptr, "CA"},
        {"CITWord", &CITWord, "CIT", nullptr, "CIT"},
        {"StktFlaggedWord", &StktFlaggedWord, "Flagged", nullptr, "Flagged"},
        {"StktLevel1Word", &StktLevel1Word, "", nullptr, "Level 1"},
        {"StktLevel1Indicator", &StktLevel1Indicator, ""},
        {"StktLevel2Word", &StktLevel2Word, "", nullptr, "Level 2"},
        {"StktLevel2Indicator", &StktLevel2Indicator, ""},
        {"StktLevel3Word", &StktLevel3Word, "", nullptr, "Level 3"},
        {"StktLevel3Indicator", &StktLevel3Indicator, ""},
    };
    return words;
}

QString WordCaption(const CampWord& word, const QString& stored)
{
    // Only the blank test trims; a stored text keeps its outer spaces.
    if (!stored.trimmed().isEmpty()) return stored;
    // A blank plural follows the singular's current value, so take the singular first: "Cabin"
    // gives "Cabins", a blank BunkWord "Bunks".
    if (word.PluralOf) {
        for (const CampWord& singular : CampWords())
            if (qstrcmp(singular.Name, word.PluralOf) == 0)
                return WordCaption(singular, *singular.Loaded) + QLatin1Char('s');
    }
    return QString::fromLatin1(word.Fallback);
}

void TakeCampWord(const CampWord& word, const QString& stored) { *word.Loaded = WordCaption(word, stored); }

bool TakeCampWord(const QString& name, const QString& stored)
{
    for (const CampWord& word : CampWords()) {
        if (name.compare(QLatin1String(word.Name), Qt::CaseInsensitive) != 0) continue;
        TakeCampWord(word, stored);
        return true;
    }
    // An unknown name changes no word.
    return false;
}

}  // namespace Data
