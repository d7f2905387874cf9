/*
 * Checks one person out of camp through a form window that exists once at a time. The person comes
 * from the picker or from the scan field; both paths put the StaffID into PID and call UpdateForm,
 * which fixes the moment and turns OK on only if that person has no open record. A click on a
 * reason rewrites the notes and the in-camp box, and OK hands the input to CheckOutStore::Save and
 * closes the window once that succeeds. Modified ties the steps together: a change of the notes
 * sets it, and it decides both the question on Cancel and whether a reason counts as given.
 */
#include "ui/camplife/frmCheckOut.h"

#include "camplife/CheckOutStore.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "events/EditorCampers.h"
#include "model/People.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/Canvas.h"
#include "ui/controls/Colours.h"
#include "ui/dialogs/SelectPeople.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace {

QWidget* MakeCheckOutScanPanel(QWidget* parent) { return new Controls::Canvas(parent); }

// The reasons: the text each puts into the notes and whether the person stays in camp.
struct CheckOutReason {
    const char* Notes;
    bool InCamp;
};
// The position is the optReason index, so the rows must keep the order of the radio buttons: index
// 1 is the button "Medical - Admitted" and the row with that text. Row 3 belongs to the button
// "Other", and its text leaves the rest to be typed.
constexpr CheckOutReason kCheckOutReasons[4] = {
    {"Medical - Examination or Resting", true},
    {"Medical - Admitted", true},
    {"Medical - Out of camp for treatment", false},
    {"Out of camp: ", false},
};

std::optional<qint64> PickCheckOutPerson()
{
    People::PeoplePickRequest request;
    // pick->StaffID() below reads a single ID, so the picker must not return several people.
    request.Multiple = false;
    request.Kind = People::kPickEveryone;
    request.SlackIdRequired = false;
    const std::optional<People::PeoplePick> pick = People::PickPeople(request);
    if (!pick) return std::nullopt;
    return pick->StaffID();
}

}  // namespace

const FormDesign& frmCheckOut::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    // The panel is also the parent of the scan field and its label. The four radio buttons share
    // one name and differ by their last number, 0 to 3, which Control() takes as the index.
    // Children carry window coordinates: the field at 245,60 lies 8 pixels inside the panel's
    // corner at 237,52, while 245 counted from the panel would be past its width of 193.
    const QString scan = QStringLiteral("cvScan");
    const QString reason = QStringLiteral("optReason");
    static const FormDesign design{
        QStringLiteral("frmCheckOut"),
        QStringLiteral("Leave Camp or Activities"),
        QSize(450, 395),
        QSize(450, 395),
        QSize(32000, 32000),
        {
            {QStringLiteral("cmdClose"), K::Button, QRect(130, 352, 80, 22), LB, QStringLiteral("Cancel"), {}, 0},
            {QStringLiteral("txtOutBy"), K::Edit, QRect(145, 145, 285, 22), LTR, {}, {}, 10},
            {QStringLiteral("Label1"), K::Label, QRect(20, 145, 31, 20), LT, QStringLiteral("By:")},
            {QStringLiteral("Label5"), K::Label, QRect(20, 120, 115, 20), LT, QStringLiteral("Date/Time Out:")},
            {QStringLiteral("txtOutDate"), K::Edit, QRect(145, 120, 285, 22), LTR, {}, {}, 8},
            {QStringLiteral("txtNotes"), K::PlainTextEdit, QRect(145, 265, 283, 50), AnchorAll, {}, {}, 17},
            {QStringLiteral("Label3"), K::Label, QRect(20, 265, 113, 49), LT,
             QStringLiteral("Notes and Expected Return if known:")},
            {QStringLiteral("cmdSave"), K::Button, QRect(20, 352, 80, 22), LB, QStringLiteral("OK"), {}, 19},
            {QStringLiteral("lblName"), K::Label, QRect(20, 95, 76, 20), LT, QStringLiteral("Name:")},
            {QStringLiteral("txtName"), K::Edit, QRect(145, 95, 285, 22), LTR, {}, {}, 6},
            {QStringLiteral("Label8"), K::Label, QRect(20, 20, 410, 37), LTR,
             QStringLiteral("Staff or camper leaving camp or entering medical. Notify Scheduling if this person is "
                            "leaving camp permanently.")},
            {QStringLiteral("cmdSelectPerson"), K::Button, QRect(20, 60, 100, 22), LT, QStringLiteral("Select Person"),
             {}, 2},
            // 50 wide: "Reason:" needs 49 at the program's font.
            {QStringLiteral("Label4"), K::Label, QRect(20, 175, 50, 20), LT, QStringLiteral("Reason:")},
            {reason, K::Radio, QRect(145, 175, 285, 20), LTR, QStringLiteral("Medical - Examination or Resting"), {},
             12, 0},
            {QStringLiteral("chInCamp"), K::Check, QRect(145, 320, 284, 20), LB,
             QStringLiteral("In camp but not at <bunk> or activities"), {}, 18},
            {reason, K::Radio, QRect(145, 195, 285, 20), LTR, QStringLiteral("Medical - Admitted"), {}, 13, 1},
            {reason, K::Radio, QRect(145, 215, 285, 20), LTR, QStringLiteral("Medical - Out of camp for treatment"),
             {}, 14, 2},
            {reason, K::Radio, QRect(145, 235, 285, 20), LTR, QStringLiteral("Other"), {}, 15, 3},
            {QStringLiteral("cmdScanID"), K::Button, QRect(145, 60, 80, 22), LT, QStringLiteral("Scan"), {}, 3},
            {scan, K::Custom, QRect(237, 52, 193, 38), LT, {}, {}, -1, -1, MakeCheckOutScanPanel},
            {QStringLiteral("txtScanID"), K::Edit, QRect(245, 60, 80, 22), AnchorNone, {}, scan, 0},
            {QStringLiteral("StaticText10"), K::Label, QRect(334, 61, 91, 20), AnchorNone,
             QStringLiteral("Ready to Scan"), scan},
        },
    };
    return design;
}

