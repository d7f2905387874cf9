/*
 * Turns one database connection into a small text file and back, with the dialogs for saving and
 * opening it. Export checks the fields, asks for a path and passes FileText's bytes to Write;
 * Import asks for a path, reads the bytes and lets ReadText take the layers off in reverse order.
 * Both directions call Key, so a file opens only where the key number is the same as when it was
 * written. ReadText and Write show no messages: they report through their results, and Export and
 * Import tell the user.
 */
#include "setup/ConnectionFile.h"

#include "data/Cipher.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/FileChooser.h"
#include "data/MessageBox.h"
#include "model/People.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

namespace ConnectionFile {

namespace {

// The entry's text as Data::ConnectionEntry keeps it, without the Base64 layer.
QByteArray EntryBytes(const Data::ConnectionEntry& entry)
{
    return QByteArray::fromBase64(entry.Encode().toLatin1());
}

std::optional<QString> StrictUtf8(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // later call. Assigning to a QString runs the decoding, so hasError is meaningful only after
    // it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

bool PortNumber(const QString& port)
{
    bool ok = false;
    const uint number = port.toUInt(&ok);
    // Accepts 0 to 65535. toUInt already fails on empty text, "-1" and "abc", but it would take
    // "+5432", hence the test for the sign.
    return ok && number <= 65535 && !port.startsWith(QLatin1Char('+'));
}

void StopMessage(const QString& message, const QString& explanation = QString())
{
    MessageBox(kIconStop, message, explanation, QString(), QString(), QString(), 1);
}

}  // namespace

QString Key()
{
    bool ok = false;
    qint64 number = Data::ConnectionFileKeyNumber.toLongLong(&ok);
    // A key number that is empty or not numeric falls back to the default, so a key is built in
    // every case.
    if (!ok) number = Data::DefaultConnectionFileKeyNumber().toLongLong();
    return People::BuildCipherKey(number);
}

QByteArray FileText(const Data::ConnectionEntry& entry)
{
    // The name is written as it stands; only line ends inside it would break the layout.
    QString name = entry.Name;
    name.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QByteArray text = "[" + name.toUtf8() + "]\r\n";
    // The cipher works on the bytes under Encode's Base64 layer, and its result gets a Base64
    // layer of its own to stay on one line. An entry named Camp gives "[Camp]", then "==" and the
    // encoded text.
    text += "==" + Data::RC4Hex(EntryBytes(entry), Key()).toBase64() + "\r\n";
    return text;
}

Reading ReadText(const QByteArray& bytes, Data::ConnectionEntry& entry)
{
    // Line 1 is skipped whatever it holds; line 2 is the whole content, and
    // nothing after it is read.
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 2) return Reading::BadFormat;
    const std::optional<QString> first = StrictUtf8(lines[0]);
    std::optional<QString> second = StrictUtf8(lines[1]);
    if (!first || !second) return Reading::BadFormat;
    // Splitting at the line feed leaves the carriage return of a CRLF ending on the line.
    if (second->endsWith(QLatin1Char('\r'))) second->chop(1);
    if (!second->startsWith(QLatin1String("=="))) return Reading::BadFormat;

    // Blanks around the text are removed first because the strict decoding below rejects them.
    const QString base64 = second->mid(2).trimmed();
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Empty Base64 decodes without an error, so it needs its own test.
    if (base64.isEmpty() || !decoded) return Reading::BadEntry;
    // RC4 is symmetric: the call that enciphered the entry also deciphers it. Another key gives
    // noise, which the UTF-8 test usually stops.
    const QByteArray plain = Data::RC4Hex(decoded.decoded, Key());
    if (!StrictUtf8(plain)) return Reading::BadEntry;
    Data::ConnectionEntry read;
    // Decode expects the Base64 layer that EntryBytes took off, so it is put back here.
    if (!Data::ConnectionEntry::Decode(QString::fromLatin1(plain.toBase64()), read)) return Reading::BadEntry;
    if (!PortNumber(read.Port)) return Reading::BadEntry;
    // Assigned only after every check has passed; on any other result the caller's entry is
    // unchanged.
    entry = read;
    return Reading::Read;
}

bool Write(const QString& path, const Data::ConnectionEntry& entry, QString* error)
{
    const QByteArray bytes = FileText(entry);
    QSaveFile file(path);
    // A short write counts as a failure. QSaveFile replaces the target only on commit, so an
    // earlier file of that name survives a failed save.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size();
    if (written) written = file.commit();
    else file.cancelWriting();
    if (!written && error) *error = file.errorString();
    return written;
}

bool Export(const Data::ConnectionEntry& shown)
{
    // All six fields must be filled, the password included, before a file is asked for.
    for (const QString* field : {&shown.Name, &shown.Host, &shown.Port, &shown.User, &shown.Password, &shown.DBName}) {
        if (field->isEmpty()) {
            StopMessage(QStringLiteral("Cannot save connection file: required data is missing."));
            return false;
        }
    }
    FileRequest request;
    request.Saving = true;
    request.ProposedName = shown.Name;
    request.FileType = QStringLiteral("Database Connection");
    const QString path = ChooseFile(request);
    // A cancelled choice also returns false, but without a message.
    if (path.isEmpty()) return false;

    const QString fileName = QFileInfo(path).fileName();
    QString error;
    if (!Write(path, shown, &error)) {
        StopMessage(QStringLiteral("Cannot save connection file ") + fileName, error);
        return false;
    }
    if (Data::DebugInfo) Debug::Print(QStringLiteral("Connection ") + shown.Name + QStringLiteral(" exported to ") + path);
    MessageBox(kIconNote, QStringLiteral("Database configuration saved to ") + fileName,
               QStringLiteral("You can send this file to another person so they can connect to this schedule "
                              "database."),
               QString(), QString(), QString(), 1);
    return true;
}

std::optional<Data::ConnectionEntry> Import()
{
    FileRequest request;
    request.Title = QStringLiteral("Select the Database Connection file");
    request.StartFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = ChooseFile(request);
    if (path.isEmpty()) return std::nullopt;

    QFile file(path);
    const QString fileName = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly)) {
        StopMessage(QStringLiteral("Cannot read connection file ") + fileName, file.errorString());
        return std::nullopt;
    }
    // A connection file is two short lines; anything far larger is no such file.
    const QByteArray bytes = file.read(64 * 1024);
    // read returns no bytes both for an empty file and after a failure, and only error() tells
    // them apart. An empty file goes on to ReadText, which finds fewer than two lines and answers
    // BadFormat.
    if (file.error() != QFileDevice::NoError) {
        StopMessage(QStringLiteral("Cannot read connection file ") + fileName, file.errorString());
        return std::nullopt;
    }

    Data::ConnectionEntry entry;
    switch (ReadText(bytes, entry)) {
    case Reading::Read:
        if (Data::DebugInfo)
            Debug::Print(QStringLiteral("Connection ") + entry.Name + QStringLiteral(" imported from ") + path);
        return entry;
    case Reading::BadFormat:
        StopMessage(QStringLiteral("Invalid connection information format"));
        return std::nullopt;
    case Reading::BadEntry:
        StopMessage(QStringLiteral("Invalid connection information format"),
                    QStringLiteral("The file holds no complete connection, or it was written under another key."));
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace ConnectionFile
