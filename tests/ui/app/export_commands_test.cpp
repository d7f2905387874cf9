// The File menu's dietary export and import and the schedule data export,
// opened by their WindowIds: the picker, the file dialogs and the closing
// messages of each command.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"
#include "ui/program/ExportCommands.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Runs the commands the way the menu reaches them, through openers registered by WindowId. The
// registry and the picker outlive a single test, so the fixture takes out what was put in.
class ExportCommandsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ExportCommands::RegisterOpeners();
    }
    void TearDown() override
    {
        // The picker set by the test holds a reference to a local list of that test, so it must
        // not stay callable after the test has ended.
        ExportCommands::SetDietaryPeoplePicker(nullptr);
        for (const WindowId id :
             {WindowId::ExportScheduleData, WindowId::ExportDietaryInformation, WindowId::ImportDietaryInformation})
            Windows::SetOpener(id, nullptr);
        DatabaseTest::TearDown();
    }
    QTemporaryDir folder;
};

TEST_F(ExportCommandsTest, TheDietaryAndScheduleCommandsRunThroughTheOpenerRegistry)
{
    Data::CurrentUserID = 3;
    Data::PrintPriv = Data::UpdatePriv = Data::MealPrepPriv = true;
    const qint64 ann = TestDB::InsertRecord(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Ann")},
                                                              {QStringLiteral("Lastname"), QStringLiteral("Zed")},
                                                              {QStringLiteral("ExternalID"), 7},
                                                              {QStringLiteral("Diet"), QStringLiteral("Fish")}});
    QList<qint64> asked;
    // Stands in for the choice of people. It notes each call, so the size check after the export
    // shows that the command asked exactly once.
    ExportCommands::SetDietaryPeoplePicker([&asked, ann]() -> std::optional<QList<qint64>> {
        asked << ann;
        return QList<qint64>{ann};
    });
    const QString diets = folder.filePath(QStringLiteral("diets.csv"));
    ScopedFileChooser chooser;
    ScopedPrompter prompter;

    // Answers and expected messages are queued first, because the command runs through its dialogs
    // before Open returns.
    chooser->Answer(diets);
    prompter->Expect(QStringLiteral("Dietary Information exported to diets.csv"), 1, kIconNote);
    EXPECT_TRUE(Windows::Open(WindowId::ExportDietaryInformation));
    EXPECT_EQ(asked.size(), 1);

    QFile file(diets);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray text = file.readAll();
    // The diet is the last column and lines end with CR LF. Without this check a changed format
    // would make the replacement below do nothing, and the failure would show up only at the
    // import.
    ASSERT_TRUE(text.endsWith(",Fish\r\n")) << text.toStdString();
    text.replace(",Fish\r\n", ",Eggs\r\n");
    // Reading moved the position to the end. The file is emptied and written from the start, so
    // the edited text replaces the old one.
    file.resize(0);
    file.seek(0);
    file.write(text);
    // Closing flushes the buffered text to disk before the import reads the same path.
    file.close();
    chooser->Answer(diets);
    // The import speaks twice: a question that is answered with 1, then the count, which is 1
    // because the file holds Ann alone.
    prompter->ExpectPrefix(QStringLiteral("Ready to import?"), 1, kIconQuestion);
    prompter->Expect(QStringLiteral("Updated 1 record"), 1, kIconNote);
    EXPECT_TRUE(Windows::Open(WindowId::ImportDietaryInformation));
    EXPECT_EQ(chooser->Seen().back().Title, QStringLiteral("Select the import file"));
    Data::RowSet rows;
    // Asks the database itself, so the test proves that the new diet was stored and not merely
    // announced.
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT Diet FROM staff WHERE StaffID=?"), {ann}));
    EXPECT_EQ(rows.Column(0).StringValue(), QStringLiteral("Eggs"));

    chooser->Answer(folder.filePath(QStringLiteral("ScheduleData.csv")));
    prompter->Expect(QStringLiteral("Schedule Data exported to ScheduleData.csv"), 1, kIconNote);
    EXPECT_TRUE(Windows::Open(WindowId::ExportScheduleData));
    EXPECT_EQ(chooser->Seen().back().ProposedName, QStringLiteral("ScheduleData.csv"));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("ScheduleData.csv"))));
}

}  // namespace
