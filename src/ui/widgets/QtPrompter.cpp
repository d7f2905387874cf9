#include "ui/widgets/QtPrompter.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <cstdio>

namespace {

void SetIcon(QMessageBox& box, int icon)
{
    switch (icon) {
    case kIconNone: box.setIcon(QMessageBox::NoIcon); break;
    case kIconNote: box.setIcon(QMessageBox::Information); break;
    case kIconCaution: box.setIcon(QMessageBox::Warning); break;
    case kIconStop: box.setIcon(QMessageBox::Critical); break;
    case kIconQuestion: box.setIcon(QMessageBox::Question); break;
    default: break;  // the dialog keeps whatever icon it starts with
    }
}

// The width a title bar needs to show the window's title whole: the title
// (its own, or the application's name, which the window system shows for a
// window without one) in the bold face title bars use, and what the style's
// title bar keeps beside it for the window's icon and the minimize, maximize
// and close buttons, the most a window manager draws for a dialog.
int TitleBarWidth(const QWidget& window)
{
    const QString title =
        window.windowTitle().isEmpty() ? QGuiApplication::applicationDisplayName() : window.windowTitle();
    QFont bold = window.font();
    bold.setBold(true);
    QStyleOptionTitleBar option;
    option.initFrom(&window);
    constexpr int kWide = 1000;
    option.rect = QRect(0, 0, kWide, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
    option.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                           Qt::WindowCloseButtonHint;
    option.text = title;
    const int label =
        window.style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, &window).width();
    return QFontMetrics(bold).horizontalAdvance(title) + (kWide - label);
}

// A message box sizes itself by its texts and buttons alone, so a short
// message gives a box whose title bar cuts the title: a row across the box's
// grid keeps it at least as wide as its title bar needs.
void KeepTitleWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const QMargins margins = grid->contentsMargins();
    const int width = TitleBarWidth(box) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

}  // namespace

void ConfigureMessageBox(QMessageBox& box, const MessageRequest& request, ButtonSet& out)
{
    out = ButtonSet();
    SetIcon(box, request.Icon);
    box.setText(request.Message);
    box.setInformativeText(request.Explanation);

    // QMessageBox picks an Escape button by itself when none is set: a lone
    // button, or the only button with RejectRole (or NoRole). Only the cancel
    // button may ever answer Escape, so alternate never gets either role, and
    // cancel gets RejectRole only when it is meant to be the Escape button.
    const bool cancelIsDefault = request.DefaultCode == 3 && !request.CancelCaption.isEmpty();

    const QString action = request.ActionCaption.isEmpty() ? QStringLiteral("OK") : request.ActionCaption;
    out.Action = box.addButton(action, QMessageBox::AcceptRole);
    if (!request.AlternateCaption.isEmpty())
        out.Alternate = box.addButton(request.AlternateCaption, QMessageBox::DestructiveRole);
    if (!request.CancelCaption.isEmpty()) {
        out.Cancel = box.addButton(request.CancelCaption,
                                   cancelIsDefault ? QMessageBox::ActionRole : QMessageBox::RejectRole);
    }

    QPushButton* defaultButton = out.Action;
    if (request.DefaultCode == 2 && out.Alternate)
        defaultButton = out.Alternate;
    else if (cancelIsDefault)
        defaultButton = out.Cancel;
    box.setDefaultButton(defaultButton);

    if (out.Cancel && !cancelIsDefault)
        box.setEscapeButton(out.Cancel);

    KeepTitleWhole(box);
}

int MessageBoxResult(const QAbstractButton* clicked, const ButtonSet& buttons)
{
    if (!clicked)
        return 0;
    if (clicked == buttons.Action)
        return 1;
    if (clicked == buttons.Alternate)
        return 2;
    if (clicked == buttons.Cancel)
        return 3;
    return 0;
}

int QtPrompter::ShowMessage(const MessageRequest& request)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Command-line use: nobody can answer, so say it on stderr and answer "none".
        std::fprintf(stderr, "%s\n", qPrintable(request.Message));
        if (!request.Explanation.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(request.Explanation));
        return 0;
    }

    // No parent: the dialog is modal to the whole application.
    QMessageBox box;
    ButtonSet buttons;
    ConfigureMessageBox(box, request, buttons);
    box.exec();
    return MessageBoxResult(box.clickedButton(), buttons);
}
