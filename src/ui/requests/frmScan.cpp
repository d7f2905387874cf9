/*
 * Takes barcodes, scanned or typed, one line at a time and hands each to Scanner, which does the
 * actual work. The window only plays the alert and shows the text that a scan step returns.
 * Scanner lives as long as the window, so what it keeps between scans ends with the close.
 */
#include "ui/requests/frmScan.h"

#include "events/EditorCampers.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmScan* frmScan::Instance() { return SingleWindow<frmScan>::Instance(); }

frmScan* frmScan::OpenInstance() { return SingleWindow<frmScan>::OpenInstance(); }

const FormDesign& frmScan::DesignTable()
{
    using K = ControlKind;
    static const FormDesign design{
        QStringLiteral("frmScan"),
        QStringLiteral("Scan Barcodes"),
        QSize(300, 197),
        {},
        {},
        {
            {QStringLiteral("StaticText1"), K::Label, QRect(10, 8, 280, 40), 0,
             QStringLiteral("Scan barcode\nOr type barcode data below, then press Enter")},
            {QStringLiteral("txtBarcode"), K::Edit, QRect(10, 54, 280, 24), 0, {}, {}, 0},
            {QStringLiteral("lblInfo"), K::Label, QRect(10, 86, 280, 66)},
            {QStringLiteral("cmdDone"), K::Button, QRect(200, 160, 90, 26), 0, QStringLiteral("Done"), {}, 1},
        }};
    return design;
}

frmScan::frmScan() : QWidget(nullptr, Qt::Window), Form(this, DesignTable()), Scanner(Requests::DatabaseScanPort())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    StaticText1 = Control<QLabel>(QStringLiteral("StaticText1"));
    txtBarcode = Control<QLineEdit>(QStringLiteral("txtBarcode"));
    lblInfo = Control<QLabel>(QStringLiteral("lblInfo"));
    cmdDone = Control<QPushButton>(QStringLiteral("cmdDone"));
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Enter ends a code, whether it is typed or sent by a scanner that works as a keyboard.
    connect(txtBarcode, &QLineEdit::returnPressed, this, &frmScan::txtBarcode_KeyDown);
    connect(cmdDone, &QPushButton::clicked, this, &frmScan::cmdDone_Action);
    Event_Open();
}

void frmScan::Event_Open()
{
    RestorePlace();
    // Codes can be scanned at once, without a click into the field.
    txtBarcode->setFocus();
}

void frmScan::Event_Close() { SavePlace(); }

// An accepted close leads to deletion, so the single instance is given up here too.
void frmScan::closeEvent(QCloseEvent* event)
{
    Event_Close();
    QWidget::closeEvent(event);
    if (event->isAccepted()) SingleWindow<frmScan>::Release(this);
}

// Clears the field after the scan has read it, so the next code doesn't get appended to this one.
void frmScan::txtBarcode_KeyDown()
{
    ParseBarcode();
    txtBarcode->clear();
}

void frmScan::cmdDone_Action() { close(); }

// The alert sounds once however many beeps the step asks for. A step without a label leaves the
// last text standing.
void frmScan::ParseBarcode()
{
    const Requests::ScanStep step = Scanner.Scan(txtBarcode->text());
    if (step.Beeps > 0) Events::SoundScanAlert();
    if (step.Label) lblInfo->setText(*step.Label);
}
