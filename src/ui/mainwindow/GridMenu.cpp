/*
 * Holds the small helpers of the grid's menu and the mapping from a canvas position to a schedule
 * cell. Two replaceable openers connect the grid to its join and sign-up windows, menu entries
 * carry their command as a property, and navigation targets travel as text tags. MapCell stores
 * the cell in frmMain, and CellEvent reads the event from there, so MapCell has to run first.
 */
#include "ui/mainwindow/GridMenu.h"

#include "data/Data.h"
#include "data/MessageBox.h"
#include "grid/GridQuery.h"
#include "model/EventTexts.h"
#include "ui/mainwindow/frmMain.h"

#include <QAction>

#include <algorithm>

namespace GridEdit {

namespace {

JoinEventOpener& JoinOpener()
{
    static JoinEventOpener opener;
    return opener;
}

SignupChoiceOpener& SignupOpener()
{
    static SignupChoiceOpener opener;
    return opener;
}

}  // namespace

JoinEventOpener SetJoinEventOpener(JoinEventOpener opener)
{
    // The old opener is handed back so that a caller can restore it later.
    JoinEventOpener previous = std::move(JoinOpener());
    JoinOpener() = std::move(opener);
    return previous;
}

void OpenJoinEvent(const JoinEventRequest& request)
{
    // Works on a copy, so an opener that registers another one while running does not destroy
    // itself.
    if (const JoinEventOpener opener = JoinOpener())
        opener(request);
    else
        Events::ShowWindowNotAvailable(QStringLiteral("Join Event"));
}

SignupChoiceOpener SetSignupChoiceOpener(SignupChoiceOpener opener)
{
    SignupChoiceOpener previous = std::move(SignupOpener());
    SignupOpener() = std::move(opener);
    return previous;
}

void OpenSignupChoice(const SignupChoice& choice)
{
    if (const SignupChoiceOpener opener = SignupOpener())
        opener(choice);
    else
        Events::ShowWindowNotAvailable(QStringLiteral("Select Camper Event"));
}

namespace {

const char* const kCommandProperty = "gridMenuCommand";

}  // namespace

void SetMenuCommand(QAction* item, MenuCommand command)
{
    item->setProperty(kCommandProperty, static_cast<int>(command));
}

MenuCommand MenuCommandOf(const QAction* item)
{
    // An entry that was never given a command yields an invalid QVariant, which keeps it apart
    // from a stored number.
    const QVariant command = item->property(kCommandProperty);
    return command.isValid() ? static_cast<MenuCommand>(command.toInt()) : MenuCommand::None;
}

QString MenuPersonName(bool useNickname, const QString& nickname, const QString& firstname,
                       const QString& lastname)
{
    if (useNickname)
        return nickname + QStringLiteral(" (") + firstname + QLatin1Char(' ') + lastname + QLatin1Char(')');
    return firstname + QLatin1Char(' ') + lastname;
}

QString NavigationTag(qint64 itemType, qint64 recordId)
{
    return QString::number(itemType) + QLatin1Char('|') + QString::number(recordId);
}

std::pair<qint64, qint64> ParseNavigationTag(const QString& tag)
{
    // "10002|57" gives {10002, 57}; "57", "1|2|3" and "10002|x" all give {0, 0}.
    const QStringList parts = tag.split(QLatin1Char('|'));
    if (parts.size() != 2) return {0, 0};
    bool typeOk = false, idOk = false;
    const qint64 type = parts[0].toLongLong(&typeOk);
    const qint64 id = parts[1].toLongLong(&idOk);
    if (!typeOk || !idOk) return {0, 0};
    return {type, id};
}

}  // namespace GridEdit

// ---------------------------------------------------------------- the cell under a position

void GridEditor::MapCell(frmMain& w, qint64 x, qint64 y)
{
    // Cleared first, so the early return below leaves no stale position marked valid.
    w.GridPositionValid = false;
    if (Data::CurrentUserID == 0 || w.GridRecordID == 0) return;
    // The window's geometry, narrowed to the day columns drawn and the cells
    // the tables hold.
    GridQuery::GridGeometry geometry = w.ShownGridGeometry();
    // Limits are exclusive, hence the + 1 on each last index: with limits of 7, 6 + 1 and 4 + 1,
    // days stop before 5.
    geometry.DayLimit = std::min({geometry.DayLimit, w.GridLastColDay + 1, w.CEvents.LastDay() + 1});
    geometry.Rows = std::min(geometry.Rows, w.CEvents.LastRow() + 1);
    const GridQuery::CellPosition at = GridQuery::MapPosition(geometry, x, y);
    // A part out of range keeps its earlier value, so callers must look at GridPositionValid.
    if (at.DayInRange) w.GridDayOfCamp = at.Day;
    if (at.RowInRange) {
        w.GridRow = at.Row;
        w.GridPeriodID = w.GridRowToPerID[size_t(at.Row)];
    }
    w.GridPositionValid = at.Valid;
}

qint64 GridEditor::CellEvent(const frmMain& w)
{
    // Zero therefore stands for a cell outside the tables, which At is not asked about.
    if (!w.CEvents.Holds(w.GridDayOfCamp, w.GridRow)) return 0;
    return w.CEvents.At(w.GridDayOfCamp, w.GridRow);
}

bool GridEditor::OpenEventReport(frmMain& w, qint64 eventId) { return w.Open(WindowId::EventReport, eventId); }

void GridEditor::TellActLocOutsideDept()
{
    MessageBox(kIconStop, QStringLiteral("That activity-location is not in your department"), QString(), QString(),
               QString(), QString(), 1);
}
