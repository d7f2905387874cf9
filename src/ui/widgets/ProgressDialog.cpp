#include "ui/widgets/ProgressDialog.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

bool IsInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        return event.spontaneous();  // the user closing a window; the program's own closes go through
    default:
        return false;
    }
}

// The hold over every window while runs are open: one event filter on the
// application, the dialogs of the open runs let through.
class InputHold : public QObject {
public:
    static InputHold& Instance()
    {
        static InputHold hold;
        return hold;
    }

    void Begin()
    {
        if (runs_++ > 0) return;
        // A modal window the work was started from is held like any other.
        modalAtStart_ = QApplication::activeModalWidget();
        qApp->installEventFilter(this);
    }
    void End()
    {
        if (--runs_ == 0) {
            qApp->removeEventFilter(this);
            dialogs_.clear();
        }
    }
    void Allow(QWidget* dialog) { dialogs_.emplace_back(dialog); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        return IsInput(*event) && !Allowed(receiver);
    }

private:
    // A message or question shown on top of the work (a failure told before
    // its run has ended).
    const QWidget* ModalOnTop() const
    {
        const QWidget* modal = QApplication::activeModalWidget();
        return modal && modal != modalAtStart_ && modal->isVisible() ? modal : nullptr;
    }

    // The dialogs of the runs, and a message on top of the work.
    bool IsAllowedWindow(const QWidget* window) const
    {
        if (!window) return false;
        if (window == ModalOnTop()) return true;
        return std::any_of(dialogs_.begin(), dialogs_.end(),
                           [window](const QPointer<QWidget>& dialog) { return dialog && dialog == window; });
    }

    bool Allowed(QObject* receiver) const
    {
        if (receiver->isWidgetType()) return IsAllowedWindow(static_cast<QWidget*>(receiver)->window());
        if (receiver->isWindowType()) {
            const QWindow* window = static_cast<QWindow*>(receiver);
            const auto matches = [window](const QWidget* widget) { return widget && widget->windowHandle() == window; };
            if (matches(ModalOnTop())) return true;
            return std::any_of(dialogs_.begin(), dialogs_.end(),
                               [&matches](const QPointer<QWidget>& dialog) { return matches(dialog); });
        }
        return false;
    }

    int runs_ = 0;
    QPointer<QWidget> modalAtStart_;
    std::vector<QPointer<QWidget>> dialogs_;
};

class DialogRun : public ProgressRun {
public:
    DialogRun(const QString& title, const QString& caption) : title_(title), caption_(caption)
    {
        InputHold::Instance().Begin();
    }
    ~DialogRun() override
    {
        dialog_.reset();
        InputHold::Instance().End();
    }

    bool Report(qint64 done, qint64 total) override { return Report(done, total, QString()); }
    // A status shows on a line of its own under the caption.
    bool Report(qint64 done, qint64 total, const QString& status) override
    {
        if (!dialog_) {
            dialog_ = std::make_unique<QProgressDialog>(caption_, QStringLiteral("Cancel"), 0, 100);
            dialog_->setWindowTitle(title_);
            dialog_->setWindowModality(Qt::ApplicationModal);
            dialog_->setMinimumDuration(500);
            InputHold::Instance().Allow(dialog_.get());
        }
        if (!status.isEmpty()) dialog_->setLabelText(caption_ + QLatin1Char('\n') + status);
        dialog_->setValue(total > 0 ? static_cast<int>(done * 100 / total) : 0);
        // Paints, and lets the Cancel button be pressed: every other window's
        // input is held (InputHold), and a write that comes in from a timer or
        // a posted event is refused by the store.
        QCoreApplication::processEvents();
        return !dialog_->wasCanceled();
    }

private:
    QString title_;
    QString caption_;
    std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace

std::unique_ptr<ProgressRun> QtProgressDisplay::Begin(const QString& title, const QString& caption)
{
    return std::make_unique<DialogRun>(title, caption);
}
