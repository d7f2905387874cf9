#pragma once
// The connection file ("Database Connection", *.DatabaseConnection): one saved
// server connection, password included, to hand to another person. Two lines
// ending in CR LF: "[" name "]", which readers skip, then "==" and the Base64
// text of the entry (Data::ConnectionEntry's text, commas escaped) enciphered
// with Data::RC4Hex under People::BuildCipherKey(Data::ConnectionFileKeyNumber).
// Readers also take LF line ends and ignore anything after the second line
// (an "[Autologin]" section, for one). Widget-free: the file dialogs go
// through the file-chooser seam, messages through the prompter.

#include "schema/Connect.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace ConnectionFile {

// The key files are enciphered under: the same on every workstation that
// keeps the built-in key settings.
QString Key();

// The file's bytes for the entry.
QByteArray FileText(const Data::ConnectionEntry& entry);

enum class Reading {
    Read,
    BadFormat,  // no second line beginning "==", or text that is not UTF-8
    BadEntry,   // deciphers to no entry: not UTF-8, fewer than six fields, or a port that is no number
};
// Reads the bytes of a file; `entry` is set only when the result is Read.
Reading ReadText(const QByteArray& bytes, Data::ConnectionEntry& entry);

// Writes the file whole or not at all. False with the system's reason in `error`.
bool Write(const QString& path, const Data::ConnectionEntry& entry, QString* error = nullptr);

// The Export button: when every field is filled, asks for the file (proposing
// the connection's name), writes it and says so. Refusals and failures get a
// stop message; a cancelled dialog ends quietly. True when the file was written.
bool Export(const Data::ConnectionEntry& shown);

// The Import button's reading: asks for a file (starting in Documents, any
// file type) and reads it. The entry when one was read; nothing when the
// dialog was cancelled (quietly) or the file was refused (with a stop message).
std::optional<Data::ConnectionEntry> Import();

}  // namespace ConnectionFile
