/*
 * Turns bytes in a named encoding into Unicode text: UTF-8 is decoded directly, other names go
 * through Qt's decoder.
 */
#include "data/TextEncoding.h"

#include <QStringDecoder>

#include <stdexcept>
#include <string>

QString ToUTF8(const QString& text) { return text; }

QString ToUTF8(const QByteArray& bytes, const char* encoding)
{
    // qstricmp ignores case, so "utf-8" and "utf8" take this way too.
    if (!encoding || !*encoding || qstricmp(encoding, "UTF-8") == 0 || qstricmp(encoding, "UTF8") == 0)
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(encoding);
    if (!decoder.isValid())
        throw std::invalid_argument(std::string("unknown text encoding: ") + encoding);
    return decoder.decode(bytes);
}
