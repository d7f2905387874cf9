#pragma once
// One remembered window place: the record behind each slot of Data::ScreenGeometries.

#include <QString>
#include <QtGlobal>

namespace Data {

struct ScreenGeometry {
    // The window's key name; empty marks a slot that holds no window. Written
    // through SetName so that it never exceeds kNameBytes bytes.
    QString WindowName;
    qint64 LayoutVersion = 0;
    bool FullScreen = false;
    qint64 Left = 0;
    qint64 Top = 0;
    qint64 Width = 0;
    qint64 Height = 0;

    static constexpr int kNameBytes = 20;

    QString GetName() const { return WindowName; }
    // Stores the name cut to its first 20 bytes (UTF-8, never inside a character).
    void SetName(const QString& name);
};

}  // namespace Data
