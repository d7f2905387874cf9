/*
 * Ties rows, each pairing a record column with a form control, to the live widgets. The
 * constructor finds and type-checks the controls once, so the other methods can cast statically
 * and take the first control without looking again. Fill puts a loaded record into the controls,
 * Read turns them back into column values in row order, and Watch reports changes. All three work
 * from the list built at construction, which holds plain pointers, so the widgets must still exist
 * when they run.
 */
#include "ui/recordeditor/FieldBinding.h"

#include "ui/controls/Form.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <stdexcept>

namespace RecordBinding {

namespace {

using RecordEditor::FieldValue;

[[noreturn]] void Missing(const Binding& row, const char* what)
{
    throw std::logic_error("binding of " + row.Column.toStdString() + " without " + what + " " +
                           row.Control.toStdString());
}

// The static cast rests on the constructor, which admits only a line edit or, for Kind::Text, a
// plain text edit.
QString TextOf(const QWidget* control)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    return static_cast<const QPlainTextEdit*>(control)->toPlainText();
}

void SetText(QWidget* control, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else
        static_cast<QPlainTextEdit*>(control)->setPlainText(text);
}

FieldValue ReadText(const Binding& row, const QString& text)
{
    // A row's own Reads takes precedence over its Kind, so it also decides how a Number or Decimal
    // text is converted.
    if (row.Reads) return row.Reads(text);
    switch (row.Is) {
    case Kind::Number: return FieldValue::OfNumber(text);
    case Kind::Decimal: return FieldValue::OfDecimal(text);
    default: return FieldValue::OfText(text);
    }
}

void SelectKey(QComboBox* box, const Binding& row, qint64 key)
{
    // Clearing first means a key that no item carries leaves the box without a selection, which
    // Read reports as Unset, instead of keeping the previous record's choice.
    box->setCurrentIndex(-1);
    // With ZeroIsNone a key of 0 selects nothing even if an item carries 0; otherwise 0 is
    // searched for like other keys, and item data that is not a number also compares as 0.
    if (key == 0 && row.ZeroIsNone) return;
    for (int index = 0; index < box->count(); ++index)
        if (box->itemData(index).toLongLong() == key) {
            box->setCurrentIndex(index);
            return;
        }
}

// Members and Codes run in parallel. With Codes {0, 5, 7} and NoneMember 0, code 7 checks member 2
// and an unknown 9 falls back to member 0; with NoneMember -1, code 9 switches the whole set off.
void CheckCode(const std::vector<QWidget*>& members, const Binding& row, qint64 code)
{
    int on = row.NoneMember;
    for (size_t index = 0; index < row.Codes.size() && index < members.size(); ++index)
        if (members[index] && row.Codes[index] == code) {
            on = int(index);
            break;
        }
    if (on >= 0 && size_t(on) < members.size() && members[size_t(on)]) {
        static_cast<QAbstractButton*>(members[size_t(on)])->setChecked(true);
        return;
    }
    // No member on: an exclusive button refuses to go off by itself.
    for (QWidget* member : members) {
        auto* button = static_cast<QAbstractButton*>(member);
        if (!button || !button->isChecked()) continue;
        const bool exclusive = button->autoExclusive();
        // The flag is put back afterwards so the set stays exclusive. The toggled signal fires
        // while it is off, so a handler connected by Watch counts this as an edit.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(exclusive);
    }
}

}  // namespace

// Throws std::logic_error at the first row that does not fit the form, so a finished object has at
// least one entry in Controls for each row.
Bindings::Bindings(const Form& form, const std::vector<Binding>& bindings)
{
    for (const Binding& row : bindings) {
        Bound bound{row, {}};
        switch (row.Is) {
        case Kind::Text:
        case Kind::Number:
        case Kind::Decimal: {
            QWidget* control = form.Control(row.Control);
            // Number and Decimal rows need a line edit; only Text rows may use a plain text edit.
            const bool text = qobject_cast<QLineEdit*>(control) ||
                              (row.Is == Kind::Text && qobject_cast<QPlainTextEdit*>(control));
            if (!text) Missing(row, "the text field");
            bound.Controls = {control};
            break;
        }
        case Kind::YesNo:
            if (!form.Control<QCheckBox>(row.Control)) Missing(row, "the check box");
            bound.Controls = {form.Control(row.Control)};
            break;
        case Kind::Key:
            if (!form.Control<QComboBox>(row.Control)) Missing(row, "the combo box");
            bound.Controls = {form.Control(row.Control)};
            break;
        case Kind::Code:
            for (QWidget* member : form.ControlSet(row.Control)) {
                if (member && !qobject_cast<QRadioButton*>(member)) Missing(row, "the radio set");
                // Null members are kept too, so that a member's index still matches its place in
                // Row.Codes.
                bound.Controls.push_back(member);
            }
            if (bound.Controls.empty()) Missing(row, "the radio set");
            break;
        }
        bound_.push_back(std::move(bound));
    }
}

