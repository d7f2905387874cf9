#include "app/Windows.h"

#include "mainwindow/frmLogin.h"
#include "people/frmStaffSelect.h"
#include "setup/frmDBConnect.h"
#include "setup/frmSelect.h"

QString WindowName(WindowId id)
{
    switch (id) {
    case WindowId::Activity: return QStringLiteral("frmActivity");
    case WindowId::AutoSched: return QStringLiteral("frmAutoSched");
    case WindowId::CamperRequests: return QStringLiteral("frmCamperRequests");
    case WindowId::CamperView: return QStringLiteral("frmCamperView");
    case WindowId::ChangePassword: return QStringLiteral("frmChangePassword");
    case WindowId::CheckOut: return QStringLiteral("frmCheckOut");
    case WindowId::DB: return QStringLiteral("frmDB");
    case WindowId::DBNew: return QStringLiteral("frmDBNew");
    case WindowId::FindTime: return QStringLiteral("frmFindTime");
    case WindowId::Log: return QStringLiteral("frmLog");
    case WindowId::MealPrep: return QStringLiteral("frmMealPrep");
    case WindowId::Options: return QStringLiteral("frmOptions");
    case WindowId::Permissions: return QStringLiteral("frmPermissions");
    case WindowId::PrepSignup: return QStringLiteral("frmPrepSignup");
    case WindowId::Reports: return QStringLiteral("frmReports");
    case WindowId::SetDays: return QStringLiteral("frmSetDays");
    case WindowId::SetQuick: return QStringLiteral("frmSetQuick");
    case WindowId::Special: return QStringLiteral("frmSpecial");
    case WindowId::Staff: return QStringLiteral("frmStaff");
    case WindowId::WithBunk: return QStringLiteral("frmWithBunk");
    }
    return QString();
}

const std::vector<FormWindow>& FormWindows()
{
    static const std::vector<FormWindow> windows{
        {QStringLiteral("frmLogin"), [] { return static_cast<QWidget*>(frmLogin::Instance()); }},
        {QStringLiteral("frmDBConnect"), [] { return static_cast<QWidget*>(frmDBConnect::Instance()); }},
        {QStringLiteral("frmSelect"), [] { return static_cast<QWidget*>(frmSelect::Instance()); }},
        {QStringLiteral("frmStaffSelect"), [] { return static_cast<QWidget*>(frmStaffSelect::Instance()); }},
    };
    return windows;
}
