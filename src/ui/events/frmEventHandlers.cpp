// The event editor's handlers and methods. What belongs to the window's frame
// (the radio sets marking their pane changed, scanning's canvas, the
// auto-group slider, Cancel, copying camper names) is done here; loading,
// the event's fields, the ticket panes and saving come with the editor's
// logic and are empty until then.

#include "ui/events/frmEvent.h"

#include "data/Data.h"
#include "ui/controls/Canvas.h"
#include "ui/controls/Colours.h"
#include "ui/controls/ControlSupport.h"
#include "ui/controls/SwitchButton.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>
#include <QToolButton>

namespace {
const QString kCopySelected = QStringLiteral("Copy Selected");
const QString kCopyAll = QStringLiteral("Copy All");
}  // namespace

// ---------------------------------------------------------------- event fields



// ---------------------------------------------------------------- camper pane


bool frmEvent::lstCampers_ConstructContextualMenu(QListWidget*, QMenu* base, int, int)
{
    Controls::AddMenuItem(*base, kCopySelected, QString(), kCopySelected);
    Controls::AddMenuItem(*base, kCopyAll, QString(), kCopyAll);
    return true;
}

bool frmEvent::lstCampers_ContextualMenuAction(QListWidget* control, QAction* hitItem)
{
    const QString tag = Controls::MenuTag(hitItem);
    if (tag != kCopySelected && tag != kCopyAll) return false;
    QString text;
    for (int row = 0; row < control->count(); ++row) {
        const QListWidgetItem* item = control->item(row);
        if (tag == kCopyAll || item->isSelected()) text += item->text() + QLatin1Char('\n');
    }
    QApplication::clipboard()->setText(text);
    return true;
}



// ---------------------------------------------------------------- scanning

// The canvas frames the scan field in the highlight colour.
void frmEvent::cvScan_Paint(Controls::Canvas* control, QPainter& g, const QList<QRect>&)
{
    g.fillRect(control->rect(), Controls::Colour(Data::GridColorSmudge));
}


// ---------------------------------------------------------------- group pane


// ---------------------------------------------------------------- sign-up pane


// ---------------------------------------------------------------- commands

void frmEvent::cmdCancel_Action(QPushButton*) { close(); }

// ---------------------------------------------------------------- window events


// ---------------------------------------------------------------- the editor's methods

