// Geometry.ini: the remembered window places, one comma-separated line per used
// slot: slot, name, layout version, full screen, left, top, height, width.

#include "data/Data.h"
#include "data/Numbers.h"
#include "data/ProductFolder.h"
#include "session/Globals.h"
#include "session/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace Globals {

namespace {

const QString kGeometryFileName = QStringLiteral("Geometry.ini");
constexpr qsizetype kFieldsPerLine = 8;

}  // namespace

QString GeometryLine(int slot)
{
    if (slot < 0 || slot >= Data::kScreenGeometrySlots) return QString();
    const Data::ScreenGeometry& place = Data::ScreenGeometries[slot];
    // Height stands before width in the file.
    return QStringList{QString::number(slot),
                       place.GetName(),
                       QString::number(place.LayoutVersion),
                       place.FullScreen ? QStringLiteral("True") : QStringLiteral("False"),
                       QString::number(place.Left),
                       QString::number(place.Top),
                       QString::number(place.Height),
                       QString::number(place.Width)}
        .join(QLatin1Char(','));
}

void ReadGeometryLine(const QString& line)
{
    const QString text = line.trimmed();
    if (text.isEmpty()) return;
    const QStringList fields = text.split(QLatin1Char(','));
    // The program always writes eight fields; a shorter line is not one of ours.
    if (fields.size() < kFieldsPerLine) return;
    const qint64 slot = Data::LeadingInteger(fields[0]);
    if (slot < 0 || slot >= Data::kScreenGeometrySlots) return;
    Data::ScreenGeometry& place = Data::ScreenGeometries[size_t(slot)];
    place.SetName(fields[1]);
    place.LayoutVersion = Data::LeadingInteger(fields[2]);
    place.FullScreen = fields[3].compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    place.Left = Data::LeadingInteger(fields[4]);
    place.Top = Data::LeadingInteger(fields[5]);
    place.Height = Data::LeadingInteger(fields[6]);
    place.Width = Data::LeadingInteger(fields[7]);
}

void ReadGeometry()
{
    const QString path = ProductFileForReading(kGeometryFileName);
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(kLineEnd);
    for (const QString& line : lines) ReadGeometryLine(line);
}

bool WriteGeometry()
{
    if (!Data::MainWindowOpened) return true;
    const QString folder = ProductFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return true;

    // An interrupted write leaves the file of the last run as it was.
    QByteArray text;
    for (int slot = 0; slot < Data::kScreenGeometrySlots; ++slot) {
        if (Data::ScreenGeometries[size_t(slot)].GetName().isEmpty()) continue;
        text += (GeometryLine(slot) + QLatin1Char('\n')).toUtf8();
    }
    return WriteFileWhole(QDir(folder).filePath(kGeometryFileName), text);
}

}  // namespace Globals
