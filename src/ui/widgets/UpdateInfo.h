#pragma once
// The dark recolouring of the editors' updated-by strips.

#include <QList>
#include <QPair>
#include <QString>

class QWidget;

// In the dark appearance (Data::DarkForStrips) each strip is recoloured with
// its own text: every control whose name begins with "RectUpdate" (a frame or a
// RoundedStrip) gets a light border and a black fill, and the label of the same
// name after "UpdateInfo" a light text; so do the further (strip, label) pairs
// of the window. A label without its strip stays as it is. In the light
// appearance nothing changes. Throws std::invalid_argument for a strip that is
// neither a frame nor a rounded strip, or an "UpdateInfo" control that is no
// label.
void SetupUpdateInfo(QWidget* window);
void SetupUpdateInfoPairs(QWidget* window, const QList<QPair<QString, QString>>& pairs);
void SetupUpdateInfoDesktop(QWidget* window);
