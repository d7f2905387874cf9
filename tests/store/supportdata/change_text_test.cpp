// The change texts of the period, session and sign-up description editors:
// which fields differ from the stored row, how each is shown, and which
// refill the list.

#include "recordeditor/record_fixture.h"

#include "supportdata/Periods.h"
#include "supportdata/Sessions.h"
#include "supportdata/SignupDescs.h"

#include <functional>

namespace {

using namespace RecordTest;
using RecordEditor::FieldValue;
using RecordEditor::Values;

// Compares a form with a row that really stands in the database. The tests only ask for the text
// and do not save the form, so one stored row serves all cases of a test and each case starts from
// the same values.
class ChangeTextTest : public EditorTest {
protected:
    // Reads the whole row afresh for each call. The table and column names come from the
    // RecordTable and are joined into the statement, since SQL takes no placeholder for a name;
    // the key is bound.
    RecordEditor::ChangeTextResult Text(const RecordEditor::RecordTable& table, qint64 key, const Values& form)
    {
        Data::RowSet stored = Select(QStringLiteral("SELECT * FROM ") + table.Table + QStringLiteral(" WHERE ") +
                                         table.KeyColumn + QStringLiteral("=?"),
                                     {Data::Id(key)});
        return RecordEditor::ChangeText(table, stored, form);
    }
};

// One edit of a form that otherwise equals the stored row, with the complete text expected for it.
// The text is compared whole, so an extra, missing or reordered field fails the case.
struct Case {
    const char* what;
    std::function<void(Values&)> edit;
    const char* text;
    bool refill;
};

// Sets one value of a form.
void Set(Values& form, const QString& column, const FieldValue& value)
{
    // A column the form does not hold changes nothing and raises no error, so a misspelt name in a
    // case would act like "nothing changed".
    for (auto& [name, held] : form)
        if (name == column) held = value;
}

// Must agree with the row Periods stores as "Rest Hour", or the unedited form would already show
// differences. That row is made without a PeriodType or MedicationTime, so keys 1 and 0 here have
// to count as equal to what a new row holds.
Values PeriodForm()
{
    Values form{{QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Rest Hour"))},
                {QStringLiteral("DisplayOrder"), FieldValue::OfNumber(QStringLiteral("7"))},
                {QStringLiteral("PeriodType"), FieldValue::OfKey(1, QStringLiteral("Activity"))},
                {QStringLiteral("MedicationTime"), FieldValue::OfKey(0, QStringLiteral("None"))}};
    // Header1 to Header5, all empty: with the four fields above the form has nine entries, which
    // the count of columns to write relies on.
    for (int line = 1; line <= 5; ++line)
        form.emplace_back(QStringLiteral("Header%1").arg(line), FieldValue::OfText(QString()));
    return form;
}

TEST_F(ChangeTextTest, Periods)
{
    const qint64 rest = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Rest Hour")},
                                                {QStringLiteral("DisplayOrder"), Data::Id(7)}});
    // Stores type 0 explicitly, which the form's usual key 1 would not match.
    const qint64 untyped = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Odd")},
                                                   {QStringLiteral("DisplayOrder"), Data::Id(7)},
                                                   {QStringLiteral("PeriodType"), Data::Id(0)}});
    // The text opens with the stored name even when the name itself is edited: "Updated Rest Hour;
    // Name: Siesta". Names are compared without regard to case, but numbers as typed, so 07
    // differs from 7 and, being the order, refills the list.
    const Case cases[] = {
        {"nothing changed", [](Values&) {}, "Updated Rest Hour", false},
        {"the example",
         [](Values& f) {
             Set(f, QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Siesta")));
             Set(f, QStringLiteral("DisplayOrder"), FieldValue::OfNumber(QStringLiteral("4")));
             Set(f, QStringLiteral("MedicationTime"), FieldValue::OfKey(2, QStringLiteral("Lunch")));
         },
         "Updated Rest Hour; Name: Siesta; Order: 4; Medication Time: Lunch", true},
        {"meal", [](Values& f) { Set(f, QStringLiteral("PeriodType"), FieldValue::OfKey(2, QStringLiteral("Meal"))); },
         "Updated Rest Hour; Period Type: Meal", false},
        {"case only",
         [](Values& f) { Set(f, QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("REST HOUR"))); },
         "Updated Rest Hour", false},
        {"07 against 7",
         [](Values& f) { Set(f, QStringLiteral("DisplayOrder"), FieldValue::OfNumber(QStringLiteral("07"))); },
         "Updated Rest Hour; Order: 07", true},
        {"a header line",
         [](Values& f) { Set(f, QStringLiteral("Header3"), FieldValue::OfText(QStringLiteral("Quiet"))); },
         "Updated Rest Hour; Header line 3: Quiet", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new form for each case, so that no edit carries over into the next.
        Values form = PeriodForm();
        c.edit(form);
        const RecordEditor::ChangeTextResult result = Text(Periods::Table(), rest, form);
        EXPECT_EQ(result.Text, QString::fromLatin1(c.text));
        EXPECT_EQ(result.Refill, c.refill);
    }

    // Type 0 has no button of its own: left alone it is no change and stays;
    // choosing Activity changes it.
    Values form = PeriodForm();
    // The form starts out as "Rest Hour"; without this the name would be reported as a change too.
    Set(form, QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Odd")));
    Set(form, QStringLiteral("PeriodType"), FieldValue::Unset());
    EXPECT_EQ(Text(Periods::Table(), untyped, form).Text, QStringLiteral("Updated Odd"));
    // Nine entries less the unset PeriodType leave eight, so a save would not touch the stored 0.
    EXPECT_TRUE(RecordEditor::ColumnsToWrite(Periods::Table(), form).size() == 8u);  // no PeriodType
    // The same key 1 that is no change for the "Rest Hour" row is one here, because 0 is stored.
    Set(form, QStringLiteral("PeriodType"), FieldValue::OfKey(1, QStringLiteral("Activity")));
    EXPECT_EQ(Text(Periods::Table(), untyped, form).Text, QStringLiteral("Updated Odd; Period Type: Activity"));
}

// Must agree with the "Week A" row of the Sessions test. That row is made without days or a
// display order, so key -1 with an empty text, and the number 0, have to count as unchanged
// against it.
Values SessionForm()
{
    return {{QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Week A"))},
            {QStringLiteral("DayBegin"), FieldValue::OfKey(-1, QString())},
            {QStringLiteral("DayEnd"), FieldValue::OfKey(-1, QString())},
            {QStringLiteral("WeekBegin"), FieldValue::OfNumber(QStringLiteral("1"))},
            {QStringLiteral("WeekEnd"), FieldValue::OfNumber(QStringLiteral("2"))},
            {QStringLiteral("DisplayOrder"), FieldValue::OfNumber(QStringLiteral("0"))}};
}

TEST_F(ChangeTextTest, Sessions)
{
    const qint64 week = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Week A")},
                                                 {QStringLiteral("WeekBegin"), Data::Id(1)},
                                                 {QStringLiteral("WeekEnd"), Data::Id(2)}});
    // A keyed field is told by its text, not its key: key 3 appears as 7/1/2025. Week Begin 01
    // counts as changed against 1, as the period's order does, but here without a refill.
    const Case cases[] = {
        {"nothing changed", [](Values&) {}, "Updated Week A", false},
        {"the example",
         [](Values& f) {
             Set(f, QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Week B")));
             Set(f, QStringLiteral("DisplayOrder"), FieldValue::OfNumber(QStringLiteral("3")));
         },
         "Updated Week A; Name: Week B; Display Order: 3", true},
        {"first day", [](Values& f) { Set(f, QStringLiteral("DayBegin"), FieldValue::OfKey(3, QStringLiteral("7/1/2025"))); },
         "Updated Week A; First Day: 7/1/2025", false},
        {"last day and 01 against 1",
         [](Values& f) {
             Set(f, QStringLiteral("DayEnd"), FieldValue::OfKey(9, QStringLiteral("7/7/2025")));
             Set(f, QStringLiteral("WeekBegin"), FieldValue::OfNumber(QStringLiteral("01")));
         },
         "Updated Week A; Last Day: 7/7/2025; Week Begin: 01", false},
        {"case only",
         [](Values& f) { Set(f, QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("week a"))); },
         "Updated Week A", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Values form = SessionForm();
        c.edit(form);
        const RecordEditor::ChangeTextResult result = Text(Sessions::Table(), week, form);
        EXPECT_EQ(result.Text, QString::fromLatin1(c.text));
        EXPECT_EQ(result.Refill, c.refill);
    }
}

TEST_F(ChangeTextTest, SignupDescriptions)
{
    const qint64 swim = Make(ItemType::SignupDesc, {{QStringLiteral("Name"), QStringLiteral("Swim")},
                                                    {QStringLiteral("Description"), QStringLiteral("<b>Lake</b>")}});
    // Builds the whole form from both texts, so the rows below need no edit function.
    const auto form = [](const char* name, const char* description) {
        return Values{{QStringLiteral("Name"), FieldValue::OfText(QString::fromLatin1(name))},
                      {QStringLiteral("Description"), FieldValue::OfText(QString::fromLatin1(description))}};
    };
    struct Row {
        Values form;
        const char* text;
        bool refill;
    };
    // Only the changed name refills the list; a new description does not. The description's markup
    // appears in the text just as it was entered, tags included.
    const Row rows[] = {
        {form("Swim", "<b>Lake</b>"), "Updated Swim", false},
        {form("Swimming", "<b>Lake</b>"), "Updated Swim; Name: Swimming", true},
        {form("SWIM", "<b>Lake</b>"), "Updated Swim", false},
        {form("Swim", "<i>Pool</i>"), "Updated Swim; Description: <i>Pool</i>", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const RecordEditor::ChangeTextResult result = Text(SignupDescs::Table(), swim, row.form);
        EXPECT_EQ(result.Text, QString::fromLatin1(row.text));
        EXPECT_EQ(result.Refill, row.refill);
    }
}

}  // namespace
