/*
 * Adds a choice number and a list of friends to the shared request entry window. The number is
 * typed or scanned into txtChoice and kept as a whole number in Choice, while the friends live
 * only as rows of lstGoWith. FillRequest copies both into the request to be saved, and AfterSave
 * sets them back to 1 and to an empty list.
 */
#include "ui/requests/frmRequests.h"

#include "model/People.h"
#include "ui/requests/RequestRows.h"
#include "ui/widgets/ListColumns.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>

using namespace Requests;

frmRequests* frmRequests::Instance() { return SingleWindow<frmRequests>::Instance(); }

frmRequests* frmRequests::OpenInstance() { return SingleWindow<frmRequests>::OpenInstance(); }

// SingleWindow is keyed by the concrete class, so each entry window releases itself by its own
// type.
void frmRequests::Released() { SingleWindow<frmRequests>::Release(this); }

const FormDesign& frmRequests::DesignTable()
{
    using K = ControlKind;
    // The lambda runs once, on the first call: it places the shared controls, then appends the
    // ones that only this window has. The tab positions 1, 3 and 4 leave 2 free for txtChoice, so
    // Tab goes from camper to choice to event.
    static const FormDesign design = [] {
        Places p;
        p.CamperLabel = QRect(10, 44, 80, 20);
        p.Camper = QRect(95, 42, 300, 24);
        p.CamperTab = 1;
        p.EventLabel = QRect(10, 76, 80, 20);
        p.Events = QRect(95, 74, 520, 24);
        p.EventsTab = 3;
        p.List = QRect(10, 106, 605, 250);
        p.ListTab = 4;
        p.Remove = QRect(10, 364, 130, 26);
        p.Refresh = QRect(150, 364, 110, 26);
        p.ShortList = QRect(10, 400, 260, 22);
        p.Rect = QRect(395, 364, 220, 60);
        p.Info = QRect(400, 368, 210, 52);
        std::vector<ControlDesign> controls = SharedControls(p);
        controls.insert(controls.end(), {
            {QStringLiteral("StaticText5"), K::Label, QRect(405, 44, 50, 20), 0, QStringLiteral("Choice:")},
            {QStringLiteral("txtChoice"), K::Edit, QRect(460, 42, 40, 24), 0, QStringLiteral("1"), {}, 2},
            // Friends to go with are scanned; their controls stay hidden.
            {QStringLiteral("StaticText4"), K::Label, QRect(510, 44, 60, 20), 0, QStringLiteral("Go with:")},
            {QStringLiteral("cbxGoWith1"), K::Combo, QRect(300, 120, 150, 24), 0, {}, {}, 5},
            {QStringLiteral("cbxGoWith2"), K::Combo, QRect(300, 150, 150, 24), 0, {}, {}, 6},
            {QStringLiteral("lstGoWith"), K::Tree, QRect(300, 180, 150, 80), 0, {}, {}, 7},
            {QStringLiteral("cmdRemoveGoWith"), K::Button, QRect(300, 265, 150, 26), 0, QStringLiteral("Remove Go With"),
             {}, 8},
        });
        return EntryDesign(QStringLiteral("frmRequests"), controls);
    }();
    return design;
}

frmRequests::frmRequests() : RequestEntryWindow(DesignTable(), EntryKind::MultipleChoices)
{
    StaticText5 = Control<QLabel>(QStringLiteral("StaticText5"));
    txtChoice = Control<QLineEdit>(QStringLiteral("txtChoice"));
    StaticText4 = Control<QLabel>(QStringLiteral("StaticText4"));
    cbxGoWith1 = Control<QComboBox>(QStringLiteral("cbxGoWith1"));
    cbxGoWith2 = Control<QComboBox>(QStringLiteral("cbxGoWith2"));
    lstGoWith = Control<QTreeWidget>(QStringLiteral("lstGoWith"));
    cmdRemoveGoWith = Control<QPushButton>(QStringLiteral("cmdRemoveGoWith"));
    txtChoice->setAlignment(Qt::AlignCenter);
    SetListColumns(lstGoWith, QStringLiteral("0,*"), {});
    // The type is spelled out because the pointers are of different classes and no common type
    // could be deduced.
    for (QWidget* hidden : std::initializer_list<QWidget*>{StaticText4, cbxGoWith1, cbxGoWith2, lstGoWith, cmdRemoveGoWith})
        hidden->hide();

    connect(txtChoice, &QLineEdit::textChanged, this, &frmRequests::txtChoice_TextChange);
    connect(cbxGoWith1, &QComboBox::currentIndexChanged, this, [this] { cbxGoWith_Change(cbxGoWith1); });
    connect(cbxGoWith2, &QComboBox::currentIndexChanged, this, [this] { cbxGoWith_Change(cbxGoWith2); });
    connect(cmdRemoveGoWith, &QPushButton::clicked, this, &frmRequests::cmdRemoveGoWith_Action);
    // Friends belong to the camper they were scanned for.
    connect(cbxCamper, &QComboBox::currentIndexChanged, lstGoWith, &QTreeWidget::clear);
    Event_Open();
}

