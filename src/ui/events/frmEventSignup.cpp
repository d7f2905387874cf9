// The event editor's Signup pane: the units that may sign up for the event
// (kept in the model's SignupUnits, row for row with lstSignupUnits), the
// secret sign-up flag and the sign-up description.

#include "ui/events/frmEvent.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "events/EditorSignup.h"
#include "ui/dialogs/SelectRecord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The list's row for a model row: the text, the UnitID (-1 once marked for
// removal) as the row's tag and the signupunit key (0 while not stored) as
// its second tag.
constexpr int kUnitRole = Qt::UserRole;
constexpr int kSignupUnitRole = Qt::UserRole + 1;

void ShowRow(QListWidgetItem* item, const Events::SignupUnitRow& row)
{
    item->setText(row.Text);
    item->setData(kUnitRole, QVariant::fromValue<qlonglong>(row.UnitID));
    item->setData(kSignupUnitRole, QVariant::fromValue<qlonglong>(row.SignupUnitID));
}

constexpr int kSignupPage = 5;

}  // namespace

void frmEvent::UpdateFormSignup()
{
    lstSignupUnits()->clear();
    if (!Events::LoadSignupUnits(model_)) return;
    if (model_.SignupUnits.empty()) return;
    for (const Events::SignupUnitRow& row : model_.SignupUnits) {
        auto* item = new QListWidgetItem(lstSignupUnits());
        ShowRow(item, row);
    }
    if (cbxSignupDesc()->currentIndex() != -1) tabEvent()->setTabText(kSignupPage, QStringLiteral("* Signup"));
}

void frmEvent::AddSignupUnit(qint64 unitId)
{
    const qint64 index = Events::AddSignupUnitRow(model_, unitId, UnitName(unitId));
    if (index < 0) return;
    auto* item = new QListWidgetItem(lstSignupUnits());
    ShowRow(item, model_.SignupUnits[size_t(index)]);
}

void frmEvent::cmdAddSignupUnits_Action(QPushButton*)
{
    const std::optional<QList<qint64>> units = Data::PickRecords(ItemType::Unit);
    if (!units) return;  // cancelled
    for (qint64 unitId : *units) AddSignupUnit(unitId);
}

void frmEvent::cmdRemoveSignupUnits_Action(QPushButton*)
{
    QList<qint64> selected;
    for (int row = 0; row < lstSignupUnits()->count(); ++row)
        if (lstSignupUnits()->item(row)->isSelected()) selected << row;
    if (selected.isEmpty()) {
        MessageBox(kIconStop, QStringLiteral("Select a ") + Data::UnitWord, QString(), QString(), QString(), QString(),
                   1);
        return;
    }
    Events::MarkSignupUnitsForRemoval(model_, selected);
    for (qint64 row : selected) ShowRow(lstSignupUnits()->item(int(row)), model_.SignupUnits[size_t(row)]);
}

void frmEvent::chSecretSignup_Action(QCheckBox*)
{
    chModSecretSignup()->setChecked(chSecretSignup()->isChecked() != model_.O_SecretSignup);
}

// The user's choice marks the description for the save (the load fills the
// box while Freeze is set, which is no change).
void frmEvent::cbxSignupDesc_Change(QComboBox*)
{
    if (!model_.Freeze) model_.SignupDescTouched = true;
}

void frmEvent::ShowSignupUnits()
{
    QListWidget* list = lstSignupUnits();
    const int rows = int(model_.SignupUnits.size());
    while (list->count() > rows) delete list->takeItem(list->count() - 1);
    for (int row = 0; row < rows; ++row) {
        QListWidgetItem* item = row < list->count() ? list->item(row) : new QListWidgetItem(list);
        ShowRow(item, model_.SignupUnits[size_t(row)]);
    }
}
