// The bindings of a record editor's plain controls: every kind filled from a
// record (over the values of a record filled before it) and read back as the
// store compares and writes it, an unset column included.

#include "ui/controls/Form.h"
#include "ui/recordeditor/FieldBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using RecordBinding::Kind;

// A small window with one control of each kind.
class BoundWindow : public QWidget, public Form {
public:
    // QWidget is the first base, so the widget is already built when Form receives it. Form's
    // constructor then lays out the design, and the combo boxes can be looked up by name in the
    // body below.
    BoundWindow() : QWidget(nullptr), Form(this, Design())
    {
        // Both boxes get the same rows, with the key as item data: North is row 1 with key 7,
        // South is row 2 with key 9. The identical rows leave the binding's ZeroIsNone as the only
        // reason an unset area shows "(None)" while an unset department shows nothing.
        for (auto* box : {Control<QComboBox>(QStringLiteral("cbxArea")), Control<QComboBox>(QStringLiteral("cbxDept"))}) {
            box->addItem(QStringLiteral("(None)"), 0);
            box->addItem(QStringLiteral("North"), 7);
            box->addItem(QStringLiteral("South"), 9);
        }
    }

    // Built on the first call and kept for the whole run, so the reference stays valid for every
    // window made from it.
    static const FormDesign& Design()
    {
        using K = ControlKind;
        // The three radio buttons share the name radKind and are told apart by the last number of
        // their rows, 0 to 2. That is the index RadioOn and the tests pass to Control. Their
        // captions are also what the bindings read back as the text of the Kind column.
        static const FormDesign design{
            QStringLiteral("BoundWindow"),
            QStringLiteral("Bound"),
            QSize(300, 200),
            {},
            {},
            {
                {QStringLiteral("txtName"), K::Edit, QRect(10, 10, 100, 22)},
                {QStringLiteral("txtOrder"), K::Edit, QRect(10, 40, 100, 22)},
                {QStringLiteral("txtCost"), K::Edit, QRect(10, 70, 100, 22)},
                {QStringLiteral("chFlag"), K::Check, QRect(10, 100, 100, 22), 0, QStringLiteral("Flag")},
                {QStringLiteral("cbxArea"), K::Combo, QRect(150, 10, 100, 22)},
                {QStringLiteral("cbxDept"), K::Combo, QRect(150, 40, 100, 22)},
                {QStringLiteral("radKind"), K::Radio, QRect(150, 70, 60, 22), 0, QStringLiteral("One"), {}, -1, 0},
                {QStringLiteral("radKind"), K::Radio, QRect(150, 100, 60, 22), 0, QStringLiteral("Two"), {}, -1, 1},
                {QStringLiteral("radKind"), K::Radio, QRect(150, 130, 60, 22), 0, QStringLiteral("Five"), {}, -1, 2},
            }};
        return design;
    }

    // Returned by value, so a test can change its own copy, as the one that adds a Reads hook
    // does, without touching the other tests.
    static std::vector<RecordBinding::Binding> Bindings()
    {
        // Codes pairs each radio button with a stored value by position: index 0 is code 1, index
        // 1 is code 2 and index 2 is code 5. A record with Kind 5 therefore turns on the third
        // button, and Kind 3, which is not listed, turns on none.
        return {
            {QStringLiteral("Name"), QStringLiteral("txtName"), Kind::Text},
            {QStringLiteral("Order"), QStringLiteral("txtOrder"), Kind::Number},
            {QStringLiteral("Cost"), QStringLiteral("txtCost"), Kind::Decimal},
            {QStringLiteral("Flag"), QStringLiteral("chFlag"), Kind::YesNo},
            {QStringLiteral("AreaID"), QStringLiteral("cbxArea"), Kind::Key},
            {.Column = QStringLiteral("DeptID"), .Control = QStringLiteral("cbxDept"), .Is = Kind::Key,
             .ZeroIsNone = true},
            {.Column = QStringLiteral("Kind"), .Control = QStringLiteral("radKind"), .Is = Kind::Code,
             .Codes = {1, 2, 5}},
        };
    }

    QString Text(const char* name) const { return Control<QLineEdit>(QLatin1String(name))->text(); }
    QString Chosen(const char* name) const { return Control<QComboBox>(QLatin1String(name))->currentText(); }
    // Gives the index of the button that is on, not its code, and -1 when the whole group is off.
    int RadioOn() const
    {
        for (int index = 0; index < 3; ++index)
            if (Control<QRadioButton>(QStringLiteral("radKind"), index)->isChecked()) return index;
        return -1;
    }
};

// A column not passed here is absent from the record, which is not the same as one passed with a
// null QVariant. The unset case below uses both: Cost is left out, the others are null.
RecordEditor::LoadedRecord Record(std::vector<std::pair<QString, QVariant>> columns)
{
    RecordEditor::LoadedRecord record;
    record.Key = 1;
    record.Columns = std::move(columns);
    return record;
}

