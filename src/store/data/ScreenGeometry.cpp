#include "data/ScreenGeometry.h"

#include <QByteArray>

namespace Data {

void ScreenGeometry::SetName(const QString& name)
{
    QByteArray bytes = name.toUtf8();
    if (bytes.size() > kNameBytes) {
        qsizetype length = kNameBytes;
        // Step back over the continuation bytes of a character that would be cut.
        while (length > 0 && (static_cast<unsigned char>(bytes.at(length)) & 0xC0) == 0x80) --length;
        bytes.truncate(length);
    }
    WindowName = QString::fromUtf8(bytes);
}

}  // namespace Data
