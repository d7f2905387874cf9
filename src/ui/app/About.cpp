/*
 * Shows the About window, at most one at a time, from a design table that places its labels and
 * button. The constructor adds the pictures, colours and font sizes; the first showing restores
 * the window's place and fills in the version. OK, a key press and the title bar's close button
 * all end in closeEvent(), which saves the place and releases the single instance before Qt
 * deletes the window.
 */
#include "ui/app/About.h"

#include "data/Version.h"
#include "ui/app/Pictures.h"
#include "ui/app/Windows.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {

// The texts are white, on the picture, at sizes in pixels as the picture is.
void MakeWhite(QLabel* label, int pixelSize)
{
    // Changes copies of the label's own palette and font, so everything but the text colour and
    // the size stays as it was.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255));
    label->setPalette(palette);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
}

}  // namespace

const FormDesign& frmAbout::DesignTable()
{
    using K = ControlKind;
    const QString well = QStringLiteral("ImageWell1");
    // The names are the keys the accessors below look up, so both must change together. The
    // picture label fills the window and the other controls refer to it by name. OK (540 + 80) and
    // the icon (492 + 128) both end at 620, leaving the same 20 pixels on the right as the texts
    // have on the left.
    static const FormDesign design{
        QStringLiteral("frmAbout"),
        QStringLiteral("About Brellwick"),
        QSize(640, 480),
        {},
        {},
        {
            {well, K::Label, QRect(0, 0, 640, 480), 0, {}, {}},
            {QStringLiteral("StaticText1"), K::Label, QRect(20, 415, 521, 27), 0,
             QStringLiteral("Copyright \u00A9 2003-2025 The Brellwick developers"), well},
            {QStringLiteral("StaticText2"), K::Label, QRect(20, 330, 300, 44), 0, QStringLiteral("Brellwick"), well},
            {QStringLiteral("Version"), K::Label, QRect(20, 440, 521, 27), 0, QStringLiteral("Version"), well},
            {QStringLiteral("cmdOK"), K::Button, QRect(540, 443, 80, 22), 0, QStringLiteral("OK"), well, 0},
            {QStringLiteral("Label1"), K::Label, QRect(20, 370, 300, 44), 0, QStringLiteral("for Summer Camps"), well},
            {QStringLiteral("imgBrellwick"), K::Label, QRect(492, 20, 128, 128), 0, {}, well},
        }};
    return design;
}

frmAbout* frmAbout::Instance()
{
    // Has to be asked before the next line, which creates the window if there is none; afterwards
    // a new window couldn't be told from an open one.
    const bool open = OpenInstance() != nullptr;
    frmAbout* window = SingleWindow<frmAbout>::Instance();
    if (!open) window->show();
    return window;
}

frmAbout* frmAbout::OpenInstance() { return SingleWindow<frmAbout>::OpenInstance(); }

frmAbout::frmAbout() : QWidget(nullptr, Qt::Window), Form(this, DesignTable())
{
    // Qt deletes the window after it closes, so a pointer from Instance() must not be kept beyond
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    // CustomizeWindowHint drops the default title bar buttons; only the title and the close button
    // are asked for again.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    ImageWell1()->setScaledContents(true);
    // A dark ground under the white texts while the picture is loading or missing.
    ImageWell1()->setAutoFillBackground(true);
    QPalette ground = ImageWell1()->palette();
    ground.setColor(QPalette::Window, QColor(40, 56, 40));
    ImageWell1()->setPalette(ground);
    ImageWell1()->setPixmap(Pictures::lodge());

    MakeWhite(StaticText1(), 16);
    MakeWhite(StaticText2(), 32);
    MakeWhite(Version(), 16);
    MakeWhite(Label1(), 24);
    imgBrellwick()->setPixmap(Pictures::brellwick_128());

    cmdOK()->setDefault(true);
    connect(cmdOK(), &QPushButton::clicked, this, &frmAbout::cmdOK_Action);
    // With the focus here, Space clicks the button, and keys the button ignores go on to the
    // window's keyPressEvent().
    cmdOK()->setFocus();
}

QLabel* frmAbout::ImageWell1() const { return Control<QLabel>(QStringLiteral("ImageWell1")); }
QLabel* frmAbout::StaticText1() const { return Control<QLabel>(QStringLiteral("StaticText1")); }
QLabel* frmAbout::StaticText2() const { return Control<QLabel>(QStringLiteral("StaticText2")); }
QLabel* frmAbout::Version() const { return Control<QLabel>(QStringLiteral("Version")); }
QPushButton* frmAbout::cmdOK() const { return Control<QPushButton>(QStringLiteral("cmdOK")); }
QLabel* frmAbout::Label1() const { return Control<QLabel>(QStringLiteral("Label1")); }
QLabel* frmAbout::imgBrellwick() const { return Control<QLabel>(QStringLiteral("imgBrellwick")); }

void frmAbout::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, as when a minimized window is restored.
    // Together with opened_ this runs Event_Open() once per window, before it is first painted.
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Open();
    }
    QWidget::showEvent(event);
}

void frmAbout::Event_Open()
{
    RestorePlace();
    Version()->setText(QStringLiteral("Version ") + VersionText());
}

void frmAbout::cmdOK_Action() { close(); }

void frmAbout::keyPressEvent(QKeyEvent* event)
{
    // Every key that reaches the window closes it (Return and Escape among
    // them, as the OK button is both the default and the cancel button).
    close();
    // The window still exists here, since close() leaves the deletion to deleteLater().
    event->ignore();
}

void frmAbout::closeEvent(QCloseEvent* event)
{
    // The place is saved while the window is still the registered instance. Releasing it now, and
    // not at its later destruction, keeps a window that is on its way out from being handed out
    // again.
    Event_Close();
    SingleWindow<frmAbout>::Release(this);
    QWidget::closeEvent(event);
}

void frmAbout::Event_Close() { SavePlace(); }

bool ShowAboutWindow()
{
    Windows::ShowInFront(frmAbout::Instance());
    return true;
}
