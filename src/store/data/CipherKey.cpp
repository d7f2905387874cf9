// The cipher's key parts, put together at run time, and the key built from them.

#include "data/CipherKey.h"

#include "data/Cipher.h"

#include <QByteArray>
#include <QByteArrayView>

#include <initializer_list>

namespace People {

namespace {

// A Base64 text put together from a table of one-character pieces by a fixed
// sequence of picks, so that it never stands in the program as one text.
QString Assemble(QByteArrayView pieces, std::initializer_list<int> picks)
{
    QByteArray text;
    text.reserve(qsizetype(picks.size()));
    for (int pick : picks) text += pieces.at(qsizetype(pick));
    return QString::fromLatin1(text);
}

QString DecodedPart(const QString& base64) { return QString::fromLatin1(QByteArray::fromBase64(base64.toLatin1())); }

}  // namespace

QString DefaultCipherKeyPartA()
{
    static const char kPieces[] = {'A', 's', 'b', '5', 'M', 'a', 'D', 'k', '2', 'o',
                                   '/', '+', 'T', 'Q', 'w', 'K', 'd', 'm'};
    return Assemble(QByteArrayView(kPieces, sizeof kPieces),
                    {13, 0, 11, 5, 3, 15, 1, 4, 16, 9, 6, 5, 12, 1, 2, 10, 7, 8, 17, 3});
}

QString DefaultCipherKeyPartB()
{
    static const char kPieces[] = {'4', 'V', 'R', 'c', '7', 'A', 'N', 'W', 'f', 'u', 't', 'K', '6', 'h', 'X', '8', 'M'};
    return Assemble(QByteArrayView(kPieces, sizeof kPieces),
                    {16, 15, 9, 3, 4, 0, 11, 1, 9, 7, 14, 10, 2, 5, 11, 15, 13, 11, 3, 3});
}

QString CipherKeyPartA = DefaultCipherKeyPartA();
QString CipherKeyPartB = DefaultCipherKeyPartB();

void ResetCipherKey() { Data::ResetCipherKeySettings(); }

QString BuildCipherKey(qint64 number)
{
    const QString digits = QString::number(number);
    return digits.right(1) + DecodedPart(CipherKeyPartA) + digits + DecodedPart(CipherKeyPartB) + digits.left(1);
}

}  // namespace People
