#include "app/MainWindowSeam.h"

namespace MainWindowSeam {

namespace {

Answers& Installed()
{
    static Answers answers;
    return answers;
}

}  // namespace

void Install(Answers answers) { Installed() = std::move(answers); }

Cell PointedCell() { return Installed().PointedCell ? Installed().PointedCell() : Cell{}; }

bool ShowRecordTabs(qint64 recordType, const QList<qint64>& recordIds)
{
    return Installed().ShowRecordTabs && !recordIds.isEmpty() && Installed().ShowRecordTabs(recordType, recordIds);
}

void ShowOutputKind()
{
    if (Installed().ShowOutputKind) Installed().ShowOutputKind();
}

void ShowCampSettings()
{
    if (Installed().ShowCampSettings) Installed().ShowCampSettings();
}

void KeepForExit()
{
    if (Installed().KeepForExit) Installed().KeepForExit();
}

}  // namespace MainWindowSeam
