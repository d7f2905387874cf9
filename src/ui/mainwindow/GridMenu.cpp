#include "mainwindow/GridMenu.h"

#include "data/Data.h"
#include "data/MessageBox.h"
#include "model/EventTexts.h"
#include "mainwindow/frmMain.h"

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
    JoinEventOpener previous = std::move(JoinOpener());
    JoinOpener() = std::move(opener);
    return previous;
}

void OpenJoinEvent(const JoinEventRequest& request)
{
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
    w.GridPositionValid = false;
    if (Data::CurrentUserID == 0 || w.GridRecordID == 0) return;
    // The heading band's height is Data::GridTop; without a drawing there are no rows.
    if (x <= Data::GridMarginWidth || y <= Data::GridTop) return;
    if (Data::GridColumnWidth <= 0 || Data::GridRowHeight <= 0) return;

    const qint64 column = (x - Data::GridMarginWidth) / Data::GridColumnWidth;
    const qint64 day = w.GridCol1Day + column;
    const bool dayDrawn = day >= w.GridCol1Day && day <= w.GridLastColDay;
    const bool dayOfCamp = day >= 0 && day <= Data::MaxDay && day < Data::MaxWeek * 7;
    const bool dayInTables = day <= w.CEvents.LastDay();
    const bool dayValid = dayDrawn && dayOfCamp && dayInTables;
    if (dayValid) w.GridDayOfCamp = day;

    const qint64 row = (y - Data::GridTop) / Data::GridRowHeight;
    const bool rowValid = row >= 0 && row < qint64(w.GridRowToPerID.size()) && row <= w.CEvents.LastRow();
    if (rowValid) {
        w.GridRow = row;
        w.GridPeriodID = w.GridRowToPerID[size_t(row)];
    }
    w.GridPositionValid = dayValid && rowValid;
}

qint64 GridEditor::CellEvent(const frmMain& w)
{
    const qint64 day = w.GridDayOfCamp;
    const qint64 row = w.GridRow;
    if (day < 0 || row < 0 || day > w.CEvents.LastDay() || row > w.CEvents.LastRow()) return 0;
    return w.CEvents.At(day, row);
}

void GridEditor::TellActLocOutsideDept()
{
    MessageBox(kIconStop, QStringLiteral("That activity-location is not in your department"), QString(), QString(),
               QString(), QString(), 1);
}
