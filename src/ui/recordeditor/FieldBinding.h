#pragma once
// Plain controls of a record editor bound to the record's fields by name, as
// QDataWidgetMapper binds widgets to sections: an editor declares, beside its
// design table, one Binding row per control, and the bindings fill the
// controls from the loaded record and read them back as the store compares
// and writes them (RecordEditor::Values).
//
//   Text     a line edit (or plain text edit): the column's text; read as typed
//   Number   a line edit: the column's number as text; read as the whole number it begins with
//   Decimal  a line edit: the same, read as the decimal number it begins with
//   YesNo    a check box: on when the column is not 0; read as the store's Yes/No
//   Key      a combo box whose item data are the keys: the row of the column's key
//            (none when no row has it); read as that key shown by the row's text,
//            unset with no row chosen
//   Code     a radio set: each member gives a code (Codes, by set index); the
//            member of the column's code comes on; read as the code of the member
//            on, shown by its caption; unset with none on
//
// An unset column (NULL) fills as its number 0 would for YesNo, Key and Code
// (so a Key or Code with no row or member of 0 shows nothing chosen) and as
// empty text for the line edits.

#include "recordeditor/RecordEditor.h"

#include <QString>

#include <functional>
#include <vector>

class Form;
class QWidget;

namespace RecordBinding {

enum class Kind { Text, Number, Decimal, YesNo, Key, Code };

struct Binding {
    QString Column;
    QString Control;   // the control's name in the design table (a radio set's name for Code)
    Kind Is = Kind::Text;
    // Text kinds: how the typed text is read; unset: by the kind.
    std::function<RecordEditor::FieldValue(const QString& text)> Reads = {};
    // Key and Code: the text a key or code is shown by; unset: the row's text
    // or the member's caption.
    std::function<QString(qint64 key)> Shown = {};
    // Key: a key of 0 (or unset) chooses no row, even when a row holds 0.
    bool ZeroIsNone = false;
    // Code: the code of each member of the set, by set index; a member
    // without a code (a shorter list) reads as unset.
    std::vector<qint64> Codes = {};
    // Code: the member that comes on for a code no member gives (a hidden
    // "none" button); -1: every member goes off.
    int NoneMember = -1;
};

// The bindings of one window, with their controls found by name.
class Bindings {
public:
    // Throws std::logic_error for a control the form does not have, or one of
    // another kind than the binding needs.
    Bindings(const Form& form, const std::vector<Binding>& bindings);

    // Fills the bound controls from the record.
    void Fill(const RecordEditor::LoadedRecord& record) const;
    // The bound controls' values by column, in the order of the bindings.
    RecordEditor::Values Read() const;
    // Calls edited on every edit of a bound control (a radio member when it
    // comes on, a check box both ways).
    void Watch(QWidget* context, const std::function<void()>& edited) const;

private:
    struct Bound {
        Binding Row;
        std::vector<QWidget*> Controls;   // one, or a radio set's members by set index
    };
    std::vector<Bound> bound_;
};

}  // namespace RecordBinding