// Reads the choice before the base class handles the event. The field gets its first "1" before
// textChanged is connected, so until then Choice would still be 0. An index of -1 means that no
// event is chosen.
void frmRequests::cbxEvents_Change()
{
    if (cbxEvents->currentIndex() < 0) return;
    txtChoice_TextChange();
    RequestEntryWindow::cbxEvents_Change();
}

// Accepts any number and cuts off its fraction: "2.7" gives 2. Empty text or text that is no
// number gives 0.
void frmRequests::txtChoice_TextChange()
{
    bool ok = false;
    const double number = txtChoice->text().trimmed().toDouble(&ok);
    Choice = ok ? static_cast<qint64>(std::trunc(number)) : 0;
}

// Clearing the popup's choice also arrives here, with index -1, and adds nobody.
void frmRequests::cbxGoWith_Change(QComboBox* popup)
{
    if (popup->currentIndex() >= 0) AddGoWithCamper(popup->currentData().toLongLong());
}

void frmRequests::cmdRemoveGoWith_Action()
{
    const QList<QTreeWidgetItem*> selected = lstGoWith->selectedItems();
    // Deleting an item also takes it out of its tree.
    if (!selected.isEmpty()) delete selected.first();
}

// The two friend popups offer campers in two orders, by last and by first name. When a listing
// fails, its popup is emptied instead of keeping old rows.
void frmRequests::UpdateCamperList()
{
    RequestEntryWindow::UpdateCamperList();
    const auto byLast = ListRequestCampers(false);
    FillPopupRows(cbxGoWith1, byLast ? *byLast : std::vector<PopupRow>{});
    const auto byFirst = ListRequestCampers(true);
    FillPopupRows(cbxGoWith2, byFirst ? *byFirst : std::vector<PopupRow>{});
}

// Column 0 holds the id at zero width and column 1 the name; GoWiths reads both back. Nothing is
// checked for repeats, so adding a camper twice gives two rows.
void frmRequests::AddGoWithCamper(qint64 staffId)
{
    lstGoWith->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::number(staffId), People::PersonName(staffId)}));
}

std::vector<GoWith> frmRequests::GoWiths() const
{
    std::vector<GoWith> friends;
    for (int i = 0; i < lstGoWith->topLevelItemCount(); ++i)
        friends.push_back({lstGoWith->topLevelItem(i)->text(0).toLongLong(), lstGoWith->topLevelItem(i)->text(1)});
    return friends;
}

// The namespace is needed, since inside the class the plain name would find this member.
QString frmRequests::FormatGoWith() const { return Requests::FormatGoWith(GoWiths()); }

// The first code chooses the camper and later ones add friends: after 12 chose the camper, 34
// becomes a row in lstGoWith. When the popup has no row for the first code, nothing is chosen, and
// the next code is again tried as the camper.
void frmRequests::CamperCode(qint64 staffId)
{
    if (cbxCamper->currentIndex() < 0)
        SelectTagged(cbxCamper, staffId);
    else if (staffId != 0)  // a code that names nobody is no friend
        AddGoWithCamper(staffId);
}

// Choice isn't set here; changing the text does that through txtChoice_TextChange.
void frmRequests::ChoiceCode(qint64 choice) { txtChoice->setText(QString::number(choice)); }

// The text is passed along with the number, because a Choice of 0 doesn't tell what was typed.
void frmRequests::FillRequest(RequestToSave& request)
{
    request.Choice = Choice;
    request.ChoiceText = txtChoice->text();
    request.GoWiths = GoWiths();
}

void frmRequests::AfterSave()
{
    // If the text changes, this also sets Choice to 1 through textChanged.
    txtChoice->setText(QStringLiteral("1"));
    lstGoWith->clear();
}
