// A new camp from its empty database to its first printed schedule, by the
// steps the README's "A new camp" gives, each through the store call its
// window makes: the database made new, Admin's login, Admin's rights saved
// in the accounts editor, the camp's name and dates in the settings window,
// a session, periods, a unit and a bunk, an area, a location, a department
// and an activity at the location, a person, an event with the bunk on the
// grid; then the bunk's week printed to PDF with the options a first run
// leaves (no options file): every word inside half-inch margins, the grid's
// last day inside the page. Then a second user, who may not set days, logs
// in: the grid's range is the camp's first week, and the week prints.

#include "support/DatabaseFixture.h"
#include "support/ScriptedOutput.h"
#include "support/ScriptedPrompter.h"

#include "../orvo/pdf_tools.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/ProductFolder.h"
#include "data/SQL.h"
#include "grid/GridEditing.h"
#include "orvo/Orvo.h"
#include "orvo/OutputKind.h"
#include "people/PersonEditorModel.h"
#include "recordeditor/RecordEditor.h"
#include "reports/launchers/Launch.h"
#include "schema/BackupRestore.h"
#include "schema/Connect.h"
#include "session/Globals.h"
#include "session/Options.h"
#include "session/UserStore.h"
#include "setup/DatabaseSettingsStore.h"
#include "supportdata/ActivityRecords.h"
#include "supportdata/AreasCategories.h"
#include "supportdata/Bunks.h"
#include "supportdata/DeptRecords.h"
#include "supportdata/LocRecords.h"
#include "supportdata/Periods.h"
#include "supportdata/Sessions.h"
#include "supportdata/Units.h"

#include <QDate>
#include <QTemporaryDir>

#include <functional>

namespace {

using RecordEditor::FieldValue;
using RecordEditor::Outcome;
using RecordEditor::RecordTable;
using RecordEditor::Values;

// The form as an editor reads it for a record just loaded: every field at its
// stored value.
Values StoredForm(const RecordTable& table, const RecordEditor::LoadedRecord& record)
{
    Values form;
    for (const RecordEditor::Field& field : table.Fields) {
        const QVariant stored = record.Column(field.Column);
        switch (field.Kind) {
        case RecordEditor::Compare::Boolean: form.emplace_back(field.Column, FieldValue::OfBoolean(stored.toLongLong() != 0)); break;
        case RecordEditor::Compare::Key:
        case RecordEditor::Compare::Custom:
            form.emplace_back(field.Column, FieldValue::OfKey(stored.toLongLong(), stored.toString()));
            break;
        case RecordEditor::Compare::Leading:
        case RecordEditor::Compare::Digits: form.emplace_back(field.Column, FieldValue::OfNumber(stored.toString())); break;
        default:
            form.emplace_back(field.Column, field.Column == QStringLiteral("Cost") ? FieldValue::OfDecimal(stored.toString())
                                                                                   : FieldValue::OfText(stored.toString()));
        }
    }
    return form;
}

void Set(Values& form, const Values& typed)
{
    for (const auto& [column, value] : typed) {
        bool found = false;
        for (auto& [name, held] : form)
            if (name == column) {
                held = value;
                found = true;
            }
        if (!found) form.emplace_back(column, value);
    }
}

// A record as its editor makes one: the plus button's "[New]" row, the
// typed fields over the loaded form, saved.
qint64 MakeInEditor(const RecordTable& table, const Values& typed)
{
    const qint64 key = RecordEditor::Add(table);
    EXPECT_GT(key, 0) << table.Table.toStdString();
    RecordEditor::LoadedRecord record;
    EXPECT_TRUE(RecordEditor::LoadRecord(table, key, record));
    RecordEditor::EditorState state;
    state.Key = record.Key;
    state.Seq = record.Seq;
    state.Loaded = true;
    state.MarkModified();
    Values form = StoredForm(table, record);
    Set(form, typed);
    EXPECT_EQ(RecordEditor::Save(table, state, form).Result, Outcome::Done) << table.Table.toStdString();
    return key;
}

FieldValue Text(const char* text) { return FieldValue::OfText(QLatin1String(text)); }
FieldValue Number(const char* text) { return FieldValue::OfNumber(QLatin1String(text)); }

class NewCamp : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(prefs.isValid());
        Globals::SetPreferencesFolderOverride(prefs.path());
    }
    void TearDown() override
    {
        Globals::SetPreferencesFolderOverride(std::nullopt);
        Reports::SetRecordChooser(nullptr);
        DatabaseTest::TearDown();
    }
    QTemporaryDir prefs;
};

