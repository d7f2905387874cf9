/*
 * Checks that text turned into a QString keeps its content, whether it arrives as a QString, as
 * UTF-8 bytes or as bytes in a named single-byte encoding. Bytes without a named encoding are read
 * as UTF-8. An encoding name that is not known throws instead of falling back to a guess.
 */
#include "data/TextEncoding.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(TextEncoding, UnicodeTextComesBackIdentical)
{
    const QString text = QStringLiteral("Zoë – Straße 😀");
    EXPECT_EQ(ToUTF8(text), text);
    EXPECT_EQ(ToUTF8(text.toUtf8(), "UTF-8"), text);
}

TEST(TextEncoding, BytesWithoutEncodingReadAsUtf8AndKeepTheirBytes)
{
    const QByteArray bytes("Zo\xc3\xab \xe2\x82\xac");
    const QString text = ToUTF8(bytes);
    EXPECT_EQ(text, QStringLiteral("Zoë €"));
    EXPECT_EQ(text.toUtf8(), bytes);
}

TEST(TextEncoding, SingleByteWesternTextIsConverted)
{
    struct Case {
        const char* encoding;
        QByteArray bytes;
        QString text;
    };
    // The literal is split after \x80 because a hex escape takes every hex digit that follows, so
    // the 5 would become part of it.
    const std::vector<Case> cases = {
        {"ISO-8859-1", QByteArray("Caf\xe9 \xe0 la cr\xe8me"), QStringLiteral("Café à la crème")},
        {"windows-1252", QByteArray("\x93Zo\xeb\x94 \x80" "5 \x96 na\xefve"), QStringLiteral("“Zoë” €5 – naïve")},
    };
    for (const Case& c : cases) {
        const QString text = ToUTF8(c.bytes, c.encoding);
        EXPECT_EQ(text, c.text) << c.encoding;
        EXPECT_EQ(text.size(), c.bytes.size()) << c.encoding << ": one character per byte";
    }
}

TEST(TextEncoding, UnknownEncodingNameIsAnError)
{
    EXPECT_THROW(ToUTF8(QByteArray("abc"), "no-such-encoding"), std::invalid_argument);
}

}  // namespace