// Setting the controls emits their usual change signals, so after Watch a Fill that alters a
// control also calls edited.
void Bindings::Fill(const RecordEditor::LoadedRecord& record) const
{
    for (const Bound& bound : bound_) {
        const Binding& row = bound.Row;
        const QVariant value = record.Column(row.Column);
        QWidget* control = bound.Controls.front();
        switch (row.Is) {
        case Kind::Text:
        case Kind::Number:
        case Kind::Decimal: SetText(control, value.toString()); break;
        case Kind::YesNo: static_cast<QCheckBox*>(control)->setChecked(value.toLongLong() != 0); break;
        case Kind::Key: SelectKey(static_cast<QComboBox*>(control), row, value.toLongLong()); break;
        case Kind::Code: CheckCode(bound.Controls, row, value.toLongLong()); break;
        }
    }
}

RecordEditor::Values Bindings::Read() const
{
    RecordEditor::Values values;
    for (const Bound& bound : bound_) {
        const Binding& row = bound.Row;
        const QWidget* control = bound.Controls.front();
        // Each row yields an entry: a combo box or radio set with nothing chosen stays Unset
        // rather than being left out.
        FieldValue value = FieldValue::Unset();
        switch (row.Is) {
        case Kind::Text:
        case Kind::Number:
        case Kind::Decimal: value = ReadText(row, TextOf(control)); break;
        case Kind::YesNo: value = FieldValue::OfBoolean(static_cast<const QCheckBox*>(control)->isChecked()); break;
        case Kind::Key: {
            const auto* box = static_cast<const QComboBox*>(control);
            const int index = box->currentIndex();
            if (index < 0) break;
            const qint64 key = box->itemData(index).toLongLong();
            // Shown, when the row has one, supplies the display text for the key; otherwise the
            // item's own text is used.
            value = FieldValue::OfKey(key, row.Shown ? row.Shown(key) : box->itemText(index));
            break;
        }
        case Kind::Code:
            for (size_t index = 0; index < bound.Controls.size() && index < row.Codes.size(); ++index) {
                const auto* button = static_cast<const QAbstractButton*>(bound.Controls[index]);
                // A checked NoneMember is passed over and the value stays Unset. With Codes {0, 5,
                // 7} and NoneMember 0, member 2 reads as key 7, but member 0 does not read as key
                // 0.
                if (!button || !button->isChecked() || int(index) == row.NoneMember) continue;
                const qint64 code = row.Codes[index];
                value = FieldValue::OfKey(code, row.Shown ? row.Shown(code) : button->text());
                break;
            }
            break;
        }
        values.emplace_back(row.Column, value);
    }
    return values;
}

// Each connection holds its own copy of edited and ends when context is destroyed, so whatever
// edited captures must live as long as context or the control.
void Bindings::Watch(QWidget* context, const std::function<void()>& edited) const
{
    for (const Bound& bound : bound_) {
        for (QWidget* control : bound.Controls) {
            if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                QObject::connect(edit, &QLineEdit::textChanged, context, [edited] { edited(); });
            } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
                QObject::connect(plain, &QPlainTextEdit::textChanged, context, [edited] { edited(); });
            } else if (auto* box = qobject_cast<QComboBox*>(control)) {
                QObject::connect(box, &QComboBox::currentIndexChanged, context, [edited] { edited(); });
            } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                // A radio member counts once, when it comes on; a check box both ways.
                QObject::connect(button, &QAbstractButton::toggled, context, [edited, button](bool on) {
                    if (on || !button->autoExclusive()) edited();
                });
            }
        }
    }
}

}  // namespace RecordBinding