// A record with every column set, filled before each case's record.
RecordEditor::LoadedRecord FullRecord()
{
    // Each value differs from what an empty control would show, so anything a later fill fails to
    // overwrite is visible in the checks.
    return Record({{QStringLiteral("Name"), QStringLiteral("Lake")},
                   {QStringLiteral("Order"), QVariant::fromValue<qlonglong>(7)},
                   {QStringLiteral("Cost"), 2.5},
                   {QStringLiteral("Flag"), QVariant::fromValue<qlonglong>(1)},
                   {QStringLiteral("AreaID"), QVariant::fromValue<qlonglong>(9)},
                   {QStringLiteral("DeptID"), QVariant::fromValue<qlonglong>(7)},
                   {QStringLiteral("Kind"), QVariant::fromValue<qlonglong>(5)}});
}

// What one column must read back as: the value to store and the text shown. Set is true by
// default, so only the columns that read back as unset have to spell it out.
struct Read {
    QVariant Value;
    QString Text;
    bool Set = true;
};

// One row of the fill table. It is initialised by position, so the order of the fields must match
// the rows of the table.
struct FillCase {
    const char* Name;
    RecordEditor::LoadedRecord Loaded;
    // The controls after the fill.
    QString Name_, Order, Cost;
    bool Flag;
    QString Area, Dept;
    // The button's index or -1, so code 5 is expected here as 2.
    int RadioOn;
    // What the bindings read back, by column.
    std::vector<std::pair<QString, Read>> Expected;
};

// Makes a 64-bit integer variant, the type the records hold; a plain literal such as 7 would make
// an int variant.
QVariant Number(qlonglong value) { return QVariant::fromValue<qlonglong>(value); }

TEST(FieldBinding, FillsEachKindAndReadsItBack)
{
    // Only the columns listed under Expected are compared by content. In the last case area key 42
    // is in no row and code 3 belongs to no button, so both read back unset. Department key 0 does
    // so too, because ZeroIsNone turns it into no choice although the box has a row with key 0.
    const FillCase cases[] = {
        {"every column set", FullRecord(), "Lake", "7", "2.5", true, "South", "North", 2,
         {{QStringLiteral("Name"), {QStringLiteral("Lake"), QStringLiteral("Lake")}},
          {QStringLiteral("Order"), {Number(7), QStringLiteral("7")}},
          {QStringLiteral("Cost"), {2.5, QStringLiteral("2.5")}},
          {QStringLiteral("Flag"), {Number(1), QStringLiteral("True")}},
          {QStringLiteral("AreaID"), {Number(9), QStringLiteral("South")}},
          {QStringLiteral("DeptID"), {Number(7), QStringLiteral("North")}},
          {QStringLiteral("Kind"), {Number(5), QStringLiteral("Five")}}}},
        // NULL columns: empty texts, off, the key 0 row unless 0 is none, no radio on.
        {"every column unset",
         Record({{QStringLiteral("Name"), QVariant()}, {QStringLiteral("Order"), QVariant()},
                 {QStringLiteral("Flag"), QVariant()}, {QStringLiteral("AreaID"), QVariant()},
                 {QStringLiteral("DeptID"), QVariant()}, {QStringLiteral("Kind"), QVariant()}}),
         "", "", "", false, "(None)", "", -1,
         {{QStringLiteral("Name"), {QString(), QString()}},
          {QStringLiteral("Order"), {Number(0), QString()}},
          {QStringLiteral("Cost"), {0.0, QString()}},
          {QStringLiteral("Flag"), {Number(0), QStringLiteral("False")}},
          {QStringLiteral("AreaID"), {Number(0), QStringLiteral("(None)")}},
          {QStringLiteral("DeptID"), {QVariant(), QString(), false}},
          {QStringLiteral("Kind"), {QVariant(), QString(), false}}}},
        {"a key and a code no control offers, a flag of 0",
         Record({{QStringLiteral("Name"), QStringLiteral("Pond")}, {QStringLiteral("Order"), Number(12)},
                 {QStringLiteral("Cost"), 0.75}, {QStringLiteral("Flag"), Number(0)},
                 {QStringLiteral("AreaID"), Number(42)}, {QStringLiteral("DeptID"), Number(0)},
                 {QStringLiteral("Kind"), Number(3)}}),
         "Pond", "12", "0.75", false, "", "", -1,
         {{QStringLiteral("Order"), {Number(12), QStringLiteral("12")}},
          {QStringLiteral("Cost"), {0.75, QStringLiteral("0.75")}},
          {QStringLiteral("Flag"), {Number(0), QStringLiteral("False")}},
          {QStringLiteral("AreaID"), {QVariant(), QString(), false}},
          {QStringLiteral("DeptID"), {QVariant(), QString(), false}},
          {QStringLiteral("Kind"), {QVariant(), QString(), false}}}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new window for each case, so no case sees the controls of the one before.
        BoundWindow window;
        const RecordBinding::Bindings bindings(window, BoundWindow::Bindings());
        // The full record goes in first so that the second fill has something to clear. With the
        // unset record, for example, "Lake" must vanish from the name and the button "Five" must
        // go off.
        bindings.Fill(FullRecord());
        bindings.Fill(c.Loaded);
        EXPECT_EQ(window.Text("txtName"), c.Name_);
        EXPECT_EQ(window.Text("txtOrder"), c.Order);
        EXPECT_EQ(window.Text("txtCost"), c.Cost);
        EXPECT_EQ(window.Control<QCheckBox>(QStringLiteral("chFlag"))->isChecked(), c.Flag);
        EXPECT_EQ(window.Chosen("cbxArea"), c.Area);
        EXPECT_EQ(window.Chosen("cbxDept"), c.Dept);
        EXPECT_EQ(window.RadioOn(), c.RadioOn);

        const RecordEditor::Values values = bindings.Read();
        // One value for each of the seven bindings, whatever the record held. Unset columns are
        // returned with Set false, not dropped, and Cost is there even when the record had no such
        // column.
        EXPECT_EQ(values.size(), 7u);
        for (const auto& [column, expected] : c.Expected) {
            SCOPED_TRACE(column.toStdString());
            const RecordEditor::FieldValue* read = RecordEditor::Find(values, column);
            // Fatal because the pointer is used just below; a missing column ends the whole test,
            // the later cases included.
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->Set, expected.Set);
            EXPECT_EQ(read->Text, expected.Text);
            EXPECT_EQ(read->Value, expected.Value) << read->Value.toString().toStdString();
        }
    }
}

