/*
 * Edits the named weight sets on top of the shared record editor. One table, kWeightRows, drives
 * the weights throughout: it supplies the labels and edit fields of the design, the control names
 * of the bindings and the order of the Weights array. Bindings are paired with
 * ParamSets::WeightColumns by position, so the rows must follow the order of those columns. The
 * constructor then puts the camp's own words into the captions that depend on them.
 */
#include "ui/supportdata/frmParam.h"

#include "data/Data.h"
#include "supportdata/ParamSets.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/RoundedStrip.h"

#include <QLabel>
#include <QLineEdit>

namespace {

QWidget* MakeParamStrip(QWidget* parent) { return new RoundedStrip(parent); }

// The weight fields with their labels, top to bottom.
struct WeightRow {
    const char* Label;
    // A caption with a word in angle brackets is a placeholder, which the constructor overwrites.
    const char* Caption;
    // Used three times: as the control's name in the design table, as the target of the binding
    // and for the lookup that fills Weights.
    const char* Field;
};
// There are twelve rows to match the twelve elements of Weights. A new weight needs a row here, a
// larger array and a column at the same position in ParamSets::WeightColumns.
constexpr WeightRow kWeightRows[] = {
    {"StaticText1", "Available:", "txtAvailable"},
    {"StaticText3", "No Free:", "txtNoFree"},
    {"lblBunk", "<bunk>", "txtBunk"},
    {"lblUnit", "<unit>:", "txtUnit"},
    {"lblAdjUnit", "Adjacent <unit>:", "txtAdjUnit"},
    {"StaticText7", "Event Group:", "txtEGroup"},
    {"StaticText8", "Busy Secondary:", "txtBusySecondary"},
    {"StaticText9", "Skill Multiplier:", "txtSkill"},
    {"StaticText10", "Department:", "txtDept"},
    {"StaticText11", "Veteran:", "txtVeteran"},
    {"lblFormerCIT", "Former <cit>", "txtXCIT"},
    {"StaticText13", "Interest:", "txtInterest"},
};

// The name and the weights (decimal numbers), as the form shows them.
std::vector<RecordBinding::Binding> FieldBindings()
{
    using K = RecordBinding::Kind;
    std::vector<RecordBinding::Binding> bindings{{QStringLiteral("Name"), QStringLiteral("txtName"), K::Text}};
    const QStringList& columns = ParamSets::WeightColumns();
    // Column i goes with row i, so the first column is shown in txtAvailable. The loop runs over
    // the columns, and there must not be more of them than rows, or it would read past the end of
    // kWeightRows.
    for (qsizetype i = 0; i < columns.size(); ++i)
        bindings.push_back({columns[i], QLatin1String(kWeightRows[i].Field), K::Decimal});
    return bindings;
}

}  // namespace

