#pragma once
// The dark recolouring of the editors' updated-by strips.

class QWidget;

// In the dark appearance (Data::DarkForStrips) every control whose name begins
// with "RectUpdate" (a frame or a RoundedStrip) gets a light border and a black
// fill, and every one whose name begins with "UpdateInfo" a light text. In the
// light appearance nothing changes. Throws std::invalid_argument for a
// "RectUpdate" control that is neither a frame nor a rounded strip, or an
// "UpdateInfo" control that is no label.
void SetupUpdateInfo(QWidget* window);
void SetupUpdateInfoDesktop(QWidget* window);
