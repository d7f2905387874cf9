// The undo of a person's journalled change over what happened to the row
// since, on a second connection as another workstation: a change of other
// columns (kept, nothing asked), a change no journal entry shows (a barcode
// drawn: asked), the row deleted and made again under its key while the
// question waits (told as gone), and the entry that gave a new record its
// first values (refused).

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "model/PeopleInternal.h"
#include "model/people_fixture.h"
#include "session/LogStore.h"
#include "session/Undo.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

namespace {

using PeopleFixture::Select;
using PeopleFixture::Count;

QString Text(const QString& sql, const QVariantList& params = {}) { return Select(sql, params).Column(0).StringValue(); }

class UndoSince : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        saved_ = {Data::CurrentUserID, Data::AdminPriv, Data::UpdatePriv};
        Data::CurrentUserID = 42;
        Data::AdminPriv = true;
        Data::UpdatePriv = true;
        for (const auto& [id, name] : {std::pair{42, "Ann Office"}, std::pair{43, "Bea Other"}})
            TestDB::InsertRecord(ItemType::User, {{QStringLiteral("UserID"), id},
                                                  {QStringLiteral("Username"), QString::fromLatin1(name).toLower()},
                                                  {QStringLiteral("Fullname"), QString::fromLatin1(name)}});
        person_ = TestDB::InsertRecord(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Ann")},
                                                          {QStringLiteral("Lastname"), QStringLiteral("Smith")},
                                                          {QStringLiteral("Notes"), QStringLiteral("Ann's notes")},
                                                          {QStringLiteral("StaffType"), 14},
                                                          {QStringLiteral("UpdateBy"), 3},
                                                          {QStringLiteral("UpdateDate"), "2025-06-01 10:00:00"},
                                                          {QStringLiteral("Seq"), 5}});
        ASSERT_GT(person_, 0);
        record_ = Data::GetRecordName(ItemType::Staff) + QLatin1Char(' ') + QString::number(person_);
    }
    void TearDown() override
    {
        Data::CurrentUserID = saved_.user;
        Data::AdminPriv = saved_.admin;
        Data::UpdatePriv = saved_.update;
        DatabaseTest::TearDown();
    }

    static qint64 LastLogID() { return Count(QStringLiteral("SELECT MAX(LogID) FROM log")); }
    QString Column(const char* column) const
    {
        return Text(QStringLiteral("SELECT `%1` FROM staff WHERE StaffID=?").arg(QLatin1String(column)), {person_});
    }
    qint64 Undoable(qint64 entry) const
    {
        return Count(QStringLiteral("SELECT AllowUndo FROM log WHERE LogID=?"), {entry});
    }

    // This workstation's save of one column, as an editor saves: journalled,
    // written with Seq one on, in one transaction. The entry's LogID.
    qint64 SaveHere(const char* column, const QString& value)
    {
        Data::Transaction transaction;
        WriteLog(1, ItemType::Staff, QStringLiteral("U"), person_, QStringLiteral("Updated ") + value);
        const qint64 entry = LastLogID();
        EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE staff SET `%1`=?, UpdateBy=?, UpdateDate=NOW(), Seq=Seq+1 "
                                                    "WHERE StaffID=?")
                                         .arg(QLatin1String(column)),
                                     {value, Data::CurrentUserID, person_}));
        EXPECT_TRUE(transaction.Commit());
        return entry;
    }
    // Another workstation's journalled save of one column (user 43).
    void OtherSaves(const char* column, const QString& value) const
    {
        const QString image = JournalRecord(ItemType::Staff, person_);
        auto other = TestDB::OpenSecondConnection();
        other->Execute(QStringLiteral("INSERT INTO log (FN, ItemType, RecordID, AllowUndo, UserID, LogDate, LogInfo, "
                                      "JournalBI) VALUES (105, ?, ?, 1, 43, NOW(), ?, ?)"),
                       {ItemType::Staff, person_, QStringLiteral("Updated ") + value, image});
        other->Execute(QStringLiteral("UPDATE staff SET `%1`=?, UpdateBy=43, UpdateDate=NOW(), Seq=Seq+1 WHERE StaffID=?")
                           .arg(QLatin1String(column)),
                       {value, person_});
    }
    // An INSERT of a whole staff row under the key: the person's columns as
    // stored now, the given ones in their place.
    static std::pair<QString, QVariantList> RowInsert(qint64 key, const QVariantMap& values)
    {
        QJsonObject row = QJsonDocument::fromJson(JournalRecord(ItemType::Staff, key).toUtf8()).object();
        for (auto it = values.begin(); it != values.end(); ++it) row.insert(it.key(), QJsonValue::fromVariant(*it));
        QStringList names;
        QVariantList params;
        for (auto it = row.begin(); it != row.end(); ++it) {
            names << QLatin1Char('`') + it.key() + QLatin1Char('`');
            params << it.value().toVariant();
        }
        return {QStringLiteral("INSERT INTO staff (") + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                    QStringList(params.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'),
                params};
    }
    // Another workstation draws the person's barcode, which journals nothing.
    void OtherDrawsBarcode() const
    {
        auto other = TestDB::OpenSecondConnection();
        ASSERT_EQ(People::Detail::DrawBarcodeOn(*other, person_), 1);
    }

    qint64 person_ = 0;
    QString record_;

private:
    struct {
        qint64 user;
        bool admin;
        bool update;
    } saved_{};
};