frmCheckOut* frmCheckOut::Instance() { return SingleWindow<frmCheckOut>::Instance(); }

frmCheckOut* frmCheckOut::OpenInstance() { return SingleWindow<frmCheckOut>::OpenInstance(); }

void frmCheckOut::RegisterOpener()
{
    Windows::SetOpener(WindowId::CheckOut, [](QWidget* parent, qint64) {
        Instance()->PID = 0;
        Windows::ShowInFront(Instance(), parent);
        return true;
    });
}

// QWidget is built before Form, which needs a finished widget to put the controls in. The window
// deletes itself on closing, so other code should ask OpenInstance() each time and keep no
// pointer.
frmCheckOut::frmCheckOut() : QWidget(nullptr, Qt::Window), Form(this, DesignTable())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    cmdClose = Control<QPushButton>(QStringLiteral("cmdClose"));
    txtOutBy = Control<QLineEdit>(QStringLiteral("txtOutBy"));
    txtOutDate = Control<QLineEdit>(QStringLiteral("txtOutDate"));
    txtNotes = Control<QPlainTextEdit>(QStringLiteral("txtNotes"));
    cmdSave = Control<QPushButton>(QStringLiteral("cmdSave"));
    txtName = Control<QLineEdit>(QStringLiteral("txtName"));
    cmdSelectPerson = Control<QPushButton>(QStringLiteral("cmdSelectPerson"));
    for (int i = 0; i < 4; ++i) optReason[i] = Control<QRadioButton>(QStringLiteral("optReason"), i);
    chInCamp = Control<QCheckBox>(QStringLiteral("chInCamp"));
    cmdScanID = Control<QPushButton>(QStringLiteral("cmdScanID"));
    cvScan = Control<Controls::Canvas>(QStringLiteral("cvScan"));
    txtScanID = Control<QLineEdit>(QStringLiteral("txtScanID"));
    StaticText10 = Control<QLabel>(QStringLiteral("StaticText10"));

    for (QLineEdit* field : {txtName, txtOutDate, txtOutBy}) field->setReadOnly(true);
    txtOutDate->setAlignment(Qt::AlignCenter);
    txtNotes->setTabChangesFocus(true);
    txtNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const char* label : {"Label8", "Label3"}) Control<QLabel>(QString::fromLatin1(label))->setWordWrap(true);
    // The window has no default button: Return presses nothing.
    for (QPushButton* button : {cmdClose, cmdSave, cmdSelectPerson, cmdScanID}) button->setAutoDefault(false);
    // The panel must not take the focus: a click on it would otherwise end the scan through
    // txtScanID_LostFocus.
    cvScan->setFocusPolicy(Qt::NoFocus);
    // The colour is read at each painting, so a changed GridColorSmudge shows at the next repaint.
    cvScan->Paint = [this](QPainter& g) { g.fillRect(cvScan->rect(), Controls::Colour(Data::GridColorSmudge)); };
    cvScan->hide();
    EnableForm(false);
    PickPerson = PickCheckOutPerson;

    connect(cmdClose, &QPushButton::clicked, this, &frmCheckOut::cmdClose_Action);
    // textChanged also fires when optReason_Action writes the notes, which is how choosing a
    // reason sets Modified. The radio buttons use clicked, which reports clicks but not changes
    // made by code.
    connect(txtNotes, &QPlainTextEdit::textChanged, this, &frmCheckOut::txtNotes_TextChange);
    connect(cmdSave, &QPushButton::clicked, this, &frmCheckOut::cmdSave_Action);
    connect(cmdSelectPerson, &QPushButton::clicked, this, &frmCheckOut::cmdSelectPerson_Action);
    for (int i = 0; i < 4; ++i)
        connect(optReason[i], &QRadioButton::clicked, this, [this, i] { optReason_Action(i); });
    connect(cmdScanID, &QPushButton::clicked, this, &frmCheckOut::cmdScanID_Action);
    // The scan field's keys and its loss of focus come through eventFilter.
    txtScanID->installEventFilter(this);
}

