#pragma once
// The faces the program draws with. Reports and windows name Windows fonts;
// each name stands for an installed face with the same metrics, chosen here
// (the Liberation faces of the fonts-liberation package), so that a layout
// never depends on what the desktop offers for a missing name.

#include <QString>
#include <QStringList>

#include <vector>

namespace orvo {

struct FontFace {
    QString Named;  // the name layouts use
    QString Face;   // the installed face drawn in its place
};

// Every font name of the program's layouts with its face.
const std::vector<FontFace>& FontFaces();

// The face drawn for a font name: its face when the name is mapped (in any
// letter case), else the name itself.
QString FaceFor(const QString& family);
// The font name a face stands for: the first name mapped to it, else the
// face itself.
QString NamedFor(const QString& face);

// One line for each face of the table that this machine does not resolve to
// itself (not installed, or another face answers for it), naming the font
// name, the face wanted and the face the machine gives instead.
QStringList FaceFaults(const std::vector<FontFace>& faces = FontFaces());

}  // namespace orvo
