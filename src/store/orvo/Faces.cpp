// The table of the program's faces and the check that this machine has them.

#include "orvo/Faces.h"
#include "orvo/Orvo.h"

#include <QFont>
#include <QFontInfo>

namespace orvo {

const std::vector<FontFace>& FontFaces()
{
    static const std::vector<FontFace> faces{
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow")},
        {QStringLiteral("Consolas"), QStringLiteral("Liberation Mono")},
    };
    return faces;
}

QString FaceFor(const QString& family)
{
    for (const FontFace& face : FontFaces())
        if (face.Named.compare(family, Qt::CaseInsensitive) == 0) return face.Face;
    return family;
}

QString NamedFor(const QString& face)
{
    for (const FontFace& row : FontFaces())
        if (row.Face.compare(face, Qt::CaseInsensitive) == 0) return row.Named;
    return face;
}

void MapWindowsFonts()
{
    // A font made by its Windows name (a window's "Consolas" button) finds
    // the same face as the report engine, which asks for the face itself.
    for (const FontFace& face : FontFaces()) QFont::insertSubstitution(face.Named, face.Face);
}

QStringList FaceFaults(const std::vector<FontFace>& faces)
{
    QStringList faults;
    for (const FontFace& face : faces) {
        const QString given = QFontInfo(QFont(face.Face)).family();
        if (given.compare(face.Face, Qt::CaseInsensitive) == 0) continue;
        faults << QStringLiteral("Font \"%1\" is drawn in %2, which this machine does not have; %3 is used instead "
                                 "and layouts made for %1 may not fit (install the fonts-liberation package)")
                      .arg(face.Named, face.Face, given);
    }
    return faults;
}

}  // namespace orvo
