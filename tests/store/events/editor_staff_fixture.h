#pragma once
// The editor's staff pane on the fixture's event (editor_fixture.h).

#include "events/editor_fixture.h"

#include "events/EditorChanges.h"
#include "events/EventEditorModel.h"

namespace EditorFixture {

// The editor's event, with Ann (level 1) and Ben (level 2, flagged) of the
// event's department and Cal (level 3) of another one on it. Dot is free, Cid
// is a camper (type 14), Lou arrives after the event.
class EditorStaff : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ann_ = ev.Staff[0];
        ben_ = ev.Staff[1];
        cal_ = ev.OtherDeptStaff;
        event_ = ev.EventID;
        dot_ = Staff(QStringLiteral("Dot"), QStringLiteral("Drew"), {{QStringLiteral("Dept2ID"), ev.Camp.Dept}});
        cid_ = Person(QStringLiteral("Cid"), QStringLiteral("Cole"), 14, {{QStringLiteral("BunkID"), ev.Bunks[0]}});
        lou_ = Staff(QStringLiteral("Lou"), QStringLiteral("Late"),
                     {{QStringLiteral("StartDate"), SQLDate(DateOfDay(10))}, {QStringLiteral("Dept1ID"), ev.Camp.Dept}});
        editor_.EventID = event_;
    }
    bool Load() { return editor_.Stkt.Load(event_); }
    qint64 Row(qint64 staffId) const { return editor_.Stkt.Find(staffId); }

    Events::EventEditorModel editor_;
    qint64 event_ = 0, ann_ = 0, ben_ = 0, cal_ = 0, dot_ = 0, cid_ = 0, lou_ = 0;
};

}  // namespace EditorFixture
