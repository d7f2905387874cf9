#include "session/SafeFile.h"

#include <QSaveFile>

namespace Globals {

bool WriteFileWhole(const QString& path, const QByteArray& bytes)
{
    // Unbuffered, so that a short write (a full disk, a size limit) shows in the
    // count: a buffered QSaveFile can take a short final flush for success and
    // commit a cut file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    if (file.write(bytes) != bytes.size() || file.size() != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace Globals
