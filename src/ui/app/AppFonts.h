#pragma once
// The program's own faces for its windows: the application font every
// control takes (the face and size the window layouts are drawn for), and the
// start-up check that this machine has the faces the program maps.

#include "orvo/Faces.h"

#include <QFont>

namespace AppFonts {

// The font of every control unless its window says otherwise: Arial at 10
// points, drawn in the program's face for Arial.
QFont ApplicationFont();

// Maps the Windows font names to the program's faces and makes
// ApplicationFont() the application's font, whatever the desktop's default.
void SetUp();

// Traces one line for each mapped face that does not resolve to itself here.
void TraceMissingFaces(const std::vector<orvo::FontFace>& faces = orvo::FontFaces());

}  // namespace AppFonts
