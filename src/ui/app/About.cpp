#include "app/About.h"

#include "app/Pictures.h"
#include "data/Version.h"
#include "session/WindowPlacement.h"
#include "widgets/WindowGeometry.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

namespace {

QPointer<frmAbout>& OpenWindow()
{
    static QPointer<frmAbout> window;
    return window;
}

// The labels are white, on the picture, in the system font.
// Sizes are in pixels, as the layout measures them.
QLabel* WhiteLabel(QWidget* parent, const char* name, const QString& text, const QRect& place, int pixelSize)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255));
    label->setPalette(palette);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

}  // namespace

frmAbout* frmAbout::Instance()
{
    if (!OpenWindow()) {
        OpenWindow() = new frmAbout;
        OpenWindow()->show();
    }
    return OpenWindow();
}

frmAbout* frmAbout::OpenInstance() { return OpenWindow(); }

frmAbout::frmAbout(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About Brellwick"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(640, 480);

    ImageWell1 = new QLabel(this);
    ImageWell1->setObjectName(QStringLiteral("ImageWell1"));
    ImageWell1->setGeometry(0, 0, 640, 480);
    ImageWell1->setScaledContents(true);
    // A dark ground under the white texts while the picture is loading or missing.
    ImageWell1->setAutoFillBackground(true);
    QPalette ground = ImageWell1->palette();
    ground.setColor(QPalette::Window, QColor(40, 56, 40));
    ImageWell1->setPalette(ground);
    ImageWell1->setPixmap(Pictures::lodge());

    StaticText1 = WhiteLabel(ImageWell1, "StaticText1",
                             QStringLiteral("Copyright \u00A9 2003-2025 The Brellwick developers"),
                             QRect(20, 415, 521, 27), 16);
    StaticText2 = WhiteLabel(ImageWell1, "StaticText2", QStringLiteral("Brellwick"), QRect(20, 330, 300, 44), 32);
    Version = WhiteLabel(ImageWell1, "Version", QStringLiteral("Version"), QRect(20, 440, 521, 27), 16);

    cmdOK = new QPushButton(QStringLiteral("OK"), ImageWell1);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(540, 443, 80, 22);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Action);

    Label1 = WhiteLabel(ImageWell1, "Label1", QStringLiteral("for Summer Camps"), QRect(20, 370, 300, 44), 24);

    imgBrellwick = new QLabel(ImageWell1);
    imgBrellwick->setObjectName(QStringLiteral("imgBrellwick"));
    imgBrellwick->setGeometry(492, 20, 128, 128);
    imgBrellwick->setPixmap(Pictures::brellwick_128());

    cmdOK->setFocus();
}

void frmAbout::showEvent(QShowEvent* event)
{
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Open();
    }
    QWidget::showEvent(event);
}

void frmAbout::Event_Open()
{
    Globals::RestoreWindowPlace(QStringLiteral("frmAbout"), this);
    Version->setText(QStringLiteral("Version ") + VersionText());
}

void frmAbout::cmdOK_Action() { close(); }

void frmAbout::keyPressEvent(QKeyEvent* event)
{
    // Every key that reaches the window closes it (Return and Escape among
    // them, as the OK button is both the default and the cancel button).
    close();
    event->ignore();
}

void frmAbout::closeEvent(QCloseEvent* event)
{
    Event_Close();
    if (OpenWindow() == this) OpenWindow() = nullptr;
    QWidget::closeEvent(event);
}

void frmAbout::Event_Close() { Globals::SaveWindowPlace(QStringLiteral("frmAbout"), this); }

bool ShowAboutWindow()
{
    frmAbout* about = frmAbout::Instance();
    about->show();
    about->raise();
    about->activateWindow();
    return true;
}