TEST(FieldBinding, ReadsTypedTextsAsTheirKindsAndHooks)
{
    BoundWindow window;
    auto bindings = BoundWindow::Bindings();
    // The hook takes the place of the plain text reading for Name, the first binding, and has to
    // be on the copy before the Bindings object is made from it.
    bindings.front().Reads = [](const QString& text) { return RecordEditor::FieldValue::OfText(text.trimmed()); };
    // No record is filled here: Read works from what the controls hold at that moment.
    const RecordBinding::Bindings bound(window, bindings);
    window.Control<QLineEdit>(QStringLiteral("txtName"))->setText(QStringLiteral("  Lake "));
    window.Control<QLineEdit>(QStringLiteral("txtOrder"))->setText(QStringLiteral("07 days"));
    window.Control<QLineEdit>(QStringLiteral("txtCost"))->setText(QStringLiteral("2.50"));
    // Index 1 is the second button, so Read must give its code 2 and its caption "Two".
    window.Control<QRadioButton>(QStringLiteral("radKind"), 1)->setChecked(true);
    const RecordEditor::Values values = bound.Read();
    EXPECT_EQ(RecordEditor::Find(values, QStringLiteral("Name"))->Text, QStringLiteral("Lake"));
    // The typed text is kept for the digits comparison; the number is what is written.
    EXPECT_EQ(RecordEditor::Find(values, QStringLiteral("Order"))->Text, QStringLiteral("07 days"));
    // Text and Value differ here: the leading digits of "07 days" give the number 7.
    EXPECT_EQ(RecordEditor::Find(values, QStringLiteral("Order"))->Value, Number(7));
    // The trailing zero is lost in the number, so "2.50" is stored as 2.5.
    EXPECT_EQ(RecordEditor::Find(values, QStringLiteral("Cost"))->Value.toDouble(), 2.5);
    EXPECT_EQ(RecordEditor::Find(values, QStringLiteral("Kind"))->Value, Number(2));
    EXPECT_EQ(RecordEditor::Find(values, QStringLiteral("Kind"))->Text, QStringLiteral("Two"));
}

TEST(FieldBinding, RefusesAControlTheFormLacks)
{
    BoundWindow window;
    // The control is looked up while the Bindings object is being constructed, so a wrong name
    // shows up at once and not at the first Fill or Read.
    EXPECT_THROW(RecordBinding::Bindings(window, {{QStringLiteral("Name"), QStringLiteral("txtNone"), Kind::Text}}),
                 std::logic_error);
    // A check box is no line edit.
    EXPECT_THROW(RecordBinding::Bindings(window, {{QStringLiteral("Name"), QStringLiteral("chFlag"), Kind::Text}}),
                 std::logic_error);
}

TEST(FieldBinding, EveryEditOfABoundControlIsReported)
{
    BoundWindow window;
    const RecordBinding::Bindings bindings(window, BoundWindow::Bindings());
    int edits = 0;
    // The counter is captured by reference, so each report is seen in the local variable. Changes
    // made by code count as edits too, since the lines below never simulate a key or a click.
    bindings.Watch(&window, [&edits] { ++edits; });
    window.Control<QLineEdit>(QStringLiteral("txtName"))->setText(QStringLiteral("x"));
    window.Control<QCheckBox>(QStringLiteral("chFlag"))->setChecked(true);
    window.Control<QCheckBox>(QStringLiteral("chFlag"))->setChecked(false);
    window.Control<QComboBox>(QStringLiteral("cbxArea"))->setCurrentIndex(1);
    window.Control<QRadioButton>(QStringLiteral("radKind"), 0)->setChecked(true);
    // Another member coming on counts once, not for the one going off.
    window.Control<QRadioButton>(QStringLiteral("radKind"), 2)->setChecked(true);
    // One for the text, two for the check box going on and off, one for the combo box and one for
    // each of the two radio choices. Counting the button that goes off as well would give 7.
    EXPECT_EQ(edits, 6);
}

}  // namespace
