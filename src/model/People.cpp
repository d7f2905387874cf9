#include "model/People.h"

namespace People {

QString DefaultCipherKeyBase()
{
    // Built from pieces so that the whole key does not stand in the binary as one text.
    static const char* const kPieces[] = {"qv7", "Brl", "-w1", "ck~", "9Tz"};
    QString base;
    for (const char* piece : kPieces) base += QLatin1String(piece);
    return base;
}

QString CipherKeyBase = DefaultCipherKeyBase();

void ResetCipherKey() { CipherKeyBase = DefaultCipherKeyBase(); }

QString BuildCipherKey(qint64 number)
{
    const QString digits = QString::number(number);
    return CipherKeyBase.left(6) + digits + CipherKeyBase.mid(6) + QString::number(number * 7 + 3);
}

}  // namespace People
