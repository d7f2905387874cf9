// Password digests against the MD5 test suite of RFC 1321, and the computer name.

#include "data/PasswordDigest.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordDigestMD5, RFC1321Vectors)
{
    const std::pair<const char*, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, md5] : vectors) {
        EXPECT_EQ(Data::PasswordDigest(4, QLatin1String(text), QStringLiteral("ignored")), QLatin1String(md5));
        // Method 3 with an empty salt: the same digest in upper case.
        EXPECT_EQ(Data::PasswordDigest(3, QLatin1String(text), QString()), QLatin1String(md5).toString().toUpper());
    }
    // The salt alone, lower-cased, when the text is empty (a computer without a name).
    EXPECT_EQ(Data::PasswordDigest(3, QString(), QStringLiteral("ABC")), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(PasswordDigestMD5, ComputerNameIsStable)
{
    const QString name = Data::ComputerName();
    EXPECT_EQ(Data::ComputerName(), name);
    EXPECT_FALSE(name.contains(QChar(0)));
}

}  // namespace
