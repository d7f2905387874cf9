// The tabs of open schedules: finding or opening the tab of a record, showing
// a tab, the search list, and the text form the tabs are saved in when the
// window closes and reopened from when a window opens.

#include "ui/mainwindow/frmMain.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/TextHelpers.h"
#include "model/EventTexts.h"
#include "model/People.h"
#include "ui/controls/ControlSupport.h"
#include "ui/controls/TabButton.h"
#include "ui/mainwindow/frmMainControls.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QToolButton>

#include <optional>

namespace {

// Person types that may be shown either as staff or as campers, and campers.
constexpr qint64 kSeniorTrainee = 12;
constexpr qint64 kJuniorTrainee = 13;
constexpr qint64 kCamper = 14;
// Types above this are campers or camper-like.
constexpr qint64 kLastStaffType = 9;

QString BoolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

std::optional<qint64> Integer(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace

// ---------------------------------------------------------------- finding and opening

TabButton* frmMain::FindTab(qint64 recordType, qint64 recordId)
{
    const QString what = Data::GetRecordName(recordType) + QStringLiteral(" ID ") + QString::number(recordId);
    for (TabButton* tab : std::as_const(tabMain->Buttons)) {
        if (!tab->IsGroup() && tab->RecordType() == recordType && tab->RecordID() == recordId) {
            Controls::Trace(QStringLiteral("FindTab: Using existing tab ") + QString::number(tab->DisplayOrder()) +
                            QStringLiteral(" for ") + what);
            return tab;
        }
    }
    Controls::Trace(QStringLiteral("FindTab: Creating new tab for ") + what);
    // The bar makes the new tab current at once; it has no record yet, so the
    // switch shows nothing until the caller makes it current again.
    TabButton* tab = tabMain->AddTab(QString());
    SetupTab(tab, recordType, recordId);
    return tab;
}

void frmMain::SetupTab(TabButton* tab, qint64 recordType, qint64 recordId)
{
    if (!tab) return;
    tab->SetAllEvents(true);
    tab->SetAllDept(false);
    tab->SetExcludeNoStaff(false);
    tab->SetIsCamper(false);
    tab->SetQuickMode(false);
    tab->SetQuickID(0);
    tab->SetRecordType(recordType);
    tab->SetRecordID(recordId);
    QString caption;
    switch (recordType) {
    case ItemType::Bunk: caption = Events::GetBunkName(recordId); break;
    case ItemType::Staff: {
        caption = People::PersonName(recordId, false, true);
        const qint64 type = People::GetStaffType(recordId);
        tab->SetPersonType(type);
        if (type > kLastStaffType) tab->SetIsCamper(true);
        break;
    }
    // Activity and location names may hold "&", which a caption would take
    // for an access key.
    case ItemType::ActActLoc: caption = Data::EscapeAmpersands(Events::GetActLocName(recordId, true)); break;
    default: caption = QStringLiteral("???"); break;
    }
    tab->SetButtonCaption(caption);
}

// ---------------------------------------------------------------- showing a tab

void frmMain::SwitchTab(TabButton* tab)
{
    // A switch started by the handlers of a switch under way is dropped. The
    // window's own flag, not Data::Busy: a statement under way (which sets
    // Data::Busy) must not stop the window from following its tab; only the
    // drawing waits for it (UpdateGrid).
    if (!tab || switchingTab_) return;
    {
        const QScopedValueRollback<bool> switching(switchingTab_, true);
        ShowTab(tab);
    }
    UpdateGrid();
}

void frmMain::ShowTab(TabButton* tab)
{
    GridItemType = tab->RecordType();
    GridRecordID = tab->RecordID();
    // The boxes' handlers copy their values back to the tab, which is already
    // the current one; their redraws wait for the end of the switch.
    chAllEvents->setChecked(tab->AllEvents());
    chAllDept->setChecked(tab->AllDept());
    chExcludeNoStaff->setChecked(tab->ExcludeNoStaff());
    txtEventDetail->clear();
    QAction* print = FilePrint();
    switch (GridItemType) {
    case ItemType::Bunk:
        tabSelector->setCurrentIndex(0);
        if (print)
            print->setText(QStringLiteral("Print ") +
                           Data::EscapeAmpersands(Data::BunkWord + QLatin1Char(' ') + tab->ButtonCaption()));
        break;
    case ItemType::Staff: {
        tabSelector->setCurrentIndex(1);
        const qint64 type = tab->PersonType();
        bool camper = false;
        bool choosable = false;
        if (type == kSeniorTrainee || type == kJuniorTrainee) {
            camper = tab->IsCamper();
            choosable = true;
        } else if (type == kCamper) {
            camper = true;
        } else if (type == 0) {
            // The type is not known (the person's row could not be read):
            // the tab's own choice stands.
            camper = tab->IsCamper();
        }
        radCamper[camper ? 1 : 0]->setChecked(true);
        radCamper[0]->setEnabled(choosable);
        radCamper[1]->setEnabled(choosable);
        // The buttons answer clicks only; their handler writes the choice
        // back to the tab and shows the buttons of staff or of campers.
        radCamper_Action(radCamper[camper ? 1 : 0]);
        cmdQuick->setVisible(!camper);
        txtQuickMode->setVisible(!camper);
        if (print) print->setText(QStringLiteral("Print ") + Data::EscapeAmpersands(tab->ButtonCaption()));
        break;
    }
    case ItemType::ActActLoc:
        tabSelector->setCurrentIndex(2);
        // The caption's "&" are doubled already.
        if (print) print->setText(QStringLiteral("Print ") + tab->ButtonCaption());
        break;
    default: break;
    }
}

// ---------------------------------------------------------------- the bar's events

void frmMain::tabMain_Action(TabStrip*, TabButton* tab) { SwitchTab(tab); }

void frmMain::tabMain_SearchChanged(TabStrip*, TabButton*, bool)
{
    GetSearchCriteria();
    UpdateGrid();
}

void frmMain::tabMain_TabRemoved(TabStrip*)
{
    GetSearchCriteria();
    UpdateGrid();
}

void frmMain::tabMain_NoCurrentTab(TabStrip*)
{
    GridItemType = 0;
    GridRecordID = 0;
    GetSearchCriteria();
    UpdateGrid();
}

void frmMain::tabMain_DropObject(TabStrip*, const QMimeData*, Qt::DropAction)
{
    Controls::Trace(QStringLiteral("Drop on tabMain"));
}

// ---------------------------------------------------------------- saving and restoring

QString frmMain::SavedTabText(const TabButton* tab)
{
    if (tab->IsGroup()) {
        return QStringList{QStringLiteral("G"), QString::number(tab->GroupNumber), tab->ButtonCaption(),
                           BoolText(tab->GroupExpanded())}
            .join(QLatin1Char('|'));
    }
    return QStringList{QString::number(tab->RecordType()), QString::number(tab->RecordID()),
                       QString::number(tab->GroupNumber), BoolText(tab->AllDept()), BoolText(tab->AllEvents()),
                       BoolText(tab->ExcludeNoStaff()), BoolText(tab->IsCamper()), BoolText(tab->SearchEnabled())}
        .join(QLatin1Char('|'));
}

void frmMain::StoreOpenTabs()
{
    if (!Data::RestoreTabs) return;
    // The program's main window owns the saved list, whichever window closes.
    frmMain* main = OpenInstance();
    if (!main) main = this;
    QStringList saved;
    for (const TabButton* tab : std::as_const(main->tabMain->Buttons)) saved << SavedTabText(tab);
    Data::SavedTabs = saved;
}

void frmMain::RestoreSavedTabs()
{
    // Tabs belong to the database and the user they were saved for; the keys
    // of another database would name other records.
    if (!Data::RestoreTabs || !Data::DBConnected || Data::DBID.isEmpty()) return;
    if (Data::TabsDBID != Data::DBID || Data::TabsUserID != Data::CurrentUserID) return;

    // The list is read once: restoring raises events whose handlers might
    // otherwise see a list being replaced.
    const QStringList saved = Data::SavedTabs;
    TabButton* last = nullptr;
    for (const QString& entry : saved) {
        const QStringList f = entry.split(QLatin1Char('|'));
        // Each step needs its field; a missing or unreadable one ends the
        // entry and keeps what was set before it.
        if (f.value(0) == QLatin1String("G")) {
            if (f.size() < 3) continue;
            TabButton* group = tabMain->AddTab(f[2]);
            last = group;
            group->SetIsGroup(true);
            if (f.size() < 4) continue;
            group->SetGroupExpanded(f[3] == QLatin1String("True"));
            const auto number = Integer(f[1]);
            if (!number) continue;
            group->GroupNumber = *number;
            group->SetRecordID(0);
            continue;
        }
        if (f.size() < 2) continue;
        const auto type = Integer(f[0]);
        const auto id = Integer(f[1]);
        if (!type || !id) continue;
        TabButton* tab = FindTab(*type, *id);
        last = tab;
        if (f.size() < 3) continue;
        const auto number = Integer(f[2]);
        if (!number) continue;
        tab->GroupNumber = *number;
        using Setter = void (TabButton::*)(bool);
        const Setter setters[] = {&TabButton::SetAllDept, &TabButton::SetAllEvents, &TabButton::SetExcludeNoStaff,
                                  &TabButton::SetIsCamper, &TabButton::SetSearchEnabled};
        for (int i = 0; i < 5 && 3 + i < f.size(); ++i) (tab->*setters[i])(f[3 + i] == QLatin1String("True"));
    }
    // Members of a folded group stay out of sight, as they were when saved.
    for (TabButton* heading : std::as_const(tabMain->Buttons)) {
        if (!heading->IsGroup() || heading->GroupExpanded()) continue;
        for (TabButton* member : std::as_const(tabMain->Buttons))
            if (!member->IsGroup() && member->GroupNumber != 0 && member->GroupNumber == heading->GroupNumber)
                member->SetVisible(false);
    }
    tabMain->Redraw();
    // Every tab added was current for a moment; the last one stays current.
    tabMain->SetCurrentButton(last);
}
