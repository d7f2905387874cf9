#include "widgets/UpdateInfo.h"

#include "controls/RoundedStrip.h"
#include "data/Theme.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>

#include <stdexcept>

namespace {

const QColor kStripLight(0xEE, 0xEE, 0xEE);
const QColor kStripFill(0x00, 0x00, 0x00);

void RecolourControl(QWidget* control)
{
    const QString name = control->objectName();
    if (name.left(10).compare(QLatin1String("RectUpdate"), Qt::CaseInsensitive) == 0) {
        if (auto* strip = qobject_cast<RoundedStrip*>(control)) {
            strip->SetBorderColor(kStripLight);
            strip->SetFillColor(kStripFill);
            return;
        }
        auto* frame = qobject_cast<QFrame*>(control);
        if (!frame)
            throw std::invalid_argument("RectUpdate control is neither a frame nor a rounded strip: " +
                                        name.toStdString());
        QPalette palette = frame->palette();
        // A shaded frame draws its bottom-right edge in Dark and its top-left edge in Light.
        palette.setColor(QPalette::Dark, kStripLight);
        palette.setColor(QPalette::Light, kStripLight);
        palette.setColor(QPalette::WindowText, kStripLight);
        palette.setColor(QPalette::Window, kStripFill);
        frame->setPalette(palette);
        frame->setAutoFillBackground(true);
    }
    if (name.left(10).compare(QLatin1String("UpdateInfo"), Qt::CaseInsensitive) == 0) {
        auto* label = qobject_cast<QLabel*>(control);
        if (!label) throw std::invalid_argument("UpdateInfo control is not a label: " + name.toStdString());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, kStripLight);
        label->setPalette(palette);
    }
}

}  // namespace

void SetupUpdateInfo(QWidget* window)
{
    if (!window) return;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (Data::DarkForStrips()) RecolourControl(control);
    }
}

void SetupUpdateInfoDesktop(QWidget* window)
{
    if (!window || !Data::DarkForStrips()) return;
    for (QWidget* control : window->findChildren<QWidget*>()) RecolourControl(control);
}
