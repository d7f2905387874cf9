/*
 * Converts packed colour numbers to QColor and chooses the window tones. ThemeColour and the tone
 * table both go through Colour, while ToneColour first asks IsDark which variant suits the
 * palette. Nothing is cached, so a changed palette takes effect at the next call.
 */
#include "ui/controls/Colours.h"

#include "data/Theme.h"

#include <QGuiApplication>
#include <QWidget>

namespace Controls {

// Takes red from the top byte of the three: 0xFF8A80 gives 255, 138, 128.
QColor Colour(quint32 rgb) { return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)); }

QColor ThemeColour(qint64 code) { return Colour(Data::ThemeColor(code)); }

// Lightness runs from 0 to 255, so 127 counts as dark and 128 as light.
bool IsDark(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

QColor ToneColour(Tone tone, const QPalette& palette)
{
    const bool dark = IsDark(palette);
    const auto pick = [dark](quint32 light, quint32 darkVariant) { return Colour(dark ? darkVariant : light); };
    switch (tone) {
    case Tone::Warning: return pick(0x800000, 0xFF8A80);
    case Tone::WeekendText: return pick(0xFF0002, 0xFF7B7B);
    case Tone::WeekdayText: return pick(0x4750FF, 0x9CA8FF);
    case Tone::Mark: return pick(0xFFFF00, 0x6E6A00);
    // Field tones have no fixed dark variant; they take the palette's own colours there.
    case Tone::FieldBase: return dark ? palette.color(QPalette::Base) : Colour(0xFFFFFF);
    case Tone::FieldText: return dark ? palette.color(QPalette::Text) : Colour(0x000000);
    case Tone::TabBorder: return pick(0xA0A0A0, 0x707070);
    case Tone::TabGround: return pick(0xE4E4E4, 0x3A3A3A);
    case Tone::TabCurrent: return pick(0xFAFAFA, 0x505050);
    case Tone::QualityPoor: return pick(0xFF0000, 0xE53935);
    case Tone::QualityFair: return pick(0xFFFF00, 0xD4C400);
    case Tone::QualityGood: return pick(0x00FF00, 0x2EB82E);
    }
    return palette.color(QPalette::WindowText);
}

QColor ToneColour(Tone tone) { return ToneColour(tone, QGuiApplication::palette()); }

QColor StripTextColour() { return Colour(0x101010); }

void SetTextColour(QWidget* control, const QColor& colour)
{
    // Edits a copy of the control's palette, so its other colour roles stay as they were.
    QPalette colours = control->palette();
    colours.setColor(QPalette::WindowText, colour);
    control->setPalette(colours);
}

QColor SmudgeColour() { return ThemeColour(Data::kColorSmudge); }

}  // namespace Controls
