#pragma once
// The editor's event (editor_fixture.h) with the preparation warnings set in
// the database and a user "Lee Loader" logged in; Loaded() loads an event into
// a fresh model, Prepared() marks the event's medication or meals prepared.

#include "events/editor_fixture.h"

#include "data/DBParams.h"
#include "events/EventEditorLoad.h"
#include "events/EventEditorModel.h"

namespace EditorFixture {

inline const QString kMedText = QStringLiteral("Meds are ready. ");
inline const QString kMealText = QStringLiteral("Meals are ready.");

class EditorLoadTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        Data::SetDBParam(QStringLiteral("MedPrepWarning"), kMedText);
        Data::SetDBParam(QStringLiteral("MealPrepWarning"), kMealText);
        userId_ = Make(ItemType::User, {{QStringLiteral("Fullname"), QStringLiteral("Lee Loader")}});
        LogIn(userId_, true, 0);
    }

    Events::EventEditorModel Loaded(qint64 eventId, Events::EditorLoadResult expected = Events::EditorLoadResult::Loaded)
    {
        Events::EventEditorModel model;
        model.EventID = eventId;
        EXPECT_EQ(Events::LoadEditedEvent(model), expected);
        return model;
    }

    void Prepared(const char* table, const char* userColumn)
    {
        const QString user = QLatin1String(userColumn);
        const QString date = QString(user).replace(QStringLiteral("UserID"), QStringLiteral("Date"));
        const QDateTime when(QDate(2024, 7, 1), QTime(9, 30));
        ASSERT_TRUE(Data::SQLExecute(
            QStringLiteral("INSERT INTO %1 (EventID, %2, %3, UpdateBy, UpdateDate, Seq) VALUES (?,?,?,?,?,0)")
                .arg(QLatin1String(table), user, date),
            {ev.EventID, userId_, when, userId_, when}));
    }

    qint64 userId_ = 0;
};

}  // namespace EditorFixture
