/*
 * Builds the window that edits named HTML descriptions on top of RecordEditorWindow. The design
 * table places the controls, the constructor fetches the ones it works with by name, and the
 * bindings tie the name and the text to the record. After a load, UpdateEventList refills the
 * event list from State.Key, and selecting a row there opens that event. The event list has no
 * binding: it serves for looking and opening, not for editing the record.
 */
#include "ui/supportdata/frmSignupDesc.h"

#include "model/EventTexts.h"
#include "supportdata/SignupDescs.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/RoundedStrip.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace {

QWidget* MakeSignupStrip(QWidget* parent) { return new RoundedStrip(parent); }

// The fields the form shows as they are.
std::vector<RecordBinding::Binding> FieldBindings()
{
    using K = RecordBinding::Kind;
    // Each entry pairs a record field with a control name from DesignTable, so a control renamed
    // in one place must be renamed in the other too.
    return {
        {QStringLiteral("Name"), QStringLiteral("txtName"), K::Text},
        {QStringLiteral("Description"), QStringLiteral("txtDesc"), K::Text},
    };
}

}  // namespace

const FormDesign& frmSignupDesc::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    // Built on the first call and shared by all later ones, so the reference returned stays valid
    // while the program runs.
    static const FormDesign design{
        QStringLiteral("frmSignupDesc"),
        QStringLiteral("Signup Descriptions"),
        QSize(689, 272),
        QSize(689, 272),
        QSize(32000, 32000),
        {
            {QStringLiteral("RectUpdate"), K::Custom, QRect(20, 126, 157, 51), LB, {}, {}, 0, -1, MakeSignupStrip},
            {QStringLiteral("UpdateInfo"), K::Label, QRect(26, 135, 145, 34), LB, {}, QStringLiteral("RectUpdate"), 0},
            {QStringLiteral("lblSelect"), K::Label, QRect(20, 7, 151, 17), LT, QStringLiteral("Select:"), {}, 1},
            {QStringLiteral("lstSD"), K::Tree, QRect(20, 25, 157, 88), LTB, {}, {}, 2},
            {QStringLiteral("StaticText2"), K::Label, QRect(204, 25, 100, 17), LT, QStringLiteral("Name:"), {}, 3},
            {QStringLiteral("txtName"), K::Edit, QRect(204, 42, 200, 22), LTR, {}, {}, 4},
            {QStringLiteral("cmdOK"), K::Button, QRect(55, 230, 80, 22), LB, QStringLiteral("OK"), {}, 7},
            {QStringLiteral("cmdApply"), K::Button, QRect(172, 230, 80, 22), LB, QStringLiteral("Apply"), {}, 8},
            {QStringLiteral("cmdCancel"), K::Button, QRect(289, 230, 80, 22), LB, QStringLiteral("Cancel"), {}, 9},
            {QStringLiteral("cmdAdd"), K::Button, QRect(20, 196, 65, 22), LB, QStringLiteral("Add"), {}, 10},
            {QStringLiteral("cmdDelete"), K::Button, QRect(112, 196, 65, 22), LB, QStringLiteral("Delete"), {}, 11},
            {QStringLiteral("txtDesc"), K::PlainTextEdit, QRect(204, 92, 200, 126), AnchorAll, {}, {}, 6},
            {QStringLiteral("Label1"), K::Label, QRect(204, 74, 200, 17), LTR, QStringLiteral("Description (HTML):"),
             {}, 5},
            {QStringLiteral("lstEvents"), K::List, QRect(426, 42, 243, 176), TRB, {}, {}, 12},
            {QStringLiteral("Label2"), K::Label, QRect(426, 25, 100, 17), TR, QStringLiteral("Events:"), {}, 13},
        }};
    return design;
}

frmSignupDesc* frmSignupDesc::Instance() { return SingleWindow<frmSignupDesc>::Instance(); }

frmSignupDesc* frmSignupDesc::OpenInstance() { return SingleWindow<frmSignupDesc>::OpenInstance(); }

frmSignupDesc::frmSignupDesc(QWidget* parent)
    : RecordEditorWindow(DesignTable(), SignupDescs::Table(), QStringLiteral("lstSD"), parent)
{
    // Fetched before Bind and EnableForm below, because EnableForm uses these pointers and they
    // are null until now.
    txtName = Control<QLineEdit>(QStringLiteral("txtName"));
    txtDesc = Control<QPlainTextEdit>(QStringLiteral("txtDesc"));
    lstEvents = Control<QListWidget>(QStringLiteral("lstEvents"));
    // Tab moves on to the next control instead of putting a tab character into the HTML.
    txtDesc->setTabChangesFocus(true);
    txtDesc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstEvents->setSelectionMode(QAbstractItemView::SingleSelection);
    lstEvents->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    Bind(FieldBindings());
    connect(lstEvents, &QListWidget::itemSelectionChanged, this, &frmSignupDesc::lstEvents_Change);
    EnableForm(false);
}

void frmSignupDesc::UpdateEventList()
{
    std::vector<SignupDescs::EventRow> rows;
    if (!SignupDescs::LoadEvents(State.Key, rows)) return;
    // Clearing the list can change its selection. Without the blocker, a refill could run
    // lstEvents_Change and open an event nobody clicked.
    const QSignalBlocker quiet(lstEvents);
    lstEvents->clear();
    for (const SignupDescs::EventRow& row : rows) {
        // Naming the list as parent appends the item and gives the list ownership, so the clear()
        // of the next refill deletes it.
        auto* item = new QListWidgetItem(row.Text, lstEvents);
        item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(row.EventID));
    }
}

void frmSignupDesc::lstEvents_Change()
{
    const QList<QListWidgetItem*> selected = lstEvents->selectedItems();
    // The signal also comes when a selection is taken away, and then there is no event to open.
    // Otherwise single selection means that the front item is the only one.
    if (selected.isEmpty()) return;
    Events::EditEvent(selected.front()->data(Qt::UserRole).toLongLong());
}

// Puts the cursor in the name field, so that a new description can be named at once.
void frmSignupDesc::AfterAdd() { txtName->setFocus(); }

void frmSignupDesc::EnableForm(bool enabled)
{
    txtName->setEnabled(enabled);
    txtDesc->setEnabled(enabled);
}

QString frmSignupDesc::ShownName() const { return txtName->text(); }

void frmSignupDesc::ReleaseInstance() { SingleWindow<frmSignupDesc>::Release(this); }