TEST_F(NewCamp, FromAnEmptyDatabaseToAPrintedBunkWeekInsideItsMargins)
{
    // The program starts on a machine without an options file.
    orvo::ResetGlobals();
    Globals::ReadOptions();
    EXPECT_EQ(orvo::MarginLeft, 0.5);

    // Tools > New Schedule, then the login as Admin with its password.
    ASSERT_TRUE(BackupRestore::CreateDatabase(QStringLiteral("first pass")));
    ASSERT_TRUE(Data::ConnectDatabase());
    ASSERT_EQ(Globals::Login(Globals::kLoginTyped, QStringLiteral("Admin"), QStringLiteral("first pass")),
              Globals::kLoginDone);
    ASSERT_GT(Data::CurrentUserID, 0);
    EXPECT_TRUE(Data::AdminPriv);
    EXPECT_FALSE(Data::ActivityPriv) << "a new Admin has only the administrator, print and update rights";

    // Supporting Data > Users: Admin grants itself the rights, adds an office
    // clerk who may print but not set days, and logs in again.
    {
        std::vector<RecordEditor::ListRow> accounts;
        ASSERT_TRUE(UserStore::LoadAccountList(false, accounts));
        ASSERT_EQ(accounts.size(), 1u);
        const qint64 clerk = UserStore::AddAccount();
        ASSERT_GT(clerk, 0);
        auto save = [](qint64 key, const std::function<void(UserStore::AccountForm&)>& edit) {
            RecordEditor::LoadedRecord account;
            ASSERT_TRUE(RecordEditor::LoadRecord(UserStore::AccountTable(), key, account));
            RecordEditor::EditorState state;
            state.Key = account.Key;
            state.Seq = account.Seq;
            state.Loaded = true;
            state.MarkModified();
            UserStore::AccountForm form;
            form.Username = account.Column(QStringLiteral("Username")).toString();
            form.Fullname = account.Column(QStringLiteral("Fullname")).toString();
            edit(form);
            ASSERT_EQ(UserStore::SaveAccount(state, form).Result, Outcome::Done);
        };
        save(accounts[0].Key, [](UserStore::AccountForm& form) {
            form.AdminPriv = form.PrintPriv = form.UpdatePriv = form.StaffPriv = form.ActivityPriv =
                form.MedicalPriv = form.SetWeeksPriv = form.MealPrepPriv = true;
        });
        save(clerk, [](UserStore::AccountForm& form) {
            form.Username = QStringLiteral("clerk");
            form.Fullname = QStringLiteral("Office Clerk");
            form.NewPassword = form.VerifyPassword = QStringLiteral("second pass");
            form.PrintPriv = form.UpdatePriv = true;
        });
    }
    ASSERT_EQ(Globals::Login(Globals::kLoginTyped, QStringLiteral("Admin"), QStringLiteral("first pass")),
              Globals::kLoginDone);
    EXPECT_TRUE(Data::ActivityPriv);
    EXPECT_TRUE(Data::StaffPriv);

    // Supporting Data > Configure: the camp's name, opening day (a Sunday) and weeks.
    {
        const std::optional<DbSettings::DatabaseSettings> loaded = DbSettings::DatabaseSettingsStore::Load();
        ASSERT_TRUE(loaded);
        EXPECT_FALSE(loaded->DBID.contains(QStringLiteral("ERROR")));
        DbSettings::DatabaseSettings edited = *loaded;
        edited.CampName = QStringLiteral("Camp Brightwater");
        edited.DatabaseTitle = QStringLiteral("Brightwater 2027");
        edited.OpenDate = QStringLiteral("2027-06-27");
        edited.MaxWeek = QStringLiteral("2");
        ASSERT_TRUE(DbSettings::DatabaseSettingsStore::SaveInfo(*loaded, edited));
    }
    EXPECT_EQ(Data::OpenDate.date(), QDate(2027, 6, 27));
    // Nobody has chosen days on this workstation: the grid shows the whole
    // camp, worked out again from its new weeks.
    EXPECT_EQ(Data::DayBegin, 0);
    EXPECT_EQ(Data::DayEnd, 13);
    EXPECT_EQ(Data::WeeksText(0, 0), QStringLiteral("Weeks 1 - 2"));

    // Supporting Data > Sessions, Periods, Units, Bunks.
    const qint64 session = MakeInEditor(Sessions::Table(), {{QStringLiteral("Name"), Text("First Session")},
                                                            {QStringLiteral("DayBegin"), FieldValue::OfKey(0, {})},
                                                            {QStringLiteral("DayEnd"), FieldValue::OfKey(13, {})},
                                                            {QStringLiteral("WeekBegin"), Number("1")},
                                                            {QStringLiteral("WeekEnd"), Number("2")}});
    std::vector<qint64> periods;
    for (const char* name : {"Morning", "Afternoon", "Evening"})
        periods.push_back(MakeInEditor(Periods::Table(),
                                       {{QStringLiteral("Name"), Text(name)},
                                        {QStringLiteral("DisplayOrder"), FieldValue::OfNumber(QString::number(periods.size() + 1))},
                                        {QStringLiteral("Header1"), Text(name)}}));
    const qint64 unit = MakeInEditor(Units::Table(), {{QStringLiteral("Name"), Text("Lakeside")}});
    const qint64 bunk =
        MakeInEditor(Bunks::Table(), Bunks::FormValues(QStringLiteral("Cabin 1"), QString(), QString(), 0, unit,
                                                       QStringLiteral("Lakeside"), QStringLiteral("1"), 0, QString(),
                                                       QList<qint64>{session}));

    // Areas, Locations, Departments, then the activity with its location.
    const qint64 area = MakeInEditor(AreasCategories::AreaTable(), {{QStringLiteral("Name"), Text("Waterfront")}});
    const qint64 loc = MakeInEditor(LocRecords::Table(), {{QStringLiteral("Name"), Text("Lake")},
                                                          {QStringLiteral("AreaID"), FieldValue::OfKey(area, QStringLiteral("Waterfront"))}});
    const qint64 dept = MakeInEditor(DeptRecords::Table(), {{QStringLiteral("Name"), Text("Aquatics")},
                                                            {QStringLiteral("Description"), Text("Swimming and boats")}});
    qint64 actLoc = 0;
    {
        ActivityRecords::ActivityEditor editor;
        const qint64 act = RecordEditor::Add(editor.Table());
        ASSERT_GT(act, 0);
        ASSERT_TRUE(editor.Names.Load(act));
        RecordEditor::LoadedRecord record;
        ASSERT_TRUE(RecordEditor::LoadRecord(editor.Table(), act, record));
        RecordEditor::EditorState state;
        state.Key = act;
        state.Seq = record.Seq;
        state.Loaded = true;
        state.MarkModified();
        const QDateTime now = QDateTime::currentDateTime();
        const qint64 row = editor.Names.Add(now);
        ASSERT_GE(row, 0);
        editor.Names.Update(row, QStringLiteral("Swim Dock"), loc, 3, false, false, true, now);
        Values form = StoredForm(editor.Table(), record);
        Set(form, {{QStringLiteral("Name"), Text("Swimming")},
                   {QStringLiteral("Abbrev"), Text("SWIM")},
                   {QStringLiteral("NameOnSchedules"), Text("Swimming")},
                   {QStringLiteral("DeptID"), FieldValue::OfKey(dept, QStringLiteral("Aquatics"))}});
        ASSERT_EQ(RecordEditor::Save(editor.Table(), state, form).Result, Outcome::Done);
        editor.Names.Settle();
        ASSERT_EQ(editor.Names.Rows.size(), 1u);
        actLoc = editor.Names.Rows[0].ActLocID;
    }
    ASSERT_GT(actLoc, 0);

    // Supporting Data > People: a counselor of the bunk.
    {
        People::PersonEditorModel person;
        person.Open();
        ASSERT_GT(person.Add(), 0);
        person.Fields.Firstname = QStringLiteral("Alex");
        person.Fields.Lastname = QStringLiteral("Rivera");
        person.Fields.Active = true;
        person.StaffTypeChosen(1);
        person.Fields.Bunk.SelectKey(bunk);
        person.BunkChanged();
        person.Edited();
        ASSERT_TRUE(person.Save());
    }

    // The grid: the bunk's swim on Monday morning.
    ASSERT_EQ(GridEditing::NewEventWithBunk(actLoc, 1, periods[0], bunk), GridEditing::BunkEvent::Done);

    // File > Print to a PDF file (Tools > Options), the margins untouched:
    // the bunk's week, every word inside the margins, the week's last day
    // heading the grid's rightmost column inside the page.
    ScopedOutput output;
    Reports::SetRecordChooser([bunk](qint64) -> std::optional<QList<qint64>> { return QList<qint64>{bunk}; });
    auto printCabinWeek = [&output](const QString& file) {
        Data::PrintTo = orvo::kPDFFile;
        output->FileName = output->FilePath(file);
        Reports::LaunchOptions options;
        ASSERT_EQ(Reports::Launch(QStringLiteral("cmdBunkSchedules"), options).Outcome, Reports::LaunchOutcome::Ran);

        const PdfTools::Pages pages = PdfTools::Read(output->FileName);
        ASSERT_FALSE(pages.Sizes.empty());
        QString all;
        for (const PdfTools::Word& word : pages.Words) all += word.Text + QLatin1Char(' ');
        ASSERT_FALSE(pages.Find(QStringLiteral("Swimming")).Text.isEmpty()) << all.toStdString();
        EXPECT_FALSE(pages.Find(QStringLiteral("Brightwater")).Text.isEmpty()) << "the camp's title heads the page";
        const double margin = 36.0;  // half an inch in points
        for (const PdfTools::Word& word : pages.Words) {
            const QSizeF page = pages.Sizes[size_t(word.Page)];
            EXPECT_GE(word.XMin, margin - 0.5) << word.Text.toStdString();
            EXPECT_GE(word.YMin, margin - 0.5) << word.Text.toStdString();
            EXPECT_LE(word.XMax, page.width() - margin + 0.5) << word.Text.toStdString();
            EXPECT_LE(word.YMax, page.height() - margin + 0.5) << word.Text.toStdString();
        }
        const PdfTools::Word saturday = pages.Find(Data::DayLabel(6).section(QLatin1Char(' '), 0, 0));
        ASSERT_FALSE(saturday.Text.isEmpty()) << Data::DayLabel(6).toStdString() << ": " << all.toStdString();
        EXPECT_LE(saturday.XMax, pages.Sizes[size_t(saturday.Page)].width() - margin + 0.5);
    };
    Data::SetWeeks(1, 1);  // the main window's first week
    printCabinWeek(QStringLiteral("Cabin 1.pdf"));

    // File > Login as the clerk, who may not set days. The published days
    // the settings window stored are today's, months before camp: the grid
    // shows the camp's first week with its days, and the clerk prints it.
    ASSERT_EQ(Globals::Login(Globals::kLoginTyped, QStringLiteral("clerk"), QStringLiteral("second pass")),
              Globals::kLoginDone);
    ASSERT_FALSE(Data::SetWeeksPriv);
    ASSERT_LT(Data::PublishDayEnd, 0);
    EXPECT_EQ(Data::DayBegin, 0);
    EXPECT_EQ(Data::DayEnd, 6);
    EXPECT_EQ(Data::WeeksText(0, 0), QStringLiteral("Week 1"));
    EXPECT_EQ(Data::DayRangeText(0, 0), QStringLiteral("6/27 - 7/3"));
    printCabinWeek(QStringLiteral("Cabin 1, clerk.pdf"));
}

}  // namespace
