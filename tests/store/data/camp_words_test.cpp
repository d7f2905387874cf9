// The camp's words as the globals hold them: a stored word as it is, an empty
// one as a plain name of its kind or level (a plural as its word with "s"),
// a level's mark left empty.

#include "data/CampWords.h"
#include "data/Data.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <string>

namespace {

class CampWordsTest : public ::testing::Test {
protected:
    void SetUp() override { Data::ResetGlobals(); }
    void TearDown() override { Data::ResetGlobals(); }
};

// Loads every word as stored, in the table's order, as the connection does.
void TakeAll(const std::map<std::string, QString>& stored)
{
    for (const Data::CampWord& word : Data::CampWords()) {
        const auto found = stored.find(word.Name);
        Data::TakeCampWord(word, found == stored.end() ? QString() : found->second);
    }
}

TEST_F(CampWordsTest, AnEmptyWordIsHeldAsAPlainCaptionAndAMarkStaysEmpty)
{
    // A camp that has set no word at all.
    TakeAll({});
    for (const Data::CampWord& word : Data::CampWords()) {
        const bool mark = QLatin1String(word.Name).endsWith(QLatin1String("Indicator"));
        EXPECT_EQ(word.Loaded->isEmpty(), mark) << word.Name << ": \"" << word.Loaded->toStdString() << "\"";
    }
    // The kinds and levels read as what they are, each its own.
    EXPECT_EQ(Data::CAL2Word, QStringLiteral("Counselor Type 2"));
    EXPECT_EQ(Data::BunkWordPlural, QStringLiteral("Bunks"));
    QStringList levels{Data::StktLevel1Word, Data::StktLevel2Word, Data::StktLevel3Word};
    EXPECT_EQ(levels, (QStringList{QStringLiteral("Level 1"), QStringLiteral("Level 2"), QStringLiteral("Level 3")}));
    QStringList kinds{Data::CALWord, Data::CAL2Word, Data::CITWord, Data::CAWord};
    kinds.removeDuplicates();
    EXPECT_EQ(kinds.size(), 4) << "two kinds of person would read alike";
}

TEST_F(CampWordsTest, AStoredWordIsHeldAsStoredAndAnEmptyPluralFollowsItsWord)
{
    struct Case {
        const char* what;
        std::map<std::string, QString> stored;
        const QString* global;
        QString held;
    };
    const Case cases[] = {
        {"a word as stored", {{"CAL2Word", QStringLiteral("Floater")}}, &Data::CAL2Word, QStringLiteral("Floater")},
        {"a blank word", {{"StktLevel2Word", QStringLiteral("   ")}}, &Data::StktLevel2Word, QStringLiteral("Level 2")},
        {"an empty plural of a word set",
         {{"BunkWord", QStringLiteral("Cabin")}, {"BunkWordPlural", QString()}},
         &Data::BunkWordPlural,
         QStringLiteral("Cabins")},
        {"a plural set", {{"UnitWord", QStringLiteral("Village")}, {"UnitWordPlural", QStringLiteral("Villages")}},
         &Data::UnitWordPlural, QStringLiteral("Villages")},
        {"a mark as stored", {{"StktLevel1Indicator", QStringLiteral("*")}}, &Data::StktLevel1Indicator,
         QStringLiteral("*")},
        // A database without the row: the reader's error text, as it reads.
        {"a missing row", {{"CAL2Word", QStringLiteral("ERROR: Database parameter 'CAL2Word' not found")}},
         &Data::CAL2Word, QStringLiteral("ERROR: Database parameter 'CAL2Word' not found")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TakeAll(c.stored);
        EXPECT_EQ(*c.global, c.held);
    }
}

TEST_F(CampWordsTest, AWordIsTakenByItsParameterNameInAnyLetterCase)
{
    EXPECT_TRUE(Data::TakeCampWord(QStringLiteral("stktflaggedword"), QString()));
    EXPECT_EQ(Data::StktFlaggedWord, QStringLiteral("Flagged"));
    EXPECT_TRUE(Data::TakeCampWord(QStringLiteral("CAL2Word"), QStringLiteral("Rover")));
    EXPECT_EQ(Data::CAL2Word, QStringLiteral("Rover"));
    EXPECT_FALSE(Data::TakeCampWord(QStringLiteral("CampName"), QStringLiteral("Lakeside")));
}

}  // namespace
