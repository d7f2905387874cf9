// Saved connection entries: a comma inside a field must not shift the fields
// after it, and entries without commas keep the form they always had.

#include "schema/Connect.h"

#include <gtest/gtest.h>

namespace {

using Data::ConnectionEntry;

// Checks saved connection entries in both directions: Encode is compared with Base64 text built
// here from six comma-joined fields, and Decode gets either such hand-made text or Encode's own
// output. Building the reference text apart from Encode means that a changed plain form fails even
// while Encode and Decode still agree with each other.
QString Base64(const char* text) { return QString::fromLatin1(QByteArray(text).toBase64()); }

TEST(ConnectionEntry, EntriesWithoutCommasKeepTheirPlainForm)
{
    const ConnectionEntry entry{"Camp", "db.example.org", "3306", "office", "back\\slash", "camp2025"};
    EXPECT_EQ(entry.Encode(), Base64("Camp,db.example.org,3306,office,back\\slash,camp2025"));

    ConnectionEntry read;
    // Here p\w must come back as three characters: a backslash before an ordinary letter is plain
    // text, not an escape.
    ASSERT_TRUE(ConnectionEntry::Decode(Base64("Old,host,3306,me,p\\w,db"), read));
    EXPECT_EQ(read.Password, "p\\w");
    EXPECT_EQ(read.DBName, "db");
}

TEST(ConnectionEntry, CommasAndBackslashesInFieldsRoundTrip)
{
    // The third entry puts a backslash right before a comma and at the end of fields, where it
    // could be mistaken for the mark of an escaped separator.
    const ConnectionEntry entries[] = {
        {"Camp, main", "host", "3306", "office", "pa,ss", "db"},
        {"Camp", "host", "3306", "office", ",", "d,b"},
        {"C\\", "host", "3306", "office", "pa\\,ss\\", "db\\"},
        {"", "", "", "", "a,,b", ""},
    };
    for (const ConnectionEntry& entry : entries) {
        ConnectionEntry read;
        ASSERT_TRUE(ConnectionEntry::Decode(entry.Encode(), read)) << entry.Password.toStdString();
        EXPECT_EQ(read.Name, entry.Name);
        EXPECT_EQ(read.Host, entry.Host);
        EXPECT_EQ(read.Port, entry.Port);
        EXPECT_EQ(read.User, entry.User);
        EXPECT_EQ(read.Password, entry.Password);
        EXPECT_EQ(read.DBName, entry.DBName);
    }
}

TEST(ConnectionEntry, TooFewFieldsIsNoEntry)
{
    ConnectionEntry read;
    EXPECT_FALSE(ConnectionEntry::Decode(Base64("a,b,c"), read));
    EXPECT_FALSE(ConnectionEntry::Decode(QString(), read));
}

}  // namespace
