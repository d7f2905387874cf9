/*
 * Holds one process-wide chooser and passes file requests to it.
 */
#include "data/FileChooser.h"

#include <utility>

namespace {

std::shared_ptr<FileChooser>& InstalledFileChooser()
{
    static std::shared_ptr<FileChooser> chooser;
    return chooser;
}

}  // namespace

std::shared_ptr<FileChooser> InstallFileChooser(std::shared_ptr<FileChooser> chooser)
{
    return std::exchange(InstalledFileChooser(), std::move(chooser));
}

QString ChooseFile(const FileRequest& request)
{
    // The copied pointer keeps the chooser alive until its answer is back, even if another is
    // installed meanwhile.
    const std::shared_ptr<FileChooser> chooser = InstalledFileChooser();
    return chooser ? chooser->ChooseFile(request) : QString();
}