// The entry changed the first name; another user changed only the last name
// since. Only the first name is compared and written back, so nothing is
// asked and the other change stays; the stamps are the image's, Seq moves on.
TEST_F(UndoSince, AnotherUsersChangeOfOtherColumnsIsKeptWithoutAQuestion)
{
    const qint64 entry = SaveHere("Firstname", QStringLiteral("Anna"));
    OtherSaves("Lastname", QStringLiteral("Jones"));
    const qint64 seq = Count(QStringLiteral("SELECT Seq FROM staff WHERE StaffID=?"), {person_});

    ScopedPrompter prompter;  // no message expected
    EXPECT_TRUE(UndoLogEntry(entry));
    EXPECT_EQ(Column("Firstname"), "Ann");
    EXPECT_EQ(Column("Lastname"), "Jones");
    EXPECT_EQ(Column("UpdateBy"), "3");
    EXPECT_EQ(Select(QStringLiteral("SELECT UpdateDate FROM staff WHERE StaffID=?"), {person_})
                  .Column(0)
                  .DateTimeValue(),
              QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
    EXPECT_EQ(Count(QStringLiteral("SELECT Seq FROM staff WHERE StaffID=?"), {person_}), seq + 1);
    EXPECT_EQ(Undoable(entry), 0);
}

// A barcode drawn after the entry moves the row's Seq without a journal
// entry: the undo cannot tell that change from its own, so it asks before it
// writes, and a Skip leaves both.
TEST_F(UndoSince, AChangeNoJournalEntryShowsIsAskedAboutBeforeAnythingIsWritten)
{
    struct Case {
        const char* what;
        bool laterLoggedChange;  // another user's journalled save after the barcode
    };
    for (const Case& c : {Case{"a barcode drawn", false}, Case{"a barcode drawn, then a logged change", true}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE staff SET Firstname='Ann', Lastname='Smith', Barcode=0, "
                                                    "Seq=Seq+1 WHERE StaffID=?"),
                                     {person_}));
        const qint64 entry = SaveHere("Firstname", QStringLiteral("Anna"));
        OtherDrawsBarcode();
        if (c.laterLoggedChange) OtherSaves("Lastname", QStringLiteral("Jones"));
        const QString question = record_ + QStringLiteral(" was changed after \"Updated Anna\"");
        {
            ScopedPrompter prompter;
            prompter->ExpectPrefix(question, 2, kIconQuestion);  // Skip
            const LogStore::UndoResult result = LogStore::UndoEntries({entry});
            EXPECT_EQ(result.Outcome, LogStore::UndoOutcome::NotUndone);
            EXPECT_TRUE(result.Explanation.startsWith(QStringLiteral("\"Updated Anna\" was not undone: ") + record_))
                << result.Explanation.toStdString();
            EXPECT_EQ(Column("Firstname"), "Anna");
            EXPECT_EQ(Column("Barcode"), "1");
            EXPECT_EQ(Undoable(entry), 1);
        }
        {
            ScopedPrompter prompter;
            prompter->ExpectPrefix(question, 1, kIconQuestion);  // Overwrite: the user agreed
            EXPECT_TRUE(UndoLogEntry(entry));
            EXPECT_EQ(Column("Firstname"), "Ann");
            EXPECT_EQ(Undoable(entry), 0);
        }
        if (c.laterLoggedChange) {
            EXPECT_EQ(Column("Lastname"), "Jones") << "a later change of another column stays";
        }
    }
}

