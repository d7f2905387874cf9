// The settings value's rules: how stored flags, keys, dates and weight lists
// are shown, and how what is shown reads back into the stored form.

#include "setup/DatabaseSettings.h"

#include <gtest/gtest.h>

namespace {

using namespace DbSettings;

// Each stored text is read once, then written back together with itself as the second argument.
// The writers compare the shown value with what that text reads as. When they agree, the stored
// text comes back character for character, so odd forms like "2" or "X" survive a save that
// changed nothing.
TEST(DatabaseSettingsRules, FlagsAndKeysReadBackAsLoadedUntilChanged)
{
    struct Case {
        const char* Stored;
        bool On;
        qint64 Key;
    };
    // Keys take the leading whole number and drop the rest, so "12.9" gives 12 and "2x" gives 2.
    // Text that starts with no number gives 0, as does the not-found message. A flag is on when
    // that number is not 0, which makes "-1" on.
    const std::vector<Case> cases{{"1", true, 1},     {"2", true, 2},     {"-1", true, -1}, {"0", false, 0},
                                  {"", false, 0},     {"X", false, 0},    {"12.9", true, 12}, {"2x", true, 2},
                                  {"ERROR: Database parameter 'BunksLocked' not found", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored);
        const QString stored = QString::fromUtf8(c.Stored);
        EXPECT_EQ(FlagOn(stored), c.On);
        EXPECT_EQ(RecordId(stored), c.Key);
        EXPECT_EQ(FlagText(c.On, stored), stored);
        // A real change writes the plain form: "2" is on, so switching it off gives "0", while "X"
        // is off and switching it on gives "1".
        EXPECT_EQ(FlagText(!c.On, stored), c.On ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(RecordIdText(std::nullopt, stored), stored);
        // The same key keeps the stored spelling: key 12 over "12.9" stays "12.9" and does not
        // become "12". No case reads as 77, so the next check is a change for each of them.
        EXPECT_EQ(RecordIdText(c.Key, stored), stored);
        EXPECT_EQ(RecordIdText(77, stored), QStringLiteral("77"));
    }
    // The sign-up flag is on unless exactly "0".
    EXPECT_TRUE(ShowInfoOn(QString()));
    // This is the opposite of FlagOn, where "X" and empty text are off. Reading this flag with
    // FlagOn would turn it off for databases that never stored it.
    EXPECT_TRUE(ShowInfoOn(QStringLiteral("X")));
    EXPECT_FALSE(ShowInfoOn(QStringLiteral("0")));
    // "X" already counts as on, so asking for on changes nothing and keeps it.
    EXPECT_EQ(ShowInfoText(true, QStringLiteral("X")), QStringLiteral("X"));
    EXPECT_EQ(ShowInfoText(false, QStringLiteral("X")), QStringLiteral("0"));
    // The continuing day off: unchecked means none, checked without a row keeps what was stored.
    EXPECT_EQ(EndPeriodText(false, 5, QStringLiteral("5")), QStringLiteral("0"));
    // The arguments are the check box, the chosen row's number if there is one, and the stored
    // text. Unchecked wins over both others.
    EXPECT_EQ(EndPeriodText(false, std::nullopt, QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(EndPeriodText(true, std::nullopt, QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(EndPeriodText(true, 6, QStringLiteral("5")), QStringLiteral("6"));
}

TEST(DatabaseSettingsRules, DatesShowAsTypedFormAndReadBackAsSqlDates)
{
    // The fallback day differs from the stored dates below, so a result equal to it shows that the
    // text was not read.
    const QDate today(2025, 3, 4);
    EXPECT_EQ(ShownDate(QStringLiteral("2025-06-30"), today), QDate(2025, 6, 30));
    EXPECT_EQ(ShownDate(QStringLiteral("2025-06-30 00:00:00"), today), QDate(2025, 6, 30));
    // The month/day/year form is refused here although DateParamText below accepts it: stored
    // texts are read year first, typed ones month first. "2025-02-30" has the right form but names
    // no real day.
    for (const char* unreadable : {"", "junk", "2025-02-30", "6/30/2025"})
        EXPECT_EQ(ShownDate(QString::fromUtf8(unreadable), today), today) << unreadable;
    EXPECT_EQ(WeekdayOf(QDate(2025, 6, 30)), QStringLiteral("Monday"));
    // Typed dates are rewritten year first for storage. An empty field clears the setting and does
    // not fall back to the stored date, and text that is no date is passed on as typed.
    EXPECT_EQ(DateParamText(QStringLiteral("6/30/2025"), QStringLiteral("2025-06-30")), QStringLiteral("2025-06-30"));
    EXPECT_EQ(DateParamText(QStringLiteral("7/1/2025"), QStringLiteral("2025-06-30")), QStringLiteral("2025-07-01"));
    EXPECT_EQ(DateParamText(QString(), QStringLiteral("2025-06-30")), QString());
    EXPECT_EQ(DateParamText(QStringLiteral("soon"), QStringLiteral("2025-06-30")), QStringLiteral("soon"));
}

TEST(DatabaseSettingsRules, WeightListsShowByVersionAndReadBackUnchangedUntilTyped)
{
    const QDate open(2024, 6, 30), today(2024, 7, 9);
    const QString standard = DefaultWeightList(open);
    // The list has 17 fields: the version, fifteen weights and the cutoff date, which defaults to
    // the opening day.
    EXPECT_EQ(standard, QStringLiteral("2,50,35,20,10,9,8,4,6,5,100,-50,100,1.5,-50,-5,2024-06-30"));

    struct Case {
        const char* List;
        bool Shown;
        const char* Choice7;
        const char* Cutoff;
    };
    // Version 2 shows its own cutoff. Version 1 shows its weights, but the opening day in place of
    // its date, and version 3 is not shown at all. A list that ends early leaves the later items
    // empty, and an unreadable cutoff shows as the opening day.
    const std::vector<Case> cases{
        {"2,50,35,20,10,9,8,4,6,5,100,-50,100,1.5,-50,-5,2024-06-20", true, "4", "6/20/2024"},
        {"1,50,35,20,10,9,8,4,6,5,100,-50,100,1.5,-50,-5,2024-06-20", true, "4", "6/30/2024"},
        {"3,50,35,20,10,9,8,4,6,5,100,-50,100,1.5,-50,-5,2024-06-20", false, "", "6/30/2024"},
        {"2,50,35", true, "", "6/30/2024"},
        {"2,50,35,20,10,9,8,4,6,5,100,-50,100,1.5,-50,-5,someday", true, "4", "6/30/2024"},
        {"", true, "", "6/30/2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.List);
        const QString list = QString::fromUtf8(c.List);
        const ShownWeights shown = WeightsOf(list, open);
        EXPECT_EQ(shown.Shown, c.Shown);
        // Items skips the version field, so index 6 is the eighth field of the list, the 4 in the
        // full lists.
        EXPECT_EQ(shown.Items[6], QString::fromUtf8(c.Choice7));
        EXPECT_EQ(shown.Cutoff, QString::fromUtf8(c.Cutoff));
        // An untouched form returns the list as stored, even when it could not be shown or was cut
        // short. Rebuilding it from the shown items would lose what they do not hold.
        EXPECT_EQ(WeightListText(shown, list, open, today), list);
    }

    // Typed: a version-2 list of the texts as typed; an unreadable cutoff is today.
    ShownWeights typed = WeightsOf(standard, open);
    typed.Items[2] = QStringLiteral("abc");
    typed.Items[9] = QString();
    typed.Cutoff = QStringLiteral("later");
    // One changed item is enough to rebuild the whole list. Weights are not checked: "abc" takes
    // the place of 20 and the emptied item leaves two commas together. The cutoff falls back to
    // today, not to the opening day used for showing.
    EXPECT_EQ(WeightListText(typed, standard, open, today),
              QStringLiteral("2,50,35,abc,10,9,8,4,6,5,,-50,100,1.5,-50,-5,2024-07-09"));
}

TEST(DatabaseSettingsRules, CaptionsIdentityAndColour)
{
    EXPECT_EQ(BunksLockedCaption(QStringLiteral("Cabin")), QStringLiteral("Cabin schedules locked"));
    EXPECT_EQ(SlackBunkCaption(QStringLiteral("Cabin")), QStringLiteral("New Cabin schedule:"));
    EXPECT_EQ(DefaultSlackBunkMsg(QStringLiteral("Cabin")), QStringLiteral("Cabin ? has a new schedule"));
    const QString first = NewDatabaseId(), second = NewDatabaseId();
    // An identity is 32 characters without lower-case letters, and two calls in a row must differ.
    EXPECT_EQ(first.size(), 32);
    EXPECT_EQ(first, first.toUpper());
    EXPECT_NE(first, second);
    EXPECT_EQ(ColorParamText(0x336699), QStringLiteral("&c336699"));
    // The colour is the six hex digits after "&c". Text without that form reads as white.
    EXPECT_EQ(ColorOfParamText(QStringLiteral("&c336699")), 0x336699u);
    EXPECT_EQ(ColorOfParamText(QStringLiteral("blue")), 0xFFFFFFu);
    // The first test stores a message of this form and expects it to read as off and as key 0, so
    // a missing parameter behaves like an unset one.
    EXPECT_EQ(MissingParamText(QStringLiteral("CampName")), QStringLiteral("ERROR: Database parameter 'CampName' not found"));
}

}  // namespace
