// The event editor's quick ways of adding campers: a keyboard-wedge barcode
// scanner typing into the scan field ("C" and the barcode number, or the number
// alone, each ended by Return or Enter), and the import of a text or CSV file
// with one camper id per line.

#include "ui/events/frmEvent.h"

#include "data/MessageBox.h"
#include "data/WaitCursor.h"
#include "events/EditorAccess.h"
#include "events/EditorCampers.h"
#include "session/Globals.h"
#include "ui/controls/Canvas.h"
#include "ui/events/frmEventCampersSupport.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>

// ---------------------------------------------------------------- scanning

void frmEvent::cmdScanCampers_Action(QPushButton*)
{
    // The rule that enables the button.
    if (!Events::EditorMayEdit(model_)) {
        Events::SayEditorMayNotEdit(model_);
        return;
    }
    cvScan()->show();
    txtScanCamper()->setFocus(Qt::OtherFocusReason);
    model_.CamperScanningActive = true;
}

bool frmEvent::txtScanCamper_KeyDown(QLineEdit*, const QString& key)
{
    if (key == QString(QChar(13)) || key == QString(QChar(3))) {
        ParseCamperBarcode();
        return true;
    }
    return false;
}

// Scanning stays on (CamperScanningActive) until a code names no camper; the
// panel comes back when the editor is active again.
void frmEvent::txtScanCamper_LostFocus(QLineEdit*)
{
    cmdScanCampers()->setFocus(Qt::OtherFocusReason);
    cvScan()->hide();
}

// Adds the camper of the code in the scan field. A text that is not a camper
// code sounds the alert and changes nothing else; a code that names nobody
// ends scanning.
void frmEvent::ParseCamperBarcode()
{
    const QString text = txtScanCamper()->text();
    txtScanCamper()->clear();
    if (!Events::ParseScanCode(text).IsCode) {
        Events::SoundScanAlert();
        return;
    }
    const Events::ScanResult result = Events::ScanCamper(model_, text, EventCampers::PaneValues(*this));
    if (result.Outcome == Events::ScanOutcome::NoPerson) {
        cmdScanCampers()->setFocus(Qt::OtherFocusReason);
        cvScan()->hide();
    }
    chModCampers()->setChecked(true);
    EventCampers::ShowCamperRows(*this, model_.LastCtkt());
}

// ---------------------------------------------------------------- importing camper ids

void frmEvent::cmdImport_Action(QPushButton*)
{
    // The rule that enables the button.
    if (!Events::EditorMayEdit(model_)) {
        Events::SayEditorMayNotEdit(model_);
        return;
    }
    // Cancel is the cancel answer, so that Escape gives it.
    if (MessageBox(kIconQuestion,
                   QStringLiteral("Ready to import? Your CSV or TXT needs to be a list of Camper ID numbers, 1 "
                                  "number in each row."),
                   QString(), QStringLiteral("Next"), QString(), QStringLiteral("Cancel"), 1) != 1)
        return;

    const QString title = QStringLiteral("Select the import file");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const Events::ImportFileChooser& chooser = Events::CurrentImportFileChooser();
    const QString path = chooser ? chooser(title, folder) : QFileDialog::getOpenFileName(this, title, folder);
    if (path.isEmpty()) return;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        MessageBox(kIconCaution, QStringLiteral("The file could not be opened."), file.errorString(), QString(),
                   QString(), QString(), 1);
        return;
    }
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd()) lines.append(in.readLine());
    file.close();

    Globals::WaitCursor waiting;
    const Events::CamperImportSummary summary =
        Events::ImportCamperIds(model_, lines, EventCampers::PaneValues(*this));
    waiting.Release();

    if (summary.LinesRead > 0) chModCampers()->setChecked(true);
    EventCampers::ShowCamperRows(*this, model_.LastCtkt());
    if (summary.QueryFailed) return;
    Events::ShowImportSummary(summary);
}
