/*
 * Edits the periods of the day on top of the shared record editor. The design table lays out the
 * controls, and the bindings tie the name, order, type, medication time and five header lines to
 * them. The type is shown by three radio buttons under one name, told apart by an index that
 * equals the type code. The medication-time popup starts empty and is filled in AfterOpen, where
 * each row gets its code as item data. The display order is checked when the user leaves its
 * field.
 */
#include "ui/supportdata/frmPeriod.h"

#include "supportdata/Periods.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/RoundedStrip.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

QWidget* MakePeriodStrip(QWidget* parent) { return new RoundedStrip(parent); }

// The fields the form shows as they are.
std::vector<RecordBinding::Binding> FieldBindings()
{
    using K = RecordBinding::Kind;
    // The three codes of PeriodType are also the indexes of the radType buttons: 1 turns on
    // "Activity" and 2 turns on "Meal". The binding of cbxMedTime depends on the item data that
    // AfterOpen adds.
    std::vector<RecordBinding::Binding> bindings{
        {QStringLiteral("Name"), QStringLiteral("txtName"), K::Text},
        {QStringLiteral("DisplayOrder"), QStringLiteral("txtDisplayOrder"), K::Number},
        // A type without a button of its own turns the hidden "Unknown" on.
        {.Column = QStringLiteral("PeriodType"), .Control = QStringLiteral("radType"), .Is = K::Code,
         .Shown = Periods::PeriodTypeText, .Codes = {0, 1, 2}, .NoneMember = 0},
        // The item data are the medication-time codes (the row indexes).
        {QStringLiteral("MedicationTime"), QStringLiteral("cbxMedTime"), K::Key},
    };
    // Columns and controls are both numbered from 1, so Header1 is shown in txtHeader1 and Header5
    // in txtHeader5.
    for (int line = 1; line <= 5; ++line)
        bindings.push_back({QStringLiteral("Header%1").arg(line), QStringLiteral("txtHeader%1").arg(line), K::Text});
    return bindings;
}

}  // namespace

const FormDesign& frmPeriod::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    // The name radType occurs three times; the last number of each entry is its index, here in the
    // order 1, 2, 0. The "Unknown" button has its own place at 215, left of "Activity" at 309, so
    // hiding it leaves the other two where they are. The header fields are 30 apart, from 201 to
    // 321.
    static const FormDesign design{
        QStringLiteral("frmPeriod"),
        QStringLiteral("Periods"),
        QSize(485, 429),
        QSize(485, 429),
        QSize(32000, 32000),
        {
            {QStringLiteral("RectUpdate"), K::Custom, QRect(20, 283, 157, 51), LB, {}, {}, 0, -1, MakePeriodStrip},
            {QStringLiteral("UpdateInfo"), K::Label, QRect(26, 292, 145, 34), LB, {}, QStringLiteral("RectUpdate"), 0},
            {QStringLiteral("lblSelect"), K::Label, QRect(20, 7, 151, 17), LT, QStringLiteral("Select Period:"), {}, 1},
            {QStringLiteral("lstPeriod"), K::Tree, QRect(20, 25, 157, 245), AnchorAll, {}, {}, 2},
            {QStringLiteral("StaticText2"), K::Label, QRect(204, 7, 100, 17), TR, QStringLiteral("Name:"), {}, 4},
            {QStringLiteral("txtName"), K::Edit, QRect(204, 25, 261, 22), TR, {}, {}, 5},
            {QStringLiteral("lblLeader"), K::Label, QRect(204, 204, 100, 17), TR, QStringLiteral("Header Line 1:"), {},
             14},
            {QStringLiteral("cmdOK"), K::Button, QRect(91, 387, 80, 22), RB, QStringLiteral("OK"), {}, 30},
            {QStringLiteral("cmdApply"), K::Button, QRect(208, 387, 80, 22), RB, QStringLiteral("Apply"), {}, 31},
            {QStringLiteral("cmdCancel"), K::Button, QRect(325, 387, 80, 22), RB, QStringLiteral("Cancel"), {}, 32},
            {QStringLiteral("cmdAdd"), K::Button, QRect(20, 353, 65, 22), LB, QStringLiteral("Add"), {}, 33},
            {QStringLiteral("cmdDelete"), K::Button, QRect(112, 353, 65, 22), LB, QStringLiteral("Delete"), {}, 34},
            {QStringLiteral("txtHeader1"), K::Edit, QRect(309, 201, 156, 22), TR, {}, {}, 15},
            {QStringLiteral("txtDisplayOrder"), K::Edit, QRect(417, 60, 48, 22), TR, {}, {}, 7},
            {QStringLiteral("lblLevel"), K::Label, QRect(204, 60, 201, 55), TR,
             QStringLiteral("Order:\r\n(Use a number to keep the periods in proper order.)"), {}, 6},
            {QStringLiteral("lblLeader1"), K::Label, QRect(204, 233, 100, 17), TR, QStringLiteral("Header Line 2:"),
             {}, 18},
            {QStringLiteral("txtHeader2"), K::Edit, QRect(309, 231, 156, 22), TR, {}, {}, 19},
            {QStringLiteral("txtHeader3"), K::Edit, QRect(309, 261, 156, 22), TR, {}, {}, 21},
            {QStringLiteral("lblLeader11"), K::Label, QRect(204, 261, 100, 17), TR, QStringLiteral("Header Line 3:"),
             {}, 20},
            {QStringLiteral("lblLeader111"), K::Label, QRect(204, 291, 100, 17), TR,
             QStringLiteral("Header Line 4:"), {}, 22},
            {QStringLiteral("txtHeader4"), K::Edit, QRect(309, 291, 156, 22), TR, {}, {}, 23},
            {QStringLiteral("txtHeader5"), K::Edit, QRect(309, 321, 156, 22), TR, {}, {}, 25},
            {QStringLiteral("lblLeader1111"), K::Label, QRect(204, 321, 100, 17), TR,
             QStringLiteral("Header Line 5:"), {}, 24},
            {QStringLiteral("radType"), K::Radio, QRect(309, 127, 82, 20), TR, QStringLiteral("Activity"), {}, 8, 1},
            {QStringLiteral("radType"), K::Radio, QRect(403, 127, 62, 20), TR, QStringLiteral("Meal"), {}, 9, 2},
            {QStringLiteral("radType"), K::Radio, QRect(215, 127, 82, 20), TR, QStringLiteral("Unknown"), {}, 28, 0},
            {QStringLiteral("cbxMedTime"), K::Combo, QRect(355, 159, 110, 22), AnchorNone, {}, {}, 35},
            {QStringLiteral("StaticText21"), K::Label, QRect(204, 162, 125, 17), TR,
             QStringLiteral("Medication Time:"), {}, 36},
        }};
    return design;
}

