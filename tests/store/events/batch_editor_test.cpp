// A batch change and an event editor open on the same event.

#include "events/BatchActions.h"
#include "events/EventEditorLoad.h"
#include "events/EventEditorModel.h"
#include "events/EventEditorSave.h"

#include "data/MessageBox.h"
#include "events/editor_fixture.h"
#include "model/people_fixture.h"
#include "support/ScriptedPrompter.h"

namespace {

using EditorFixture::EditorTest;

class BatchOverEditor : public EditorTest {};

// The batch moves Seq on: the editor that read the event before cannot save
// its older values over the change.
TEST_F(BatchOverEditor, AnEditorOpenedBeforeAChangeRefusesItsSave)
{
    Events::EventEditorModel m;
    m.EventID = ev.EventID;
    ASSERT_EQ(Events::LoadEditedEvent(m), Events::EditorLoadResult::Loaded);
    BatchEvents::ChangeChoices hide;
    hide.Hidden = {1, 1};
    ASSERT_EQ(BatchEvents::ChangeEvents({ev.EventID}, hide).Written, 1);
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix("Cannot save this event because it has been changed by ", 1, kIconStop);
        EXPECT_FALSE(Events::SaveEditedEvent(m));
    }
    EXPECT_EQ(PeopleFixture::Count("SELECT HiddenEvent FROM event WHERE EventID=?", {ev.EventID}), 1);
}

}  // namespace
