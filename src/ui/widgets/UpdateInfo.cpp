/*
 * Recolours the updated-by strips of an editor window and their texts when the dark appearance is
 * on. The entry points check the window and the appearance, then hand over to one routine, which
 * gathers strip and label names, finds the controls by name and sets their colours. Nothing is
 * kept between calls, so a control added after a call keeps its own colours until the next one.
 */
#include "ui/widgets/UpdateInfo.h"

#include "data/Theme.h"
#include "ui/controls/RoundedStrip.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>

#include <stdexcept>

namespace {

const QColor kStripLight(0xEE, 0xEE, 0xEE);
const QColor kStripFill(0x00, 0x00, 0x00);

void RecolourStrip(QWidget* control)
{
    const QString name = control->objectName();
    if (auto* strip = qobject_cast<RoundedStrip*>(control)) {
        strip->SetBorderColor(kStripLight);
        strip->SetFillColor(kStripFill);
        return;
    }
    auto* frame = qobject_cast<QFrame*>(control);
    if (!frame)
        throw std::invalid_argument("updated-by strip is neither a frame nor a rounded strip: " + name.toStdString());
    QPalette palette = frame->palette();
    // A shaded frame draws its bottom-right edge in Dark and its top-left edge in Light.
    palette.setColor(QPalette::Dark, kStripLight);
    palette.setColor(QPalette::Light, kStripLight);
    // A plain frame draws its lines in WindowText rather than in Dark and Light, so setting it
    // covers that frame style too.
    palette.setColor(QPalette::WindowText, kStripLight);
    palette.setColor(QPalette::Window, kStripFill);
    frame->setPalette(palette);
    // A child widget does not paint its Window colour by itself; without this the black fill would
    // not show.
    frame->setAutoFillBackground(true);
}

QLabel* StripLabel(QWidget* control)
{
    auto* label = qobject_cast<QLabel*>(control);
    if (!label) throw std::invalid_argument("updated-by text is not a label: " + control->objectName().toStdString());
    return label;
}

void RecolourLabel(QLabel* label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kStripLight);
    label->setPalette(palette);
}

bool StartsWith(const QString& name, QLatin1String prefix) { return name.startsWith(prefix, Qt::CaseInsensitive); }

// Each strip with its own text: "RectUpdate<x>" with "UpdateInfo<x>", and the
// window's further pairs. A text is recoloured only together with its strip,
// so that it never turns light on a strip that stays light.
void RecolourPairs(QWidget* window, const QList<QPair<QString, QString>>& pairs)
{
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    const auto named = [&controls](const QString& name) -> QWidget* {
        for (QWidget* control : controls)
            if (control->objectName().compare(name, Qt::CaseInsensitive) == 0) return control;
        return nullptr;
    };
    QList<QPair<QString, QString>> all = pairs;
    for (QWidget* control : controls) {
        const QString name = control->objectName();
        // StripLabel is called only for its check: an "UpdateInfo" control that is no label throws
        // here, before anything is recoloured, even when it has no strip.
        if (StartsWith(name, QLatin1String("UpdateInfo"))) StripLabel(control);
        // The 10 characters of "RectUpdate" are cut off and the rest is kept: "RectUpdate2" looks
        // for "UpdateInfo2".
        if (StartsWith(name, QLatin1String("RectUpdate")))
            all.append({name, QStringLiteral("UpdateInfo") + name.mid(10)});
    }
    for (const auto& [stripName, labelName] : all) {
        QWidget* strip = named(stripName);
        if (!strip) continue;
        RecolourStrip(strip);
        if (QWidget* label = named(labelName)) RecolourLabel(StripLabel(label));
    }
}

}  // namespace

void SetupUpdateInfo(QWidget* window) { SetupUpdateInfoPairs(window, {}); }

void SetupUpdateInfoPairs(QWidget* window, const QList<QPair<QString, QString>>& pairs)
{
    if (!window || !Data::DarkForStrips()) return;
    RecolourPairs(window, pairs);
}

void SetupUpdateInfoDesktop(QWidget* window)
{
    if (!window || !Data::DarkForStrips()) return;
    RecolourPairs(window, {});
}
