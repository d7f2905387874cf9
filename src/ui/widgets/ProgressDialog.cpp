#include "widgets/ProgressDialog.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace {

class DialogRun : public ProgressRun {
public:
    DialogRun(const QString& title, const QString& caption) : title_(title), caption_(caption) {}

    bool Report(qint64 done, qint64 total) override
    {
        if (!dialog_) {
            dialog_ = std::make_unique<QProgressDialog>(caption_, QStringLiteral("Cancel"), 0, 100);
            dialog_->setWindowTitle(title_);
            // Modal, so that nothing else writes while the run is open.
            dialog_->setWindowModality(Qt::ApplicationModal);
            dialog_->setMinimumDuration(500);
        }
        dialog_->setValue(total > 0 ? static_cast<int>(done * 100 / total) : 0);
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
