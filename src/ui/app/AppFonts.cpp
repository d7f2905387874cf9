// The application font and the check of the mapped faces at start.

#include "ui/app/AppFonts.h"

#include "data/Debug.h"
#include "orvo/Orvo.h"

#include <QApplication>

namespace AppFonts {

QFont ApplicationFont()
{
    QFont font(orvo::FaceFor(QStringLiteral("Arial")), 10);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void SetUp()
{
    orvo::MapWindowsFonts();
    QApplication::setFont(ApplicationFont());
}

void TraceMissingFaces(const std::vector<orvo::FontFace>& faces)
{
    for (const QString& fault : orvo::FaceFaults(faces)) Debug::Print(fault);
}

}  // namespace AppFonts
