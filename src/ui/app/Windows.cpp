/*
 * Keeps two registries, openers by WindowId and session-end behaviour by window name, and acts on
 * the open windows through them. Open finds an opener and runs it; the session functions walk the
 * visible named top-level widgets and match them by objectName. A session switch takes two steps:
 * AskToLeave beforehand, where a window can still refuse, then FollowSessionEnd once the session
 * has ended, where it cannot. The second step follows the change feed only after FollowSessionEnds
 * was called.
 */
#include "ui/app/Windows.h"

#include "data/MessageBox.h"
#include "ui/controls/ControlSupport.h"
#include "ui/controls/WindowGeometry.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <map>

namespace Windows {

namespace {

// Built at first use, so registering does not depend on the order in which statics of other source
// files are initialised. The map sorts by key, which gives RegisteredWindows its WindowId order.
std::map<WindowId, Opener>& Openers()
{
    static std::map<WindowId, Opener> openers;
    return openers;
}

std::map<QString, SessionEnds>& EndsByName()
{
    static std::map<QString, SessionEnds> ends;
    return ends;
}

// The windows on screen now, each once, as guarded pointers: closing one may
// close or delete others.
QList<QPointer<QWidget>> OpenWindows()
{
    QList<QPointer<QWidget>> open;
    // A widget without an objectName could not be matched to a registration, so it is left out.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && !widget->objectName().isEmpty()) open << QPointer<QWidget>(widget);
    return open;
}

}  // namespace

void SetOpener(WindowId window, Opener opener, std::optional<SessionEnds> ends)
{
    if (opener) {
        Openers()[window] = std::move(opener);
        // Without `ends` the other map is not touched: what SetSessionEnds or an earlier
        // registration stored under this name stays in force.
        if (ends) EndsByName()[WindowName(window)] = std::move(*ends);
    } else {
        // Only the opener goes. The session ends stay, so a window that is already open still
        // follows them.
        Openers().erase(window);
    }
}

void ClearOpeners() { Openers().clear(); }

void SetSessionEnds(const QString& windowName, SessionEnds ends) { EndsByName()[windowName] = std::move(ends); }

SessionEnds SessionEndsOf(const QString& windowName)
{
    // Uses find because operator[] would add an entry for each name asked about. The result is a
    // copy, so Follow and Leave stay valid for the callers even when such a callback changes the
    // registration.
    const auto it = EndsByName().find(windowName);
    return it == EndsByName().end() ? SessionEnds() : it->second;
}

std::vector<WindowId> RegisteredWindows()
{
    std::vector<WindowId> windows;
    for (const auto& [window, opener] : Openers()) windows.push_back(window);
    return windows;
}

bool AskToLeave(std::initializer_list<Data::SessionEnd> ends)
{
    for (const QPointer<QWidget>& window : OpenWindows()) {
        // Closing an earlier window may have deleted or hidden this one since the list was made.
        if (!window || !window->isVisible()) continue;
        const SessionEnds registered = SessionEndsOf(window->objectName());
        bool closes = false;
        bool reloads = false;
        // Several ends can be asked about together, and Close wins over Reload. A window that
        // reloads at log-out but closes at another database gets both flags when both ends are
        // given: it is closed, and its Leave is not called.
        for (const Data::SessionEnd end : ends) {
            closes = closes || registered.At(end) == AtSessionEnd::Close;
            reloads = reloads || registered.At(end) == AtSessionEnd::Reload;
        }
        if (closes) {
            // The window's closeEvent may ask and refuse. Gone or hidden afterwards counts as
            // closed; still visible cancels the switch, and the windows after it are not asked.
            window->close();
            if (window && window->isVisible()) {
                Controls::Trace(QStringLiteral("Windows: ") + window->objectName() + QStringLiteral(" stays open"));
                return false;
            }
        } else if (reloads && registered.Leave && !registered.Leave(window)) {
            return false;
        }
    }
    return true;
}

void FollowSessionEnd(Data::SessionEnd end)
{
    for (const QPointer<QWidget>& window : OpenWindows()) {
        if (!window || !window->isVisible()) continue;
        const SessionEnds registered = SessionEndsOf(window->objectName());
        switch (registered.At(end)) {
        case AtSessionEnd::Keep: break;
        case AtSessionEnd::Reload:
            // Follow is optional; without it a reloading window simply stays as it is.
            if (registered.Follow) registered.Follow(window, end);
            break;
        case AtSessionEnd::Close:
            window->close();
            // Its session is gone: it may not stay, whatever it answered.
            if (window && window->isVisible()) {
                // hide() does not pass through closeEvent, so it cannot be refused. A refused
                // close does not carry out WA_DeleteOnClose either, hence the deletion here;
                // deleteLater lets code of the window that is still running finish first.
                window->hide();
                if (window->testAttribute(Qt::WA_DeleteOnClose)) window->deleteLater();
            }
            break;
        }
    }
}

// Calling this again adds no second subscription, since the static is initialised once. Changes
// whose End is None are passed over.
void FollowSessionEnds()
{
    // Lives as long as the program (the feed outlives no static of its own).
    static const auto* const subscription = new Data::ChangeSubscription([](const Data::RecordChange& change) {
        if (change.End != Data::SessionEnd::None) FollowSessionEnd(change.End);
    });
    Q_UNUSED(subscription);
}

bool Open(WindowId window, qint64 id, QWidget* parent)
{
    const auto it = Openers().find(window);
    if (it == Openers().end()) {
        Controls::Trace(QStringLiteral("Windows: nothing opens ") + WindowName(window));
        MessageBox(kIconNote, QStringLiteral("This is not available yet."),
                   QStringLiteral("This version of Brellwick cannot open it yet."), QString(), QString(), QString(), 1);
        return false;
    }
    // activeWindow() can be null as well, so an opener has to cope with a null parent.
    if (!parent) parent = QApplication::activeWindow();
    const Opener opener = it->second;  // the opener may replace itself
    return opener(parent, id);
}

void ShowInFront(QWidget* window, QWidget* parent)
{
    if (!window) return;
    // A place is asked for only while the window is hidden, so bringing a visible one forward does
    // not move it. The comparison keeps a window from being placed over itself when `parent` is
    // one of its own child widgets.
    if (!window->isVisible() && parent && parent->window() != window) Globals::SetPlaceOver(window, parent->window());
    // Activation works on a visible window only, so show() has to come first.
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace Windows

// The result is also the key of the session ends, so a window's objectName must equal it exactly;
// otherwise SessionEndsOf falls back to Close at both ends. The switch has no default, which lets
// compiler warnings point out a new WindowId without a name. A value outside the enum gives a null
// string.
QString WindowName(WindowId id)
{
    switch (id) {
    case WindowId::Activity: return QStringLiteral("frmActivity");
    case WindowId::Area: return QStringLiteral("frmArea");
    case WindowId::AutoSched: return QStringLiteral("frmAutoSched");
    case WindowId::BestFacility: return QStringLiteral("frmBestFacility");
    case WindowId::Bunk: return QStringLiteral("frmBunk");
    case WindowId::CamperRequests: return QStringLiteral("frmCamperRequests");
    case WindowId::CamperSched: return QStringLiteral("frmCamperSched");
    case WindowId::CamperView: return QStringLiteral("frmCamperView");
    case WindowId::Category: return QStringLiteral("frmCategory");
    case WindowId::ChangePassword: return QStringLiteral("frmChangePassword");
    case WindowId::CheckOut: return QStringLiteral("frmCheckOut");
    case WindowId::DB: return QStringLiteral("frmDB");
    case WindowId::DBNew: return QStringLiteral("frmDBNew");
    case WindowId::Dept: return QStringLiteral("frmDept");
    case WindowId::EType: return QStringLiteral("frmEType");
    case WindowId::EventBatch: return QStringLiteral("frmEventBatch");
    case WindowId::FindStaff: return QStringLiteral("frmFindStaff");
    case WindowId::FindTime: return QStringLiteral("frmFindTime");
    case WindowId::Location: return QStringLiteral("frmLocation");
    case WindowId::Log: return QStringLiteral("frmLog");
    case WindowId::Main: return QStringLiteral("frmMain");
    case WindowId::MealPrep: return QStringLiteral("frmMealPrep");
    case WindowId::Medication: return QStringLiteral("frmMedication");
    case WindowId::MissingPersons: return QStringLiteral("frmMissingPersons");
    case WindowId::Options: return QStringLiteral("frmOptions");
    case WindowId::Param: return QStringLiteral("frmParam");
    case WindowId::Period: return QStringLiteral("frmPeriod");
    case WindowId::Permissions: return QStringLiteral("frmPermissions");
    case WindowId::PrepSignup: return QStringLiteral("frmPrepSignup");
    case WindowId::Reports: return QStringLiteral("frmReports");
    case WindowId::Requests: return QStringLiteral("frmRequests");
    case WindowId::RequestsSimple: return QStringLiteral("frmRequestsSimple");
    case WindowId::Rule: return QStringLiteral("frmRule");
    case WindowId::Scan: return QStringLiteral("frmScan");
    case WindowId::Session: return QStringLiteral("frmSession");
    case WindowId::SetDays: return QStringLiteral("frmSetDays");
    case WindowId::SetQuick: return QStringLiteral("frmSetQuick");
    case WindowId::SignupDesc: return QStringLiteral("frmSignupDesc");
    case WindowId::SlackID: return QStringLiteral("frmSlackID");
    case WindowId::SlackMessages: return QStringLiteral("frmSlackMessages");
    case WindowId::Special: return QStringLiteral("frmSpecial");
    case WindowId::Staff: return QStringLiteral("frmStaff");
    case WindowId::TimeOff: return QStringLiteral("frmTimeOff");
    case WindowId::TimeOffPlan: return QStringLiteral("frmTimeOffPlan");
    case WindowId::Travel: return QStringLiteral("frmTravel");
    case WindowId::Unit: return QStringLiteral("frmUnit");
    case WindowId::Users: return QStringLiteral("frmUsers");
    case WindowId::WithBunk: return QStringLiteral("frmWithBunk");
    // From here on the names belong to commands and follow no single pattern: some contain spaces,
    // and MedicationLabels maps to "WriteMedicationLabels". They cannot be derived from the
    // enumerators.
    case WindowId::CampersNextPeriod: return QStringLiteral("Campers Next Period");
    case WindowId::CheckDatabase: return QStringLiteral("CheckDatabase");
    case WindowId::EventReport: return QStringLiteral("Event Report");
    case WindowId::ExportDietaryInformation: return QStringLiteral("ExportDietaryInformation");
    case WindowId::ExportScheduleData: return QStringLiteral("ExportScheduleData");
    case WindowId::ImportCamperNames: return QStringLiteral("ImportCamperNames");
    case WindowId::ImportDietaryInformation: return QStringLiteral("ImportDietaryInformation");
    case WindowId::ImportMedications: return QStringLiteral("ImportMedications");
    case WindowId::ImportStaffNames: return QStringLiteral("ImportStaffNames");
    case WindowId::ImportStaffSkills: return QStringLiteral("ImportStaffSkills");
    case WindowId::MedicationLabels: return QStringLiteral("WriteMedicationLabels");
    case WindowId::PrintBunkActivitySummary: return QStringLiteral("PrintBunkActivitySummary");
    case WindowId::RepairDatabase: return QStringLiteral("RepairDatabase");
    }
    return QString();
}

