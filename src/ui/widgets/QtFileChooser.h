#pragma once
// The file chooser the program runs with: Qt's open and save dialogs.

#include "data/FileChooser.h"

class QtFileChooser : public FileChooser {
public:
    QString ChooseFile(const FileRequest& request) override;
};
