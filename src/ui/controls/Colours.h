#pragma once
// Colours as the program keeps them: 0xRRGGBB numbers (options, the database,
// the theme) turned into QColor in one place for every window and control,
// and the program's own colours of windows, each in a light and a dark variant.

#include <QColor>
#include <QPalette>
#include <QtGlobal>

class QWidget;

namespace Controls {

// 0xRRGGBB as an opaque colour; bits above the lowest 24 are ignored.
QColor Colour(quint32 rgb);
// The theme's colour of that code (Data::ThemeColor, data/Theme.h).
QColor ThemeColour(qint64 code);

// A palette is dark when its window colour is darker than the middle grey.
bool IsDark(const QPalette& palette);

// The colours windows draw with themselves. Each tone has a light variant
// (the one the windows were designed with) and a dark one, chosen by the
// palette, so that text tones stay readable on the palette's window colour
// and ground tones under the palette's text.
enum class Tone {
    Warning,      // warning text on the window
    WeekendText,  // the calendar's Saturday and Sunday headings
    WeekdayText,  // its other headings
    Mark,         // the ground of a marked calendar day, under window text
    FieldBase,    // the ground of a plain text field
    FieldText,    // its text
    TabBorder,    // the event editor's tabs: their outline,
    TabGround,    // their ground,
    TabCurrent,   // and the current tab's ground
    QualityPoor,  // the event's quality light
    QualityFair,
    QualityGood,
};
// The tone for the palette; without one, for the application's palette.
QColor ToneColour(Tone tone, const QPalette& palette);
QColor ToneColour(Tone tone);

// The text of the editors' updated-by strips as they are first drawn (light
// strips); in the dark appearance SetupUpdateInfo (widgets/UpdateInfo.h)
// recolours strip and text together.
QColor StripTextColour();
// A control's text in that colour (through its palette, so that the strips'
// dark recolouring can change it again).
void SetTextColour(QWidget* control, const QColor& colour);

// The grid's smudge colour of the theme: the ground of a field or panel
// that is picked out.
QColor SmudgeColour();

}  // namespace Controls
