/*
 * Rebuilds the time off of picked staff members over one of three day ranges. A range button
 * passes its first and last day to RebuildPicked, which checks the right to change people, has the
 * staff picked, keeps their keys in StaffIDs and hands over to SetTimeOff. SetTimeOff calls
 * People::UpdateTimeOff and writes names and outcome to the status line. The flag running_ ties
 * the steps together: it is set for the length of a run, turns away a second one and makes
 * closeEvent refuse.
 */
#include "ui/scheduling/frmTimeOff.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/MessageBox.h"
#include "data/Progress.h"
#include "model/People.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

frmTimeOff* frmTimeOff::Instance() { return SingleWindow<frmTimeOff>::Instance(); }

frmTimeOff* frmTimeOff::OpenInstance() { return SingleWindow<frmTimeOff>::OpenInstance(); }

void frmTimeOff::RegisterOpener()
{
    Windows::SetOpener(WindowId::TimeOff, [](QWidget* parent, qint64) {
        Windows::ShowInFront(Instance(), parent);
        return true;
    });
}

const FormDesign& frmTimeOff::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    // Built at the first call and kept for the life of the program. The control names must match
    // the strings that the constructor looks up with Control.
    static const FormDesign design{
        QStringLiteral("frmTimeOff"),
        QStringLiteral("Time Off"),
        QSize(435, 194),
        QSize(100, 100),
        QSize(32000, 32000),
        {
            {QStringLiteral("StaticText1"), K::Label, QRect(10, 10, 200, 20), LT, QStringLiteral("Schedule Time Off:"), {}, 0},
            {QStringLiteral("cmdUpdateOffEventsCurrent"), K::Button, QRect(30, 38, 375, 26), LT,
             QStringLiteral("Update..."), {}, 1},
            {QStringLiteral("cmdUpdateOffEventsFuture"), K::Button, QRect(30, 72, 375, 26), LT,
             QStringLiteral("Update..."), {}, 2},
            {QStringLiteral("cmdUpdateOffEventsAll"), K::Button, QRect(30, 106, 375, 26), LT, QStringLiteral("All Days"),
             {}, 3},
            {QStringLiteral("cmdClose"), K::Button, QRect(345, 140, 80, 26), RB, QStringLiteral("Close"), {}, 4},
            {QStringLiteral("lblStatus"), K::Label, QRect(10, 170, 415, 20), LRB, {}, {}, 5},
        }};
    return design;
}

frmTimeOff::frmTimeOff() : QWidget(nullptr, Qt::Window), Form(this, DesignTable())
{
    // Qt deletes the window after an accepted close, which is why closeEvent hands it to Release
    // at that point.
    setAttribute(Qt::WA_DeleteOnClose);
    // Closed with its Close button only: no close box, no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);

    StaticText1 = Control<QLabel>(QStringLiteral("StaticText1"));
    cmdUpdateOffEventsCurrent = Control<QPushButton>(QStringLiteral("cmdUpdateOffEventsCurrent"));
    cmdUpdateOffEventsFuture = Control<QPushButton>(QStringLiteral("cmdUpdateOffEventsFuture"));
    cmdUpdateOffEventsAll = Control<QPushButton>(QStringLiteral("cmdUpdateOffEventsAll"));
    lblStatus = Control<QLabel>(QStringLiteral("lblStatus"));
    cmdClose = Control<QPushButton>(QStringLiteral("cmdClose"));

    PickStaff = [] { return People::PickPeople({true, People::kPickStaff, false}); };

    connect(cmdUpdateOffEventsCurrent, &QPushButton::clicked, this, &frmTimeOff::cmdUpdateOffEventsCurrent_Action);
    connect(cmdUpdateOffEventsFuture, &QPushButton::clicked, this, &frmTimeOff::cmdUpdateOffEventsFuture_Action);
    connect(cmdUpdateOffEventsAll, &QPushButton::clicked, this, &frmTimeOff::cmdUpdateOffEventsAll_Action);
    connect(cmdClose, &QPushButton::clicked, this, &frmTimeOff::cmdClose_Action);

    // Comes last because Event_Open writes captions through the button pointers set above.
    Event_Open();
}

