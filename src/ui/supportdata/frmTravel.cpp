/*
 * Edits travel rules, where the description is derived from the period and area lists instead of
 * being typed. UpdateDesc is the centre: it cleans both ID fields, has TravelRules::Describe turn
 * them into text and shows the result. It runs when a rule is shown and when either ID field is
 * left. The name, the two lists and the enabled mark are bound to the record, and the lists are
 * cleaned once more when they are read from the form.
 */
#include "ui/supportdata/frmTravel.h"

#include "data/Data.h"
#include "supportdata/TravelRules.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/RoundedStrip.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QWidget* MakeTravelStrip(QWidget* parent) { return new RoundedStrip(parent); }

// Writes the text only when it differs, so that the cursor stays and no
// change is reported for nothing.
void SetTextIfChanged(QLineEdit* field, const QString& text)
{
    if (field->text() != text) field->setText(text);
}

// The fields the form shows as they are; the id lists are read cleaned.
std::vector<RecordBinding::Binding> FieldBindings()
{
    using K = RecordBinding::Kind;
    using RecordEditor::FieldValue;
    // The lists go through the same cleaning functions as in CleanIDs, so what is read is clean
    // even if the field still holds the text as typed. The description has no entry here, because
    // it is rebuilt from the lists.
    return {
        {QStringLiteral("Name"), QStringLiteral("txtName"), K::Text},
        {QStringLiteral("PeriodIDs"), QStringLiteral("txtPeriodIDs"), K::Text,
         [](const QString& text) { return FieldValue::OfText(TravelRules::CleanPeriodIDs(text)); }},
        {QStringLiteral("AreaIDs"), QStringLiteral("txtAreaIDs"), K::Text,
         [](const QString& text) { return FieldValue::OfText(TravelRules::CleanAreaIDs(text)); }},
        {QStringLiteral("Enabled"), QStringLiteral("chEnabled"), K::YesNo},
    };
}

}  // namespace

const FormDesign& frmTravel::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    // The text of lblInfo in this table is only a filler: the constructor replaces it with one
    // that holds the wording for bunks.
    static const FormDesign design{
        QStringLiteral("frmTravel"),
        QStringLiteral("Travel Rules"),
        QSize(485, 351),
        QSize(485, 351),
        QSize(32000, 32000),
        {
            {QStringLiteral("RectUpdate"), K::Custom, QRect(20, 205, 157, 51), LB, {}, {}, 0, -1, MakeTravelStrip},
            {QStringLiteral("UpdateInfo"), K::Label, QRect(26, 214, 145, 34), LB, {}, QStringLiteral("RectUpdate"), 0},
            {QStringLiteral("lblSelect"), K::Label, QRect(20, 7, 151, 17), LT, QStringLiteral("Select Rule:"), {}, 1},
            {QStringLiteral("lstTravel"), K::Tree, QRect(20, 25, 157, 167), AnchorAll, {}, {}, 2},
            {QStringLiteral("StaticText2"), K::Label, QRect(204, 55, 100, 17), TR, QStringLiteral("Name:"), {}, 4},
            {QStringLiteral("txtName"), K::Edit, QRect(204, 73, 261, 22), TR, {}, {}, 5},
            {QStringLiteral("cmdOK"), K::Button, QRect(91, 309, 80, 22), RB, QStringLiteral("OK"), {}, 15},
            {QStringLiteral("cmdApply"), K::Button, QRect(208, 309, 80, 22), RB, QStringLiteral("Apply"), {}, 16},
            {QStringLiteral("cmdCancel"), K::Button, QRect(325, 309, 80, 22), RB, QStringLiteral("Cancel"), {}, 17},
            {QStringLiteral("cmdAdd"), K::Button, QRect(20, 275, 65, 22), LB, QStringLiteral("Add"), {}, 13},
            {QStringLiteral("cmdDelete"), K::Button, QRect(112, 275, 65, 22), LB, QStringLiteral("Delete"), {}, 14},
            {QStringLiteral("lblArea1"), K::Label, QRect(204, 105, 138, 17), TR,
             QStringLiteral("Period IDs or * for any:"), {}, 6},
            {QStringLiteral("lblArea2"), K::Label, QRect(353, 105, 84, 17), TR, QStringLiteral("Area IDs:"), {}, 8},
            {QStringLiteral("lblInfo"), K::Label, QRect(204, 7, 261, 41), AnchorNone,
             QStringLiteral("These moves will show as errors for <bunks> staff and campers."), {}, 3},
            {QStringLiteral("txtPeriodIDs"), K::Edit, QRect(204, 123, 112, 22), TR, {}, {}, 7},
            {QStringLiteral("txtAreaIDs"), K::Edit, QRect(353, 123, 112, 22), TR, {}, {}, 9},
            {QStringLiteral("txtDescription"), K::PlainTextEdit, QRect(204, 222, 261, 75), TRB, {}, {}, 11},
            {QStringLiteral("cmdUpdateDesc"), K::Button, QRect(264, 191, 140, 22), LT,
             QStringLiteral("Update Description"), {}, 10},
            {QStringLiteral("chEnabled"), K::Check, QRect(204, 156, 261, 20), RB,
             QStringLiteral("Enabled (use this rule)"), {}, 18},
        }};
    return design;
}

