// Password digests, as stored for the administrator of a new database and
// checked at login.

#include "data/PasswordDigest.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

using Data::PasswordDigest;

// The digest is compared character by character, so the case of the hex digits counts as part of
// the result. The first two rows differ only in the case of the salt and share a digest, while the
// third shows that the case of the text matters. The two rows of method 4 differ only in the salt
// and also share one.
TEST(PasswordDigest, KnownDigests)
{
    struct Case {
        qint64 method;
        QString text;
        QString salt;
        const char* digest;
    };
    const Case cases[] = {
        // Method 3: the text, then the salt in lower case; upper-case hex.
        {3, QStringLiteral("secret"), QStringLiteral("Admin"), "EA12A0C4B4DDC7102AF11BC4D7BC6880"},
        {3, QStringLiteral("secret"), QStringLiteral("ADMIN"), "EA12A0C4B4DDC7102AF11BC4D7BC6880"},
        {3, QStringLiteral("Secret"), QStringLiteral("admin"), "6ABB04A0875AA1175C7EBF404F2E1EDF"},
        {3, QStringLiteral("secret"), QString(), "5EF50BDFAEBA5BE9DABDC9804099A663"},
        {3, QString(), QString(), "D41D8CD98F00B204E9800998ECF8427E"},
        {3, QStringLiteral("caf\u00e9"), QStringLiteral("Admin"), "68101899942A9B1B1629FD021C55B4F0"},
        // Method 4: the text alone, lower-case hex.
        {4, QStringLiteral("secret"), QStringLiteral("Admin"), "5eb65d433a752f20d1da4eb86c784c8a"},
        {4, QStringLiteral("secret"), QStringLiteral("other"), "5eb65d433a752f20d1da4eb86c784c8a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PasswordDigest(c.method, c.text, c.salt), QString::fromLatin1(c.digest))
            << c.method << " " << c.text.toStdString() << " " << c.salt.toStdString();
    }
}

TEST(PasswordDigest, UnknownMethodGivesAnInvalidMarkerThatChanges)
{
    // The anchors and the exact count demand ten digits: "<<INVALID0000000042>>" matches,
    // "<<INVALID42>>" does not.
    const QRegularExpression marker(QStringLiteral("^<<INVALID\\d{10}>>$"));
    QStringList seen;
    for (qint64 method : {0, 1, 5, -1}) {
        const QString result = PasswordDigest(method, QStringLiteral("secret"), QStringLiteral("Admin"));
        EXPECT_TRUE(marker.match(result).hasMatch()) << result.toStdString();
        seen << result;
    }
    // Four equal markers would leave one entry here and fail. A chance repeat among the four is
    // tolerated.
    seen.removeDuplicates();
    EXPECT_GT(seen.size(), 1);
}

}  // namespace
