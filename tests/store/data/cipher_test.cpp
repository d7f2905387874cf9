// The text cipher: stored values must keep deciphering, so the key stream is
// pinned by known answers; the filler's sizes follow the text's length.

#include "data/App.h"
#include "data/Cipher.h"
#include "model/People.h"
#include "app/AppOptions.h"
#include "session/Options.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

using Data::DecipherText;
using Data::EncipherText;
using Data::RC4Hex;

TEST(Cipher, KnownAnswers)
{
    // Worked out independently of this code from the cipher's definition (RC4
    // whose output byte is also XORed with the value the swap moved).
    const struct {
        QByteArray data;
        QString key;
        const char* hex;
    } cases[] = {
        {QByteArray("Hello, camp!"), QStringLiteral("Key"), "907e862d1005425b35f7de1b"},
        {QByteArray("Plaintext"), QStringLiteral("Key"), "88778b28115d074020"},
        {QByteArray("secret"), QString(), "8e7ec13acd02"},
        // The key counts code points: é is 233, not its two UTF-8 bytes.
        {QStringLiteral("caf\u00e9").toUtf8(), QStringLiteral("\u00e9t\u00e9"), "58b052ac1f"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RC4Hex(c.data, c.key).toHex(), QByteArray(c.hex)) << c.data.toStdString();
        EXPECT_EQ(RC4Hex(RC4Hex(c.data, c.key), c.key), c.data);
    }
    EXPECT_EQ(EncipherText(QStringLiteral("Hello, camp!"), QStringLiteral("Key"), false), "kH6GLRAFQls1994b");
}

TEST(Cipher, KeysAreTakenByCharacters)
{
    const QByteArray data("medication text");
    EXPECT_TRUE(RC4Hex(QByteArray(), QStringLiteral("k")).isEmpty());
    // One character and the same character repeated give the same key values.
    EXPECT_EQ(RC4Hex(data, QStringLiteral("k")), RC4Hex(data, QStringLiteral("kkkk")));
    // A key of the UTF-8 bytes of é as two characters is a different key.
    EXPECT_NE(RC4Hex(data, QStringLiteral("\u00e9")), RC4Hex(data, QString::fromLatin1("\xc3\xa9")));
    EXPECT_NE(RC4Hex(data, QString()), RC4Hex(data, QStringLiteral("k")));
}

// The padded plain text that a stored value holds.
QByteArray PaddedPlain(const QString& stored, const QString& key)
{
    return RC4Hex(QByteArray::fromBase64(stored.toLatin1()), key);
}

TEST(Cipher, FillerFollowsTheTextLength)
{
    const QString key = People::BuildCipherKey(17);
    App().SeedRnd(42);
    const struct {
        qsizetype length;
        qsizetype minPadding, maxPadding;
        bool marker;  // a single marker character and no tail
    } cases[] = {
        {0, 15, 50, false},  {140, 15, 50, false}, {141, 50, 50, false},
        {181, 10, 10, false}, {182, 1, 1, true},   {400, 1, 1, true},
    };
    for (const auto& c : cases) {
        const QString text(c.length, QLatin1Char('m'));
        for (int round = 0; round < 40; ++round) {
            const QString stored = EncipherText(text, key, true);
            const QByteArray plain = PaddedPlain(stored, key);
            const qsizetype padding = plain.size() - c.length;
            ASSERT_GE(padding, c.minPadding) << c.length;
            ASSERT_LE(padding, c.maxPadding) << c.length;
            const int first = static_cast<quint8>(plain.front());
            if (c.marker) {
                EXPECT_GE(first, 33);
                EXPECT_LE(first, 46);
            } else {
                const int head = first - 65;
                const int tail = static_cast<quint8>(plain.back()) - 65;
                EXPECT_GE(head, 3);
                EXPECT_GE(tail, 3);
                EXPECT_EQ(head + tail, padding);
                EXPECT_EQ(plain.mid(head, c.length), text.toUtf8());
            }
            ASSERT_EQ(DecipherText(stored, key, true), text) << c.length;
        }
    }
}

TEST(Cipher, RoundTrips)
{
    const QString key = People::BuildCipherKey(3);
    const QString texts[] = {QString(), QStringLiteral("Ibuprofen 200mg"), QStringLiteral("Cr\u00e8me \u2013 2\u00d7 daily"),
                             QString(190, QLatin1Char('x'))};
    for (const QString& text : texts) {
        EXPECT_EQ(DecipherText(EncipherText(text, key, false), key, false), text);
        EXPECT_EQ(DecipherText(EncipherText(text, key, true), key, true), text);
    }
    // Without filler the stored form is fixed; with it, new filler each time.
    const QString text = QStringLiteral("Ibuprofen");
    EXPECT_EQ(EncipherText(text, key, false), EncipherText(text, key, false));
    EXPECT_NE(EncipherText(text, key, true), EncipherText(text, key, true));
    EXPECT_EQ(EncipherText(QString(), key, false), QString());
}