void frmTimeOff::Event_Open()
{
    // Done before the early return below, so the window gets its place without a camp too.
    RestorePlace();
    // The captions tell the ranges as they are now; each button reads its range
    // again when it is clicked. Without a camp (no database) they stay as designed.
    if (!Data::OpenDate.isValid()) return;
    cmdUpdateOffEventsCurrent->setText(Data::DayRangeText(0, 0));
    cmdUpdateOffEventsFuture->setText(Data::DayRangeText(Data::DayBegin, Data::MaxDay));
}

void frmTimeOff::Event_Close() { SavePlace(); }

void frmTimeOff::closeEvent(QCloseEvent* event)
{
    // A run is not left half-way by closing its window.
    if (running_) {
        event->ignore();
        return;
    }
    Event_Close();
    QWidget::closeEvent(event);
    // A refused close leaves the window registered, because it goes on living and must still be
    // found by OpenInstance.
    if (event->isAccepted()) SingleWindow<frmTimeOff>::Release(this);
}

void frmTimeOff::EnableForm(bool enabled)
{
    // Close is switched off along with the range buttons. Closing by other means, such as the
    // keyboard or the window system, is stopped in closeEvent.
    for (QPushButton* button : {cmdUpdateOffEventsCurrent, cmdUpdateOffEventsFuture, cmdUpdateOffEventsAll, cmdClose})
        button->setEnabled(enabled);
}

namespace {

const QString kNotComplete = QStringLiteral("Not complete");

// The rebuild writes tickets: without the update right the user is told,
// before anyone is picked, that nothing will be rebuilt.
bool MayRebuild()
{
    if (People::MayChangePeople()) return true;
    MessageBox(kIconStop, QStringLiteral("Time off cannot be rebuilt because you are not authorized to make changes."),
               QString(), QString(), QString(), QString(), 1);
    return false;
}

}  // namespace

// Can be called directly with StaffIDs already filled, so it makes the same two checks as
// RebuildPicked instead of relying on them.
void frmTimeOff::SetTimeOff(qint64 firstDay, qint64 lastDay)
{
    if (running_) return;
    if (!MayRebuild()) {
        lblStatus->setText(kNotComplete);
        return;
    }
    // Set before the work begins, so that a click or a close arriving during the rebuild finds it.
    running_ = true;
    EnableForm(false);
    // An empty StaffIDs counts as done without calling UpdateTimeOff. The braces below end the
    // follower's life before the outcome is written, so the last name does not replace it.
    bool done = false;
    {
        // The rebuild reports each person it works on; the status line names them.
        const ProgressStatusFollower naming([this](const QString& name) {
            lblStatus->setText(name);
            // The rebuild holds up the event loop, so setText alone would leave the new name
            // unpainted. repaint draws it at once.
            lblStatus->repaint();
        });
        // A refusal or a failure has been told; a cancel needs no message.
        done = StaffIDs.isEmpty() || People::UpdateTimeOff(StaffIDs, firstDay, lastDay);
    }
    lblStatus->setText(done ? QStringLiteral("Complete") : kNotComplete);
    lblStatus->repaint();
    EnableForm(true);
    running_ = false;
}

void frmTimeOff::RebuildPicked(qint64 firstDay, qint64 lastDay)
{
    if (running_) return;
    if (!MayRebuild()) {
        lblStatus->setText(kNotComplete);
        return;
    }
    // The pick comes after the checks, so nobody picks people for a run that is refused. A
    // cancelled pick leaves StaffIDs and the status line as they were.
    const std::optional<People::PeoplePick> pick = PickStaff();
    if (!pick) return;
    StaffIDs = pick->StaffIDs;
    SetTimeOff(firstDay, lastDay);
}

void frmTimeOff::cmdUpdateOffEventsCurrent_Action() { RebuildPicked(Data::DayBegin, Data::DayEnd); }

// The range is read at the click, so a day range changed since the window opened is followed even
// though the caption still shows the old one.
void frmTimeOff::cmdUpdateOffEventsFuture_Action() { RebuildPicked(Data::DayBegin, Data::MaxDay); }

// Starts at day 0 instead of DayBegin, so days before the active range are rebuilt too.
void frmTimeOff::cmdUpdateOffEventsAll_Action() { RebuildPicked(0, Data::MaxDay); }

void frmTimeOff::cmdClose_Action() { close(); }
