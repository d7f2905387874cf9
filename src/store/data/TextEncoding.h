#pragma once
// Bringing texts from outside to Unicode (UTF-8 when written out).

#include <QByteArray>
#include <QString>

// A QString already holds Unicode characters: it comes back unchanged.
QString ToUTF8(const QString& text);

// Decodes bytes in the named encoding. Without a name the bytes are taken as
// UTF-8; any other name ("ISO-8859-1", "windows-1252", ...) is converted.
// Throws std::invalid_argument for an encoding name the platform does not know.
QString ToUTF8(const QByteArray& bytes, const char* encoding = nullptr);
