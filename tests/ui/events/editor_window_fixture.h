#pragma once
// The editor's event (tests/store/events/editor_fixture.h) with an editor
// window opened on it.

#include "events/editor_fixture.h"
#include "ui/events/frmEvent.h"

#include <QCoreApplication>
#include <QPointer>

namespace EditorFixture {

// The fixture with an editor window opened on an event (the fixture's own by
// default), as the grid opens it; the window goes with the test.
class EditorWindowTest : public EditorTest {
protected:
    void TearDown() override
    {
        delete window.data();
        EditorTest::TearDown();
    }

    frmEvent* Open(qint64 eventId = 0)
    {
        window = frmEvent::OpenEditor(eventId != 0 ? eventId : ev.EventID);
        QCoreApplication::processEvents();
        return window.data();
    }

    QPointer<frmEvent> window;
};

}  // namespace EditorFixture