// ---------------------------------------------------------------- opening and closing

void frmCheckOut::showEvent(QShowEvent* event)
{
    // Only the first showing by the program opens the form. Spontaneous events come from the
    // window system, for example when a minimised window is restored.
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Open();
    }
    QWidget::showEvent(event);
}

void frmCheckOut::Event_Open()
{
    RestorePlace();
    Modified = false;
    // The table's text has a placeholder where the camp's word belongs. With the word "cabin" the
    // box reads "In camp but not at cabin or activities".
    chInCamp->setText(QStringLiteral("In camp but not at ") + Data::BunkWord + QStringLiteral(" or activities"));
}

void frmCheckOut::Event_Close() { SavePlace(); }

// closed_ makes Event_Close save the place once, even if a second close event arrives. The release
// waits for an accepted event, because Instance() must go on returning a window that stayed open.
void frmCheckOut::closeEvent(QCloseEvent* event)
{
    // The close box drops unsaved input without a question.
    if (!closed_) {
        closed_ = true;
        Event_Close();
    }
    QWidget::closeEvent(event);
    if (event->isAccepted()) SingleWindow<frmCheckOut>::Release(this);
}

// Escape takes the same path as the Cancel button, question included.
void frmCheckOut::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdClose->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Asks only when the notes were changed; ticking the in-camp box alone does not count. Answer 1 is
// the Save button, and any other answer closes the window and drops the input.
void frmCheckOut::cmdClose_Action()
{
    if (Modified) {
        // "Save" goes back to the window so that the form can be completed and saved with OK.
        const int answer = MessageBox(kIconQuestion, QStringLiteral("Do you want to save this record?"), QString(),
                                      QStringLiteral("Save"), QString(), QStringLiteral("Cancel"), 1);
        if (answer == 1) return;
    }
    close();
}

// ---------------------------------------------------------------- the person

void frmCheckOut::cmdSelectPerson_Action()
{
    const std::optional<qint64> picked = PickPerson ? PickPerson() : std::nullopt;
    PID = picked.value_or(0);
    if (PID != 0) UpdateForm();
}

void frmCheckOut::EnableForm(bool enabled)
{
    txtNotes->setEnabled(enabled);
    for (QRadioButton* button : optReason) button->setEnabled(enabled);
    chInCamp->setEnabled(enabled);
    cmdSave->setEnabled(enabled);
}

