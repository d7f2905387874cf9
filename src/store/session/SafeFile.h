#pragma once

#include <QByteArray>
#include <QString>

namespace Globals {

// Replaces the file at path with bytes, whole or not at all: the bytes go to a
// temporary file that takes the old file's place only when every byte is on
// disk. Returns false (and leaves the old file as it was) otherwise.
bool WriteFileWhole(const QString& path, const QByteArray& bytes);

}  // namespace Globals
