/*
 * Computes the numbered password digests with Qt's MD5 and asks the system for the computer's
 * name.
 */
#include "data/PasswordDigest.h"

#include "data/App.h"

#include <QCryptographicHash>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <windows.h>

#include <iterator>
#endif

namespace Data {

QString PasswordDigest(qint64 method, const QString& text, const QString& salt)
{
    switch (method) {
    case 3: {
        // Only the salt is lower-cased: its letter case makes no difference, that of the text
        // does.
        const QByteArray bytes = (text + salt.toLower()).toUtf8();
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
    }
    case 4:
        return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
    default: {
        // A draw within these bounds already has ten digits, so the zero padding below adds none.
        const qint64 draw = App().RndInRange(1000000000LL, 9999999999LL);
        return QStringLiteral("<<INVALID%1>>").arg(draw, 10, 10, QLatin1Char('0'));
    }
    }
}

QString ComputerName()
{
#ifdef Q_OS_WIN
    // The NetBIOS name, as GetComputerNameW gives it; empty when the call fails.
    wchar_t buffer[512] = {};
    // Counted in characters, not bytes, as the call expects.
    DWORD size = static_cast<DWORD>(std::size(buffer));
    GetComputerNameW(buffer, &size);
    return QString::fromWCharArray(buffer);
#else
    return QSysInfo::machineHostName();
#endif
}

}  // namespace Data
