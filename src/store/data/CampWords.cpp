#include "data/CampWords.h"

#include "data/Data.h"

namespace Data {

std::span<const CampWord> CampWords()
{
    static const CampWord words[] = {
        {"BunkWord", &BunkWord, "Bunk"},
        {"BunkWordPlural", &BunkWordPlural, "Bunks", "BunkWord"},
        {"UnitWord", &UnitWord, "Unit"},
        {"UnitWordPlural", &UnitWordPlural, "Units", "UnitWord"},
        {"CALWord", &CALWord, "Counselor at Large"},
        {"CAL2Word", &CAL2Word, ""},
        {"CAWord", &CAWord, "CA"},
        {"CITWord", &CITWord, "CIT"},
        {"StktFlaggedWord", &StktFlaggedWord, "Flagged"},
        {"StktLevel1Word", &StktLevel1Word, ""},
        {"StktLevel1Indicator", &StktLevel1Indicator, ""},
        {"StktLevel2Word", &StktLevel2Word, ""},
        {"StktLevel2Indicator", &StktLevel2Indicator, ""},
        {"StktLevel3Word", &StktLevel3Word, ""},
        {"StktLevel3Indicator", &StktLevel3Indicator, ""},
    };
    return words;
}

}  // namespace Data
