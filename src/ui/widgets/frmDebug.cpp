#include "ui/widgets/frmDebug.h"

#include "data/Debug.h"
#include "data/DebugLog.h"

#include "data/Data.h"
#include "data/TextEncoding.h"
#include "session/Globals.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/WindowGeometry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTime>

namespace {

// The window's entry in the placement table.
const char* const kPlaceName = "Debug";

// Lines kept before the window is cut back to its last kTrimChars characters.
constexpr qint64 kTrimAfterLines = 1000;
constexpr int kTrimChars = 1000;
// Past this many lines the view follows the end, keeping kLinesAboveEnd above it.
constexpr qint64 kScrollAfterLines = 15;
constexpr qint64 kLinesAboveEnd = 10;

// The text from the last `count` characters on, without starting inside a surrogate pair.
QString LastCharacters(const QString& text, int count)
{
    if (text.size() <= count)
        return text;
    qsizetype from = text.size() - count;
    if (text.at(from).isLowSurrogate())
        ++from;
    return text.mid(from);
}

}  // namespace

const FormDesign& frmDebug::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    static const FormDesign design{
        QStringLiteral("frmDebug"),
        QStringLiteral("Debug"),
        QSize(500, 184),
        QSize(100, 100),
        QSize(32000, 32000),
        {
            {QStringLiteral("txtDebug"), K::PlainTextEdit, QRect(10, 10, 480, 130), AnchorAll, {}, {}, 0},
            {QStringLiteral("cmdClear"), K::Button, QRect(10, 152, 80, 22), AnchorLeft | AnchorBottom,
             QStringLiteral("Clear"), {}, 1},
        }};
    return design;
}

frmDebug::frmDebug() : QWidget(nullptr, Qt::Window), Form(this, DesignTable())
{
    setAttribute(Qt::WA_DeleteOnClose);

    QPlainTextEdit* text = txtDebug();
    text->setReadOnly(false);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setFrameShape(QFrame::StyledPanel);
    text->setTabChangesFocus(true);
    // A trace window can run for days; an undo history of every trace would only grow.
    text->setUndoRedoEnabled(false);

    cmdClear()->setDefault(false);
    connect(cmdClear(), &QPushButton::clicked, this, &frmDebug::cmdClear_Action);
}

QPlainTextEdit* frmDebug::txtDebug() const { return Control<QPlainTextEdit>(QStringLiteral("txtDebug")); }
QPushButton* frmDebug::cmdClear() const { return Control<QPushButton>(QStringLiteral("cmdClear")); }

frmDebug* frmDebug::OpenInstance() { return SingleWindow<frmDebug>::OpenInstance(); }

frmDebug* frmDebug::Instance()
{
    const bool open = OpenInstance() != nullptr;
    frmDebug* window = SingleWindow<frmDebug>::Instance();
    if (!open) window->show();
    return window;
}

void frmDebug::Install()
{
    Debug::SetWindow([](const QString& text) { Instance()->Append(text); });
}

void frmDebug::Append(const QString& text)
{
    if (LineCount > kTrimAfterLines) {
        txtDebug()->setPlainText(LastCharacters(txtDebug()->toPlainText(), kTrimChars));
        LineCount = 0;
    }

    const QString line = TraceTimeStamp(QTime::currentTime()) + QLatin1Char(' ') + ToUTF8(text) + QLatin1Char('\n');
    QTextCursor end(txtDebug()->document());
    end.movePosition(QTextCursor::End);
    end.insertText(line);
    LineCount = end.blockNumber();

    // Without wrapping, one step of the vertical scroll bar is one line.
    if (LineCount > kScrollAfterLines)
        txtDebug()->verticalScrollBar()->setValue(int(LineCount - kLinesAboveEnd));
}

void frmDebug::cmdClear_Action()
{
    txtDebug()->clear();
    LineCount = 0;
}

void frmDebug::showEvent(QShowEvent* event)
{
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Open();
    }
    QWidget::showEvent(event);
}

void frmDebug::closeEvent(QCloseEvent* event)
{
    Event_Close();
    SingleWindow<frmDebug>::Release(this);
    QWidget::closeEvent(event);
}

// Its place is kept under the table's entry "Debug", not under the window's name.
void frmDebug::Event_Open() { Globals::PlaceOnOpen(QString::fromLatin1(kPlaceName), this); }

void frmDebug::Event_Close() { Globals::SaveWindowPlace(QString::fromLatin1(kPlaceName), this); }