frmTravel* frmTravel::Instance() { return SingleWindow<frmTravel>::Instance(); }

frmTravel* frmTravel::OpenInstance() { return SingleWindow<frmTravel>::OpenInstance(); }

frmTravel::frmTravel(QWidget* parent)
    : RecordEditorWindow(DesignTable(), TravelRules::Table(), QStringLiteral("lstTravel"), parent)
{
    txtName = Control<QLineEdit>(QStringLiteral("txtName"));
    txtPeriodIDs = Control<QLineEdit>(QStringLiteral("txtPeriodIDs"));
    txtAreaIDs = Control<QLineEdit>(QStringLiteral("txtAreaIDs"));
    txtDescription = Control<QPlainTextEdit>(QStringLiteral("txtDescription"));
    chEnabled = Control<QCheckBox>(QStringLiteral("chEnabled"));
    cmdUpdateDesc = Control<QPushButton>(QStringLiteral("cmdUpdateDesc"));
    lblInfo = Control<QLabel>(QStringLiteral("lblInfo"));

    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignCenter);
    // Data::BunkWordPlural is read once, as the window is built; if the word changes later, an
    // open window keeps the old one.
    lblInfo->setText(QStringLiteral("These moves will show as errors for ") + Data::BunkWordPlural +
                     QStringLiteral(", Staff and Campers."));
    // The description is built from the lists, never typed.
    txtDescription->setReadOnly(true);
    txtDescription->setTabChangesFocus(true);
    txtDescription->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    Bind(FieldBindings());
    // The description is not among the bindings, so it has to be named here on its own.
    WatchEdits(txtDescription);
    // Leaving either field refreshes both, since the description depends on the two lists
    // together.
    for (QLineEdit* field : {txtPeriodIDs, txtAreaIDs})
        CheckOnLeaving(field, [this](const QString&) {
            UpdateDesc();
            return true;
        });
    connect(cmdUpdateDesc, &QPushButton::clicked, this, &frmTravel::cmdUpdateDesc_Action);
    // Starts with the fields off; this must follow the lookups above, because EnableForm uses
    // their pointers.
    EnableForm(false);
}

void frmTravel::CleanIDs()
{
    // Rewriting a field may mark the rule as modified. The flag is kept and put back, so that
    // tidying a list does not count as an edit, while a rule that was already modified stays so.
    const bool modified = State.Modified;
    SetTextIfChanged(txtPeriodIDs, TravelRules::CleanPeriodIDs(txtPeriodIDs->text()));
    SetTextIfChanged(txtAreaIDs, TravelRules::CleanAreaIDs(txtAreaIDs->text()));
    State.Modified = modified;
}

void frmTravel::UpdateDesc()
{
    // Cleaning comes first, so that the description is made from exactly the lists the fields then
    // show.
    CleanIDs();
    const std::optional<QString> description = TravelRules::Describe(txtPeriodIDs->text(), txtAreaIDs->text());
    // With no description the old text stays. An equal text is not written again: leaving a field
    // twice without editing it changes nothing the second time, so no needless change is reported.
    if (description && txtDescription->toPlainText() != *description) txtDescription->setPlainText(*description);
}

void frmTravel::FillForm(const RecordEditor::LoadedRecord&)
{
    // Works from the ID fields and not from the record passed in, so those fields must already
    // hold the loaded rule when this runs.
    UpdateDesc();
}

void frmTravel::EnableForm(bool enabled)
{
    // The casts give the list one common pointer type, which the loop needs because the fields are
    // of different classes. The description is left out: it is read-only in any case.
    for (QWidget* field : {static_cast<QWidget*>(txtName), static_cast<QWidget*>(txtPeriodIDs),
                           static_cast<QWidget*>(txtAreaIDs), static_cast<QWidget*>(chEnabled)})
        field->setEnabled(enabled);
}

QString frmTravel::ShownName() const { return txtName->text(); }

void frmTravel::ReleaseInstance() { SingleWindow<frmTravel>::Release(this); }
