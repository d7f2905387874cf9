/*
 * Mouse input goes through QApplication::sendEvent, which returns after the widget has handled the
 * event, so a test can check the result at once. Press, Release and Move share Mouse, while Enter
 * and Leave build their own events. Grab renders the widget to an image, At picks a pixel from it
 * and Near compares that colour. SolidPictures must outlive the painting that needs its pictures.
 */
#pragma once
// Small helpers of the control tests: mouse events sent straight to a widget,
// solid-colour pictures in place of the project pictures, and colour checks
// on grabbed images.

#include "ui/controls/ControlSupport.h"

#include <QApplication>
#include <QColor>
#include <QEnterEvent>
#include <QHash>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace ControlTest {

inline void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    // The buttons still down after the event: a right press reports right, its release none.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                  : type == QEvent::MouseMove        ? Qt::MouseButtons(Qt::LeftButton)
                                                                     : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
inline void Press(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
{
    Mouse(w, QEvent::MouseButtonPress, at, b);
}
inline void Release(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
{
    Mouse(w, QEvent::MouseButtonRelease, at, b);
}
// The left button counts as held, so the widget sees a drag, not a hover.
inline void Move(QWidget* w, QPoint at) { Mouse(w, QEvent::MouseMove, at); }
inline void Enter(QWidget* w)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(w->mapToGlobal(QPoint(1, 1))));
    QApplication::sendEvent(w, &event);
}
inline void Leave(QWidget* w)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
}

// Coordinates are image pixels: at a device pixel ratio of 2, widget point (10, 5) is (20, 10) in
// a grabbed image.
inline QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// Whether two colours agree within a few units per component (antialiased edges).
inline ::testing::AssertionResult Near(const QColor& actual, const QColor& expected, int tolerance = 2)
{
    // The limit is inclusive and alpha is ignored: with tolerance 2, red 100 matches 102 but not
    // 103.
    if (std::abs(actual.red() - expected.red()) <= tolerance &&
        std::abs(actual.green() - expected.green()) <= tolerance &&
        std::abs(actual.blue() - expected.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour " << actual.name().toStdString() << " is not "
                                         << expected.name().toStdString();
}

inline QImage Grab(QWidget* widget) { return widget->grab().toImage(); }

// Installs one solid-colour picture per name for the test's lifetime.
class SolidPictures {
public:
    explicit SolidPictures(const QHash<QString, QColor>& colours, QSize size = QSize(32, 32))
    {
        QHash<QString, QPixmap> pictures;
        for (auto it = colours.cbegin(); it != colours.cend(); ++it) {
            QPixmap picture(size);
            picture.fill(it.value());
            pictures.insert(it.key(), picture);
        }
        // Captured by value because the local hash ends with the constructor; an unlisted name
        // gives a null pixmap.
        Controls::SetPictureSource([pictures](const QString& name) { return pictures.value(name); });
    }
    // Clears the source instead of restoring an earlier one, so lifetimes of two objects must not
    // overlap.
    ~SolidPictures() { Controls::SetPictureSource(nullptr); }
};

}  // namespace ControlTest
