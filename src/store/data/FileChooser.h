#pragma once
// The seam through which the store asks the user for a file: the open and save
// dialogs. The program installs its file dialogs; tests install a scripted
// chooser. With none installed every request is answered as cancelled.

#include <QString>

#include <memory>

struct FileRequest {
    bool Saving = false;    // a save dialog (else an open dialog)
    QString Title;          // the dialog's title; empty: the platform's
    QString StartFolder;    // where the dialog starts; empty: the platform's
    QString ProposedName;   // saving: the file name offered
    QString FileType;       // the display name of a registered file type to offer; empty: any file
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen path, empty when the user cancelled.
    virtual QString ChooseFile(const FileRequest& request) = 0;
};

// Installs a chooser (nullptr: every request is cancelled). Returns the previous one.
std::shared_ptr<FileChooser> InstallFileChooser(std::shared_ptr<FileChooser> chooser);
// Asks the installed chooser; empty when cancelled.
QString ChooseFile(const FileRequest& request);
