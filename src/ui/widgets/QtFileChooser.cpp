/*
 * Runs Qt's open or save dialog for a request and returns the chosen path, or an empty string when
 * the user cancels. Opening uses only the title and start folder; saving also works out a filter,
 * a proposed name and a default suffix from the file type.
 */
#include "ui/widgets/QtFileChooser.h"

#include "app/FileTypes.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

QString QtFileChooser::ChooseFile(const FileRequest& request)
{
    QWidget* parent = QApplication::activeWindow();
    if (!request.Saving) return QFileDialog::getOpenFileName(parent, request.Title, request.StartFolder);

    QString filter;
    QString proposed = request.ProposedName;
    if (!request.FileType.isEmpty()) {
        filter = FileTypes::SaveDialogFilter(request.FileType);
        const FileTypes::FileTypePtr type = FileTypes::Registered(request.FileType);
        const QStringList extensions = type ? type->ExtensionList() : QStringList();
        // A proposed "report" becomes "report.txt" when the type's first extension is txt, while
        // "report.TXT" is left alone.
        if (!extensions.isEmpty() && !proposed.isEmpty() &&
            !proposed.endsWith(QLatin1Char('.') + extensions.first(), Qt::CaseInsensitive))
            proposed += QLatin1Char('.') + extensions.first();
    }
    if (!request.StartFolder.isEmpty() && !proposed.isEmpty()) proposed = QDir(request.StartFolder).filePath(proposed);
    QFileDialog dialog(parent, request.Title, proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!request.FileType.isEmpty()) {
        const FileTypes::FileTypePtr type = FileTypes::Registered(request.FileType);
        // Covers a name the user types without an extension.
        if (type && !type->ExtensionList().isEmpty()) dialog.setDefaultSuffix(type->ExtensionList().first());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}
