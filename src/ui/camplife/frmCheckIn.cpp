#include "camplife/frmCheckIn.h"

#include "session/WindowPlacement.h"
#include "widgets/WindowGeometry.h"

#include <QCloseEvent>
#include <QPointer>
#include <QShowEvent>

namespace {
QPointer<frmCheckIn>& OpenWindow()
{
    static QPointer<frmCheckIn> window;
    return window;
}
}  // namespace

frmCheckIn* frmCheckIn::Instance()
{
    if (!OpenWindow()) OpenWindow() = new frmCheckIn;
    return OpenWindow();
}

frmCheckIn* frmCheckIn::OpenInstance() { return OpenWindow(); }

frmCheckIn::frmCheckIn(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmCheckIn"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("People out of camp or activities"));
    resize(484, 430);
    setMinimumSize(484, 430);
}

void frmCheckIn::showEvent(QShowEvent* event)
{
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Globals::PlaceOnOpen(QStringLiteral("frmCheckIn"), this);
    }
    QWidget::showEvent(event);
}

void frmCheckIn::closeEvent(QCloseEvent* event)
{
    Globals::SaveWindowPlace(QStringLiteral("frmCheckIn"), this);
    QWidget::closeEvent(event);
}