// Shows the person and the moment; OK only while the person has no open
// record. The notes, the reason and the in-camp box stay as they were.
void frmCheckOut::UpdateForm()
{
    // This turns OK on as well, so it is switched off again below until the query has answered. It
    // stays off when the query fails or the person is already out.
    EnableForm(true);
    txtName->setText(People::PersonName(PID, true, false) + QStringLiteral(" ") +
                     People::StaffTypeName(People::GetStaffType(PID)));
    // The moment is kept and not read again on saving, so the record carries the time shown here
    // even if the notes take ten minutes to write.
    outMoment_ = CheckOutStore::ShownMoment(QDateTime::currentDateTime());
    txtOutDate->setText(DateTimeText(outMoment_));
    txtOutBy->setText(UserFullName(Data::CurrentUserID));
    cmdSave->setEnabled(false);
    const std::optional<bool> out = CheckOutStore::IsCheckedOut(PID);
    if (!out) return;
    if (*out)
        MessageBox(kIconCaution, txtName->text() + QStringLiteral(" is already checked out"), QString(), QString(),
                   QString(), QString(), 1);
    else
        cmdSave->setEnabled(true);
    // Notes typed before the person was chosen stay in the field but count as unchanged from here
    // on, until they are edited or a reason is clicked.
    Modified = false;
}

// ---------------------------------------------------------------- the reason and the notes

void frmCheckOut::optReason_Action(int index)
{
    if (index < 0 || index > 3) return;
    // Replaces whatever was typed. For index 1 the notes become "Medical - Admitted", the box is
    // ticked, and the text change sets Modified.
    txtNotes->setPlainText(QString::fromUtf8(kCheckOutReasons[index].Notes));
    chInCamp->setChecked(kCheckOutReasons[index].InCamp);
}

void frmCheckOut::txtNotes_TextChange() { Modified = true; }

// ---------------------------------------------------------------- saving

void frmCheckOut::cmdSave_Action()
{
    CheckOutStore::CheckOut checkOut;
    checkOut.StaffId = PID;
    checkOut.OutDate = outMoment_;
    checkOut.Notes = txtNotes->toPlainText();
    checkOut.InCamp = chInCamp->isChecked();
    // True after a clicked reason or typed notes, false when only the in-camp box was changed.
    checkOut.ReasonGiven = Modified;
    // Any other result keeps the window open with its input, so that OK can be pressed again.
    if (CheckOutStore::Save(checkOut) != CheckOutStore::CheckOutResult::Saved) return;
    Modified = false;
    close();
}

// ---------------------------------------------------------------- scanning

void frmCheckOut::cmdScanID_Action()
{
    cvScan->show();
    txtScanID->setFocus(Qt::OtherFocusReason);
}

// True tells eventFilter to swallow the key. Only the two end-of-input characters start the
// search; other keys go on into the field.
bool frmCheckOut::txtScanID_KeyDown(const QString& key)
{
    if (key == QString(QChar(13)) || key == QString(QChar(3))) {
        ParseBarcode();
        return true;
    }
    return false;
}

void frmCheckOut::txtScanID_LostFocus() { cvScan->hide(); }

// The person of the scanned or typed text: found, the form is filled for
// them; nobody, three beeps and an empty field ready for the next scan.
void frmCheckOut::ParseBarcode()
{
    PID = 0;
    // The text is first parsed by CheckOutStore and then looked up. An empty result is a failed
    // query, 0 is nobody, and another number is the StaffID.
    const std::optional<qint64> found =
        CheckOutStore::FindScannedPerson(CheckOutStore::ParseBarcode(txtScanID->text()));
    // A failed query has been reported; the field keeps its text.
    if (!found) return;
    PID = *found;
    txtScanID->clear();
    if (PID == 0) {
        Events::SoundScanAlert();
        return;
    }
    // The focus moves before the panel is hidden, because Qt would otherwise choose the next
    // widget itself when the focused field disappears.
    cmdScanID->setFocus(Qt::OtherFocusReason);
    cvScan->hide();
    UpdateForm();
}

bool frmCheckOut::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtScanID) {
        if (event->type() == QEvent::FocusOut) {
            // Switching to another window is no move away from the field.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) txtScanID_LostFocus();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            QString text = key->text();
            // Return and Enter arrive as the characters 13 and 3.
            if (key->key() == Qt::Key_Return) text = QString(QChar(13));
            else if (key->key() == Qt::Key_Enter) text = QString(QChar(3));
            // A swallowed key reaches neither the field nor keyPressEvent. Keys without text, such
            // as the arrows, pass straight on.
            if (!text.isEmpty() && txtScanID_KeyDown(text)) return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