// While the question waits, another workstation deletes the person and makes
// a new one under the same key. The undo's write finds another record there,
// tells it as gone and leaves the new person as made, whether the deletion
// was journalled or not.
TEST_F(UndoSince, ARowDeletedAndMadeAgainUnderItsKeyWhileTheQuestionWaitsIsToldAsGone)
{
    struct Case {
        const char* what;
        bool journalled;  // the deletion left its journal entry
        qint64 newSeq;    // the new row's Seq
        bool viaLog;      // undone from the change-log viewer (else one entry on its own)
    };
    const Case cases[] = {
        {"deleted without a journal entry, new row at Seq 0", false, 0, true},
        {"deleted with its journal entry, new row edited often", true, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDB::AdminExecute(QStringLiteral("DELETE FROM log"));
        TestDB::AdminExecute(QStringLiteral("DELETE FROM staff"));
        TestDB::InsertRecord(ItemType::Staff, {{QStringLiteral("StaffID"), person_},
                                               {QStringLiteral("Firstname"), QStringLiteral("Ann")},
                                               {QStringLiteral("Lastname"), QStringLiteral("Smith")},
                                               {QStringLiteral("Seq"), 5}});
        const qint64 entry = SaveHere("Firstname", QStringLiteral("Anna"));
        OtherDrawsBarcode();
        const std::pair<QString, QVariantList> newPerson =
            RowInsert(person_, {{"Firstname", "Zed"}, {"Lastname", "New"}, {"Notes", "Zed's notes"},
                                {"UpdateBy", 43}, {"Seq", c.newSeq}});
        const auto replace = [&](const MessageRequest&) {
            auto other = TestDB::OpenSecondConnection();
            if (c.journalled)
                other->Execute(QStringLiteral("INSERT INTO log (FN, ItemType, RecordID, AllowUndo, UserID, LogDate, "
                                              "LogInfo, JournalBI) VALUES (106, ?, ?, 1, 43, NOW(), 'Deleted', ?)"),
                               {ItemType::Staff, person_, JournalRecord(ItemType::Staff, person_)});
            other->Execute(QStringLiteral("DELETE FROM staff WHERE StaffID=?"), {person_});
            other->Execute(newPerson.first, newPerson.second);
        };
        const QString gone = QStringLiteral("\"Updated Anna\" was not undone: ") + record_ +
                             QStringLiteral(" no longer exists.");
        ScopedPrompter prompter;
        prompter->ExpectPrefix(record_ + QStringLiteral(" was changed after"), 1, kIconQuestion).WhileShown(replace);
        if (c.viaLog) {
            const LogStore::UndoResult result = LogStore::UndoEntries({entry});
            EXPECT_EQ(result.Outcome, LogStore::UndoOutcome::NotUndone);
            EXPECT_EQ(result.Explanation, gone);
        } else {
            prompter->Expect(gone, 1, kIconCaution);
            EXPECT_FALSE(UndoLogEntry(entry));
        }
        EXPECT_EQ(Column("Firstname"), "Zed");
        EXPECT_EQ(Column("Notes"), "Zed's notes");
        EXPECT_EQ(Undoable(entry), 1);
    }
}

// An Add makes a row of defaults ("[New]") that journals nothing; the first
// save journals that row as the record before the update. Undoing that entry
// would leave the record as an empty shell, so it is refused and the user is
// told to delete the record instead.
TEST_F(UndoSince, TheEntryThatGaveANewRecordItsFirstValuesIsRefused)
{
    const qint64 area = Data::NewRecord(ItemType::Area);
    ASSERT_GT(area, 0);
    WriteLog(1, ItemType::Area, QStringLiteral("U"), area, QStringLiteral("Updated Lake"));
    const qint64 entry = LastLogID();
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE area SET Name='Lake', Seq=Seq+1 WHERE AreaID=?"), {area}));
    const QString told = QStringLiteral("\"Updated Lake\" was not undone: it gave Area %1 its first values. "
                                        "Delete the record instead.")
                             .arg(area);
    {
        ScopedPrompter prompter;
        prompter->Expect(told, 1, kIconCaution);
        EXPECT_FALSE(UndoLogEntry(entry));
    }
    const LogStore::UndoResult result = LogStore::UndoEntries({entry});
    EXPECT_EQ(result.Outcome, LogStore::UndoOutcome::NotUndone);
    EXPECT_EQ(result.Message, "Nothing was undone.");
    EXPECT_EQ(result.Explanation, told);
    EXPECT_EQ(Text(QStringLiteral("SELECT Name FROM area WHERE AreaID=?"), {area}), "Lake");
    EXPECT_EQ(Undoable(entry), 1);
}

}  // namespace
