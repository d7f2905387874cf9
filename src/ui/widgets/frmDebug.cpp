#include "widgets/frmDebug.h"

#include "session/Debug.h"
#include "session/DebugLog.h"

#include "data/Data.h"
#include "data/TextEncoding.h"
#include "session/Globals.h"
#include "widgets/WindowGeometry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTime>

namespace {

constexpr int kWindowSlot = 20;
constexpr int kLayoutVersion = 1;
const char* const kWindowName = "frmDebug";

// Lines kept before the window is cut back to its last kTrimChars characters.
constexpr qint64 kTrimAfterLines = 1000;
constexpr int kTrimChars = 1000;
// Past this many lines the view follows the end, keeping kLinesAboveEnd above it.
constexpr qint64 kScrollAfterLines = 15;
constexpr qint64 kLinesAboveEnd = 10;

QPointer<frmDebug>& OpenWindow()
{
    static QPointer<frmDebug> window;
    return window;
}

// Keeps the text area's four edges and the Clear button's left and bottom edges
// at their designed distances from the window's edges while it is resized.
class DebugAnchors : public QObject {
public:
    DebugAnchors(QWidget* window, QWidget* text, QWidget* button)
        : QObject(window), window_(window), text_(text), button_(button),
          textMargins_(MarginsOf(text->geometry(), window->size())),
          buttonMargins_(MarginsOf(button->geometry(), window->size()))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Resize) {
            const QSize size = static_cast<QResizeEvent*>(event)->size();
            text_->setGeometry(textMargins_.left(), textMargins_.top(),
                               size.width() - textMargins_.left() - textMargins_.right(),
                               size.height() - textMargins_.top() - textMargins_.bottom());
            button_->move(buttonMargins_.left(), size.height() - buttonMargins_.bottom() - button_->height());
        }
        return false;
    }

private:
    static QMargins MarginsOf(const QRect& rect, const QSize& size)
    {
        return QMargins(rect.left(), rect.top(), size.width() - rect.right() - 1,
                        size.height() - rect.bottom() - 1);
    }

    QWidget* window_;
    QWidget* text_;
    QWidget* button_;
    QMargins textMargins_;
    QMargins buttonMargins_;
};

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

frmDebug::frmDebug(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Debug"));
    resize(500, 184);
    setMinimumSize(100, 100);
    setMaximumSize(32000, 32000);

    txtDebug = new QPlainTextEdit(this);
    txtDebug->setObjectName(QStringLiteral("txtDebug"));
    txtDebug->setGeometry(10, 10, 480, 130);
    txtDebug->setReadOnly(false);
    txtDebug->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtDebug->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDebug->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDebug->setFrameShape(QFrame::StyledPanel);
    txtDebug->setTabChangesFocus(true);
    // A trace window can run for days; an undo history of every trace would only grow.
    txtDebug->setUndoRedoEnabled(false);

    cmdClear = new QPushButton(QStringLiteral("Clear"), this);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    cmdClear->setGeometry(10, 152, 80, 22);
    cmdClear->setAutoDefault(false);
    cmdClear->setDefault(false);
    connect(cmdClear, &QPushButton::clicked, this, &frmDebug::cmdClear_Action);

    setTabOrder(txtDebug, cmdClear);
    new DebugAnchors(this, txtDebug, cmdClear);
}

frmDebug* frmDebug::OpenInstance() { return OpenWindow().data(); }

frmDebug* frmDebug::Instance()
{
    QPointer<frmDebug>& window = OpenWindow();
    if (!window) {
        window = new frmDebug();
        window->show();
    }
    return window.data();
}

void frmDebug::Install()
{
    Debug::SetWindow([](const QString& text) { Instance()->Append(text); });
}

void frmDebug::Append(const QString& text)
{
    if (LineCount > kTrimAfterLines) {
        txtDebug->setPlainText(LastCharacters(txtDebug->toPlainText(), kTrimChars));
        LineCount = 0;
    }

    const QString line = TraceTimeStamp(QTime::currentTime()) + QLatin1Char(' ') + ToUTF8(text) + QLatin1Char('\n');
    QTextCursor end(txtDebug->document());
    end.movePosition(QTextCursor::End);
    end.insertText(line);
    LineCount = end.blockNumber();

    // Without wrapping, one step of the vertical scroll bar is one line.
    if (LineCount > kScrollAfterLines)
        txtDebug->verticalScrollBar()->setValue(int(LineCount - kLinesAboveEnd));
}

void frmDebug::cmdClear_Action()
{
    txtDebug->clear();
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
    if (OpenWindow() == this)
        OpenWindow() = nullptr;
    QWidget::closeEvent(event);
}

void frmDebug::Event_Open() { Globals::RestoreWindowGeometry(QString::fromLatin1(kWindowName), kWindowSlot, kLayoutVersion, this); }

void frmDebug::Event_Close() { Globals::SaveWindowGeometry(QString::fromLatin1(kWindowName), kWindowSlot, kLayoutVersion, this); }