frmPeriod* frmPeriod::Instance() { return SingleWindow<frmPeriod>::Instance(); }

frmPeriod* frmPeriod::OpenInstance() { return SingleWindow<frmPeriod>::OpenInstance(); }

frmPeriod::frmPeriod(QWidget* parent)
    : RecordEditorWindow(DesignTable(), Periods::Table(), QStringLiteral("lstPeriod"), parent)
{
    txtName = Control<QLineEdit>(QStringLiteral("txtName"));
    txtDisplayOrder = Control<QLineEdit>(QStringLiteral("txtDisplayOrder"));
    // The array counts from 0 and the control names from 1, so txtHeader[0] holds txtHeader1 and
    // txtHeader[4] holds txtHeader5.
    for (int line = 0; line < 5; ++line) txtHeader[line] = Control<QLineEdit>(QStringLiteral("txtHeader%1").arg(line + 1));
    cbxMedTime = Control<QComboBox>(QStringLiteral("cbxMedTime"));
    // The hint in this label is much longer than its width of 201, so it has to wrap within the
    // height of 55.
    Control<QLabel>(QStringLiteral("lblLevel"))->setWordWrap(true);
    txtDisplayOrder->setAlignment(Qt::AlignCenter);
    // The button is hidden but still exists, because the PeriodType binding needs a member to turn
    // on for code 0 and for codes without a button.
    radType(0)->hide();

    Bind(FieldBindings());
    // Applies the same rule as txtDisplayOrder_LostFocus, so a change to the rule belongs in
    // Periods::CheckOrder, which serves both.
    CheckOnLeaving(txtDisplayOrder, [](const QString& text) { return Periods::CheckOrder(text); });
    // Needs the field pointers and the header array set above, since EnableForm uses them all.
    EnableForm(false);
}

// The buttons are looked up on each call, as they share a name and no pointers to them are kept.
// The index must be 0, 1 or 2, the ones the design table defines.
QRadioButton* frmPeriod::radType(int index) const { return Control<QRadioButton>(QStringLiteral("radType"), index); }

void frmPeriod::AfterOpen()
{
    // Item data (and row index) = the medication-time code.
    const QStringList times = Periods::MedicationTimeTexts();
    // The position in the list becomes the code: the first text gets row 0 and data 0, the next
    // row 1 and data 1. Reordering the texts would therefore change what stored codes mean. Items
    // are appended, so a second run on the same popup would double them.
    for (int code = 0; code < times.size(); ++code) cbxMedTime->addItem(times[code], code);
    Periods::CheckDups();
}

// Returns whether the text passes the check. If it does not, the focus goes back to the field so
// that the user can correct the entry.
bool frmPeriod::txtDisplayOrder_LostFocus()
{
    if (Periods::CheckOrder(txtDisplayOrder->text())) return true;
    txtDisplayOrder->setFocus();
    return false;
}

// Covers the name, the order, the two visible type buttons and the header lines; the casts give
// these different widget classes one pointer type to loop over.
void frmPeriod::EnableForm(bool enabled)
{
    // The medication time stays enabled, as the window is designed.
    for (QWidget* field : {static_cast<QWidget*>(txtName), static_cast<QWidget*>(txtDisplayOrder),
                           static_cast<QWidget*>(radType(1)), static_cast<QWidget*>(radType(2))})
        field->setEnabled(enabled);
    for (QLineEdit* field : txtHeader) field->setEnabled(enabled);
    // Stays disabled whatever the argument says, so that "Unknown" is turned on by code and not by
    // the user.
    radType(0)->setEnabled(false);
}

// Returns the current text of the name field, saved or not.
QString frmPeriod::ShownName() const { return txtName->text(); }

// Hands this window to the holder for its own class, the same one that Instance and OpenInstance
// use.
void frmPeriod::ReleaseInstance() { SingleWindow<frmPeriod>::Release(this); }
