#pragma once
// Colours as the program keeps them: 0xRRGGBB numbers (options, the database,
// the theme) turned into QColor in one place for every window and control.

#include <QColor>
#include <QtGlobal>

namespace Controls {

// 0xRRGGBB as an opaque colour; bits above the lowest 24 are ignored.
QColor Colour(quint32 rgb);
// The theme's colour of that code (Data::ThemeColor, data/Theme.h).
QColor ThemeColour(qint64 code);

}  // namespace Controls