const FormDesign& frmParam::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    // A lambda builds the table so that the weight rows can be added in a loop while the finished
    // design is still constant and made just once.
    static const FormDesign design = [] {
        FormDesign d{
            QStringLiteral("frmParam"),
            QStringLiteral("Scheduling Parameters"),
            QSize(485, 417),
            QSize(485, 417),
            QSize(32000, 32000),
            {
                {QStringLiteral("RectUpdate"), K::Custom, QRect(20, 271, 157, 51), LB, {}, {}, -1, -1, MakeParamStrip},
                {QStringLiteral("UpdateInfo"), K::Label, QRect(26, 280, 145, 34), LB, {}, QStringLiteral("RectUpdate")},
                {QStringLiteral("lblSelect"), K::Label, QRect(20, 7, 151, 17), LT, QStringLiteral("Select Parameter Set:")},
                {QStringLiteral("lstParam"), K::Tree, QRect(20, 25, 157, 233), AnchorAll, {}, {}, 1},
                {QStringLiteral("StaticText2"), K::Label, QRect(204, 25, 54, 17), TR, QStringLiteral("Name:")},
                {QStringLiteral("txtName"), K::Edit, QRect(264, 25, 201, 22), TR, {}, {}, 2},
                {QStringLiteral("cmdOK"), K::Button, QRect(91, 375, 80, 22), RB, QStringLiteral("OK"), {}, 15},
                {QStringLiteral("cmdApply"), K::Button, QRect(208, 375, 80, 22), RB, QStringLiteral("Apply"), {}, 16},
                {QStringLiteral("cmdCancel"), K::Button, QRect(325, 375, 80, 22), RB, QStringLiteral("Cancel"), {}, 17},
                {QStringLiteral("cmdAdd"), K::Button, QRect(20, 341, 65, 22), LB, QStringLiteral("Add"), {}, 18},
                {QStringLiteral("cmdDelete"), K::Button, QRect(112, 341, 65, 22), LB, QStringLiteral("Delete"), {}, 19},
            }};
        // Rows start at 60 and are 25 apart, so the twelfth stands at 60 + 11 * 25 = 335 and its
        // field ends at 357, above the OK button at 375. The tab numbers run from 3 to 14, which
        // is why cmdOK has 15; another row would have to shift both.
        int top = 60;
        int tab = 3;
        for (const WeightRow& row : kWeightRows) {
            d.Controls.push_back({QLatin1String(row.Label), K::Label, QRect(204, top, 168, 20), 0,
                                  QLatin1String(row.Caption)});
            d.Controls.push_back({QLatin1String(row.Field), K::Edit, QRect(384, top, 81, 22), TR, {}, {}, tab++});
            top += 25;
        }
        return d;
    }();
    return design;
}

frmParam* frmParam::Instance() { return SingleWindow<frmParam>::Instance(); }

frmParam* frmParam::OpenInstance() { return SingleWindow<frmParam>::OpenInstance(); }

frmParam::frmParam(QWidget* parent)
    : RecordEditorWindow(DesignTable(), ParamSets::Table(), QStringLiteral("lstParam"), parent)
{
    txtName = Control<QLineEdit>(QStringLiteral("txtName"));
    // The limit holds for text set by code as well as for typing, so the field never contains a
    // name longer than kNameMaxLength.
    txtName->setMaxLength(ParamSets::kNameMaxLength);
    for (size_t i = 0; i < Weights.size(); ++i) {
        // Weights[i] belongs to row i, which gives the array the same order as the bindings.
        Weights[i] = Control<QLineEdit>(QLatin1String(kWeightRows[i].Field));
        Weights[i]->setAlignment(Qt::AlignCenter);
    }
    Bind(FieldBindings());

    // The camp's words for a bunk, a unit and a senior trainee.
    Control<QLabel>(QStringLiteral("lblBunk"))->setText(Data::BunkWord + QLatin1Char(':'));
    Control<QLabel>(QStringLiteral("lblUnit"))->setText(Data::UnitWord + QLatin1Char(':'));
    // With "Cabin" as the unit word this reads "Adjacent Cabin:". The words are read once, at
    // construction, so a window that is already open keeps its captions if they change.
    Control<QLabel>(QStringLiteral("lblAdjUnit"))->setText(QStringLiteral("Adjacent ") + Data::UnitWord + QLatin1Char(':'));
    Control<QLabel>(QStringLiteral("lblFormerCIT"))->setText(QStringLiteral("Former ") + Data::CITWord + QLatin1Char(':'));
    // Must follow the loop that fills Weights, as EnableForm uses each of its pointers.
    EnableForm(false);
}

void frmParam::EnableForm(bool enabled)
{
    txtName->setEnabled(enabled);
    for (QLineEdit* field : Weights) field->setEnabled(enabled);
}

// Reads the field itself, so a name being typed is returned before it is saved.
QString frmParam::ShownName() const { return txtName->text(); }

// Names the concrete class, which the holder template needs to find this window's slot.
void frmParam::ReleaseInstance() { SingleWindow<frmParam>::Release(this); }
