#pragma once

#include <QString>
#include <QtGlobal>

namespace Globals {

// One remembered window place.
struct ScreenGeometry {
    QString WindowName;
    qint64 LayoutVersion = 0;
    bool FullScreen = false;
    qint64 Left = 0;
    qint64 Top = 0;
    qint64 Width = 0;
    qint64 Height = 0;
};

}  // namespace Globals