TEST(Cipher, ValuesThatDoNotDecipherGiveAsterisks)
{
    const QString key = People::BuildCipherKey(3);
    const QString stars = QString(23, QLatin1Char('*'));
    EXPECT_EQ(DecipherText(QString(), key, true), QString());
    EXPECT_EQ(DecipherText(QString(), QStringLiteral("other"), false), QString());
    // Not empty, but no bytes once decoded.
    EXPECT_EQ(DecipherText(QStringLiteral("=="), key, true), stars);
    // A head mark far longer than the value: the length would be negative.
    const QString damaged = QString::fromLatin1(RC4Hex(QByteArray("sabc"), key).toBase64());
    EXPECT_EQ(DecipherText(damaged, key, true), stars);
    // A first byte outside both mark ranges.
    const QString unmarked = QString::fromLatin1(RC4Hex(QByteArray("\x01hello"), key).toBase64());
    EXPECT_EQ(DecipherText(unmarked, key, true), stars);
}

TEST(Cipher, KeysAreTheSameEveryRunAndDifferBySlot)
{
    People::ResetCipherKey();
    const QString key = People::BuildCipherKey(5);
    // Texts stored by every workstation depend on the built-in key: it must not change.
    EXPECT_EQ(QString::fromLatin1(key.toLatin1().toBase64()),
              QStringLiteral("NUAPmuSrDHaA2k7G/5NpuTUzy5zvgpW5Ze1EAryEpxw1"));
    EXPECT_EQ(People::BuildCipherKey(5), key);
    EXPECT_NE(People::BuildCipherKey(6), key);

    // The fixed parts are settings that can be replaced, and put back.
    People::CipherKeyPartB = QStringLiteral("c2l0ZS1zcGVjaWZpYyBr");
    EXPECT_NE(People::BuildCipherKey(5), key);
    People::ResetCipherKey();
    EXPECT_EQ(People::BuildCipherKey(5), key);
}

// The built-in key parts are settings: the environment gives a site's own
// values, and where it gives none, or one that cannot be used, the built-in
// value holds, so that existing texts keep deciphering.
TEST(Cipher, KeyPartsAreReadFromTheirSettingsWithTheBuiltInValuesAsDefaults)
{
    People::ResetCipherKey();
    const QString builtInKey = People::BuildCipherKey(5);
    const qint64 builtInSlot3 = ConnectionKeyNumber(3);
    EXPECT_EQ(builtInSlot3, 618033997);

    QProcessEnvironment site;
    site.insert(QStringLiteral("BRELLWICK_CIPHER_KEY_A"), QStringLiteral("c2l0ZS1zcGVjaWZpYyBr"));
    site.insert(QStringLiteral("BRELLWICK_CIPHER_KEY_B"), QStringLiteral("YW5vdGhlciBwYXJ0"));
    site.insert(QStringLiteral("BRELLWICK_CONNECTION_KEY_BASE"), QStringLiteral("271828182"));
    Data::ReadCipherKeySettings(site);
    EXPECT_EQ(People::CipherKeyPartA, QStringLiteral("c2l0ZS1zcGVjaWZpYyBr"));
    EXPECT_EQ(People::BuildCipherKey(5), QStringLiteral("5site-specific k5another part5"));
    EXPECT_EQ(ConnectionKeyNumber(3), 271828191);
    const QByteArray stored = RC4Hex(QByteArray("connection"), People::BuildCipherKey(5));
    EXPECT_NE(RC4Hex(stored, builtInKey), QByteArray("connection")) << "another key, other texts";

    // Unset, empty and unusable settings give the built-in values; a usable
    // one is taken whatever the others are.
    struct Case {
        const char* what;
        const char* a;
        const char* base;
        bool aTaken;
    };
    const Case cases[] = {
        {"unset", nullptr, nullptr, false},
        {"empty", "", "", false},
        {"blank", "   ", " ", false},
        {"not Base64, not a number", "not base64!", "twelve", false},
        {"decodes to nothing, zero", "====", "0", false},
        {"Base64 without its padding, a negative base", "c2l0ZQ", "-5", true},
        {"a base past twelve digits", nullptr, "1000000000000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Data::ReadCipherKeySettings(site);
        QProcessEnvironment environment;
        if (c.a) environment.insert(QStringLiteral("BRELLWICK_CIPHER_KEY_A"), QLatin1String(c.a));
        if (c.base) environment.insert(QStringLiteral("BRELLWICK_CONNECTION_KEY_BASE"), QLatin1String(c.base));
        Data::ReadCipherKeySettings(environment);
        EXPECT_EQ(People::CipherKeyPartA, c.aTaken ? QLatin1String(c.a) : People::DefaultCipherKeyPartA());
        EXPECT_EQ(People::CipherKeyPartB, People::DefaultCipherKeyPartB()) << "B is not given here";
        EXPECT_EQ(ConnectionKeyNumber(3), builtInSlot3);
    }

    People::ResetCipherKey();
    EXPECT_EQ(People::BuildCipherKey(5), builtInKey);
    EXPECT_EQ(Data::ConnectionKeyBase, Data::DefaultConnectionKeyBase());
}

}  // namespace
