/*
 * Forwards each call to a function held in one shared Answers object, which Install replaces as a
 * whole. Where the function is unset, the call does nothing or returns false or {0, 0}. Nothing is
 * locked, so installing and calling belong on one thread.
 */
#include "ui/app/MainWindowSeam.h"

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
    // The list is tested before the call, so an installed answer is not asked about an empty list.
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

void ShowDatabaseSession()
{
    if (Installed().ShowDatabaseSession) Installed().ShowDatabaseSession();
}

void CheckPublishedDates()
{
    if (Installed().CheckPublishedDates) Installed().CheckPublishedDates();
}

bool ApplyOptions(qint64 hoverPeriod, bool redrawTabs)
{
    return Installed().ApplyOptions && Installed().ApplyOptions(hoverPeriod, redrawTabs);
}

void KeepForExit()
{
    if (Installed().KeepForExit) Installed().KeepForExit();
}

}  // namespace MainWindowSeam
