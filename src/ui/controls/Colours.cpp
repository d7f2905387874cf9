#include "controls/Colours.h"

#include "data/Theme.h"

namespace Controls {

QColor Colour(quint32 rgb) { return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)); }

QColor ThemeColour(qint64 code) { return Colour(Data::ThemeColor(code)); }

}  // namespace Controls
