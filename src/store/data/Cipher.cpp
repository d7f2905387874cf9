/*
 * Enciphers and deciphers texts with a keyed byte stream and keeps the table of settings that the
 * keys are built from. EncipherText wraps a text in filler if asked, runs its UTF-8 bytes through
 * RC4Hex and writes Base64; DecipherText takes the same steps backwards and reads the length marks
 * to find the text again. The mark ranges and filler limits in these two and in
 * LongestEncipheredLength depend on each other and must change together. ReadCipherKeySettings
 * overwrites the setting variables through the pointers in the table.
 */
#include "data/Cipher.h"

#include "data/App.h"
#include "data/CipherKey.h"

#include <QProcessEnvironment>
#include <QtDebug>

#include <algorithm>
#include <array>
#include <cmath>

namespace Data {

// Shuffles a table of 256 bytes by the key, then combines each data byte with bytes drawn from it.
// The drawn bytes depend on the key and the position, not on the data, so a second run with the
// same key restores the input.
QByteArray RC4Hex(const QByteArray& data, const QString& key)
{
    const QList<uint> codes = key.toUcs4();
    std::array<quint8, 256> s{};
    for (int p = 0; p < 256; ++p) s[p] = static_cast<quint8>(p);
    quint32 j = 0;
    for (int p = 0; p < 256; ++p) {
        // The key repeats when it is shorter than 256 characters; an empty key counts as zeros,
        // which also avoids a division by zero.
        const quint32 k = codes.isEmpty() ? 0 : codes[p % codes.size()];
        j = (j + s[p] + k) % 256;
        std::swap(s[p], s[j]);
    }

    QByteArray out(data.size(), Qt::Uninitialized);
    quint32 i = 0;
    j = 0;
    for (qsizetype n = 0; n < data.size(); ++n) {
        i = (i + 1) % 256;
        j = (j + s[i]) % 256;
        const quint32 t = (s[i] + s[j]) % 256;
        // Taken before the swap, because s[i] holds another value afterwards and stored texts
        // would no longer decipher.
        const quint8 x = s[i];
        std::swap(s[i], s[j]);
        // Not textbook RC4: the byte is also combined with x, as stored values need.
        out[n] = static_cast<char>(static_cast<quint8>(data[n]) ^ x ^ s[t]);
    }
    return out;
}

namespace {

QString RandomLetters(qint64 count)
{
    QString letters;
    for (qint64 n = 0; n < count; ++n) letters += QChar(static_cast<char16_t>(App().RndInRange(97, 122)));
    return letters;
}

}  // namespace

QString EncipherText(const QString& text, const QString& key, bool padded)
{
    if (!padded) return QString::fromLatin1(RC4Hex(text.toUtf8(), key).toBase64());

    // Counts code points, so a character outside the basic plane is one here, not two.
    const qint64 length = text.toUcs4().size();
    qint64 filler = static_cast<qint64>(std::trunc(191.25 - static_cast<double>(length)));
    QString plain;
    // From 182 characters on there is no room for two marked ends (191.25 - 182 gives 9), so one
    // mark from 33 to 46 goes in front. That range lies apart from the head marks, which start at
    // 68, and so tells DecipherText which form it has.
    if (filler < 10) {
        plain = QChar(static_cast<char16_t>(App().RndInRange(33, 46))) + text;
    } else {
        if (filler > 50) filler = App().RndInRange(15, 50);
        // Leaves at least 3 for each end. With filler 20 and tail 8, head is 12: "M" (65 + 12) and
        // 11 letters, then the text, then 7 letters and "I" (65 + 8). Each length includes its
        // mark.
        const qint64 tail = App().RndInRange(3, filler - 3);
        const qint64 head = filler - tail;
        const QString headText = QChar(static_cast<char16_t>(65 + head)) + RandomLetters(head - 1);
        const QString tailText = RandomLetters(tail - 1) + QChar(static_cast<char16_t>(65 + tail));
        plain = headText + text + tailText;
    }
    return QString::fromLatin1(RC4Hex(plain.toUtf8(), key).toBase64());
}

qsizetype LongestEncipheredLength(const QString& text, bool padded)
{
    qint64 bytes = text.toUtf8().size();
    if (padded) {
        // As EncipherText draws it: one mark before a long text, else filler of
        // one-byte letters and marks, at most 50 of them.
        const qint64 filler = static_cast<qint64>(std::trunc(191.25 - static_cast<double>(text.toUcs4().size())));
        bytes += filler < 10 ? 1 : std::min<qint64>(filler, 50);
    }
    // Base64 writes 4 characters for each 3 bytes begun. A padded text of 10 ASCII letters can
    // take 60 bytes, which gives 80 characters.
    return static_cast<qsizetype>(4 * ((bytes + 2) / 3));
}

QString DecipherText(const QString& stored, const QString& key, bool padded)
{
    if (stored.isEmpty()) return QString();
    const QByteArray x = RC4Hex(QByteArray::fromBase64(stored.toLatin1()), key);
    if (!padded) return QString::fromUtf8(x);

    // An empty result has no mark; -1 falls outside both ranges and ends as undecipherable.
    const int first = x.isEmpty() ? -1 : static_cast<quint8>(x.front());
    if (first >= 33 && first <= 46) return QString::fromUtf8(x.mid(1));
    if (first >= 65 && first <= 115) {
        const qsizetype head = first - 65;
        const qsizetype tail = static_cast<quint8>(x.back()) - 65;
        const qsizetype length = x.size() - head - tail;
        // Damaged data or a wrong key can give marks that do not fit.
        if (length < 0) return QLatin1String(kUndecipherable);
        return QString::fromUtf8(x.mid(head, length));
    }
    return QLatin1String(kUndecipherable);
}

// ---------------------------------------------------------------- key settings

namespace {

// The strict decoding matters because a lenient one skips bad characters and would quietly build a
// key from what is left.
bool UsableKeyPart(const QString& value)
{
    // A character outside Latin-1 becomes "?", which is no Base64 either.
    const auto decoded = QByteArray::fromBase64Encoding(value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded && !decoded.decoded.isEmpty();
}

bool UsableKeyBase(const QString& value)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok && number >= 1 && number <= 999999999999;
}

bool UsableComputerName(const QString& value) { return !value.isEmpty() && value.size() <= 255; }

}  // namespace

QString DefaultConnectionKeyBase() { return QStringLiteral("618033988"); }

QString ConnectionKeyBase = DefaultConnectionKeyBase();

QString DefaultConnectionFileKeyNumber() { return QStringLiteral("314159265"); }

QString ConnectionFileKeyNumber = DefaultConnectionFileKeyNumber();

QString DefaultSignupComputerName() { return QStringLiteral("BRELLWICK-SIGNUP-STATION"); }

QString SignupComputerName = DefaultSignupComputerName();

const std::vector<CipherKeySetting>& CipherKeySettings()
{
    // The rows hold addresses and functions, not values, so a later change of a setting is seen
    // through the table without rebuilding it.
    static const std::vector<CipherKeySetting> settings = {
        {"BRELLWICK_CIPHER_KEY_A", &People::CipherKeyPartA, &People::DefaultCipherKeyPartA, &UsableKeyPart},
        {"BRELLWICK_CIPHER_KEY_B", &People::CipherKeyPartB, &People::DefaultCipherKeyPartB, &UsableKeyPart},
        {"BRELLWICK_CONNECTION_KEY_BASE", &ConnectionKeyBase, &DefaultConnectionKeyBase, &UsableKeyBase},
        {"BRELLWICK_CONNECTION_FILE_KEY", &ConnectionFileKeyNumber, &DefaultConnectionFileKeyNumber, &UsableKeyBase},
        {"BRELLWICK_SIGNUP_COMPUTER_NAME", &SignupComputerName, &DefaultSignupComputerName, &UsableComputerName},
    };
    return settings;
}

// Writes each setting anew, so a value from an earlier call does not survive once its variable is
// gone. It must run before keys are built, as a key made earlier keeps the old parts.
void ReadCipherKeySettings(const QProcessEnvironment& environment)
{
    for (const CipherKeySetting& setting : CipherKeySettings()) {
        const QString value = environment.value(QLatin1String(setting.Name)).trimmed();
        if (!value.isEmpty() && !setting.Usable(value)) {
            // The value is a key: it is never written anywhere.
            qWarning().noquote() << QLatin1String(setting.Name)
                                 << "cannot be used as a key part; the built-in value is used.";
        }
        *setting.Value = !value.isEmpty() && setting.Usable(value) ? value : setting.BuiltIn();
    }
}

void ResetCipherKeySettings()
{
    for (const CipherKeySetting& setting : CipherKeySettings()) *setting.Value = setting.BuiltIn();
}

}  // namespace Data
