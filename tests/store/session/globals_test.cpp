// The session's pointer cursor, the names kept in the window-place slots and
// the table of window places.

#include "data/Data.h"
#include "data/WaitCursor.h"
#include "session/Globals.h"
#include "data/ScreenGeometry.h"
#include "data/WaitCursor.h"
#include "session/WindowPlacement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// ---------------------------------------------------------------- pointer

class PointerCursor : public ::testing::Test {
protected:
    // The lock flag and Qt's override-cursor stack belong to the whole process, so both are reset
    // here. This runs even when a failed ASSERT has left the test body early, and the next test
    // then starts unlocked with an empty stack.
    void TearDown() override
    {
        Globals::CursorLocked = false;
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    // Counts the override cursors by popping them one at a time until Qt reports none. The stack
    // is empty afterwards, so a test can only use this as its last look at the cursor.
    static int Depth()
    {
        int depth = 0;
        while (QGuiApplication::overrideCursor()) {
            QGuiApplication::restoreOverrideCursor();
            ++depth;
        }
        return depth;
    }
};

TEST_F(PointerCursor, DropsEveryOverrideCursorUnlessLocked)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    Globals::CursorLocked = true;
    // Under the lock the call must not pop even one level: the busy cursor pushed last still has
    // to be on top.
    Globals::SetPointerCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);

    Globals::CursorLocked = false;
    // One unlocked call clears both levels. Popping just the top would leave the first wait cursor
    // showing.
    Globals::SetPointerCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Globals::SetPointerCursor();  // nothing left to drop
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(PointerCursor, WaitCursorDoesNotNestSoOnePointerCallEndsIt)
{
    Globals::SetWaitCursor();
    Globals::SetWaitCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Globals::SetPointerCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Over a cursor someone else set, the wait cursor takes its place, one level deep.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    Globals::SetWaitCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // One level means the cross cursor was replaced. A plain push on top of it would give 2.
    EXPECT_EQ(Depth(), 1);
}

TEST_F(PointerCursor, WhileLockedNeitherCallChangesTheCursor)
{
    Globals::CursorLocked = true;
    // The lock also stops a wait cursor from appearing, so with an empty stack there is still
    // nothing to see after this call.
    Globals::SetWaitCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Globals::CursorLocked = false;
    Globals::SetWaitCursor();
    Globals::CursorLocked = true;
    // The wait cursor was set before the lock came on, and the locked pointer call has to leave it
    // showing. Only the unlocked call below removes it.
    Globals::SetPointerCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    Globals::CursorLocked = false;
    Globals::SetPointerCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Qt returns null when no override cursor is set, so the pointer is tested before its shape is
// read.
bool Waiting() { return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor; }

TEST_F(PointerCursor, NestedGuardsPutThePointerBackOnlyAtTheOuterEnd)
{
    {
        const Globals::WaitCursor outer;
        EXPECT_TRUE(Waiting());
        {
            const Globals::WaitCursor inner;
            // The guards share one static count: outer makes it 1 and inner 2. The wait may end
            // only when the count is back at 0.
            EXPECT_EQ(Globals::WaitCursor::Depth(), 2);
        }
        EXPECT_TRUE(Waiting()) << "an inner end leaves the outer wait on";
        // A message put the pointer back meanwhile: the next guard shows the wait again.
        Globals::SetPointerCursor();
        // The guard count is still 1 here although the cursor is gone, so a new guard cannot show
        // the wait only when the count rises from 0. At the closing brace this guard ends before
        // outer, and outer's end brings the pointer back.
        const Globals::WaitCursor again;
        EXPECT_TRUE(Waiting());
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Globals::WaitCursor::Depth(), 0);

    // Left by an exception, as by an early return.
    try {
        const Globals::WaitCursor waiting;
        // Unwinding destroys the guard before the handler is entered, so the cursor and the count
        // are already restored when the checks below run.
        throw std::runtime_error("query failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Globals::WaitCursor::Depth(), 0);
}

TEST_F(PointerCursor, ReleaseEndsTheWaitOnceBeforeTheScopeEnds)
{
    {
        Globals::WaitCursor waiting;
        waiting.Release();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the pointer is back for a message";
        // The first release took the count from 1 to 0. A second one, and later the destructor,
        // must not take it below 0, or the next guard would start from a wrong count.
        waiting.Release();
        EXPECT_EQ(Globals::WaitCursor::Depth(), 0);
    }
    EXPECT_EQ(Globals::WaitCursor::Depth(), 0) << "the end after a release counts nothing";

    // Inside a longer wait a release only ends this guard's part.
    const Globals::WaitCursor outer;
    {
        Globals::WaitCursor inner;
        // The count goes from 2 to 1 here, and outer still holds the wait. The guard called later
        // makes it 2 again; at the brace only later's end counts, because inner has already given
        // up its part, which leaves 1.
        inner.Release();
        EXPECT_TRUE(Waiting());
        const Globals::WaitCursor later;
        EXPECT_EQ(Globals::WaitCursor::Depth(), 2);
    }
    EXPECT_EQ(Globals::WaitCursor::Depth(), 1);
    EXPECT_TRUE(Waiting());
}

TEST_F(PointerCursor, AHoldingGuardLocksThePointerAndGivesTheLockBack)
{
    {
        // A guard built with kHold also sets CursorLocked, so a SetPointerCursor call made by some
        // step of the action cannot end the wait early. An ordinary guard has no such hold, as the
        // nested test shows.
        const Globals::WaitCursor holding(Globals::WaitCursor::kHold);
        EXPECT_TRUE(Globals::CursorLocked);
        Globals::SetPointerCursor();  // a step inside the action
        EXPECT_TRUE(Waiting());
    }
    EXPECT_FALSE(Globals::CursorLocked);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Begun while someone else locks the pointer, it leaves the lock on and the pointer alone.
    Globals::CursorLocked = true;
    { const Globals::WaitCursor holding(Globals::WaitCursor::kHold); }
    // The guard puts back the lock state it found, which is not always unlocked. Clearing the lock
    // here would release it under whoever set it.
    EXPECT_TRUE(Globals::CursorLocked);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ScreenGeometryName, IsCutToTwentyBytesWithoutSplittingACharacter)
{
    Data::ScreenGeometry place;
    // Exactly at the limit: 20 ASCII characters are 20 bytes, so nothing is cut.
    place.SetName("frmSelectCamperEvent");  // the longest window name, 20 characters
    EXPECT_EQ(place.GetName(), "frmSelectCamperEvent");
    place.SetName("frmAVeryLongWindowNameIndeed");
    // The name has 28 bytes, and the first 20 end after the "Na" of "Name".
    EXPECT_EQ(place.GetName(), "frmAVeryLongWindowNa");
    place.SetName(QString::fromUtf8("frmCaf\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"));  // 6 + 7x2 bytes
    EXPECT_EQ(place.GetName(), QString::fromUtf8("frmCaf\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"));
    place.SetName(QString::fromUtf8("frmCafe\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"));  // 21 bytes
    EXPECT_EQ(place.GetName(), QString::fromUtf8("frmCafe\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"));
}

TEST(WindowPlacementTable, EverySlotButFiftyFiveHasItsWindowsAndOnlyTwoSlotsAreShared)
{
    const auto& places = Globals::WindowPlaces();
    QSet<QString> classes;
    QMap<int, int> perSlot;
    int desktop = 0;
    for (const auto& place : places) {
        SCOPED_TRACE(place.Window);
        // A window class may appear once only, because FindWindowPlace looks a place up by this
        // name and returns a single entry.
        EXPECT_FALSE(classes.contains(QLatin1String(place.Window)));
        classes.insert(QLatin1String(place.Window));
        // ScreenGeometry::SetName keeps at most 20 bytes, so a longer key would not come back from
        // it whole.
        EXPECT_LE(qstrlen(place.KeyName), 20u);
        EXPECT_GE(place.LayoutVersion, 1);
        ++perSlot[place.Slot];
        desktop += place.Desktop ? 1 : 0;
    }
    for (int slot = 0; slot < Data::kScreenGeometrySlots; ++slot) {
        const int expected = slot == 55 ? 0 : (slot == 50 || slot == 54) ? 2 : 1;
        // QMap::value gives 0 for a slot without an entry, so the empty slot 55 is checked in the
        // same way as the others, without adding a key to the map.
        EXPECT_EQ(perSlot.value(slot), expected) << "slot " << slot;
    }
    EXPECT_EQ(desktop, 5);
    // The lookup goes by window class, while the stored key may differ from it: these three pairs
    // pin down keys that cannot be derived from the class name by one rule.
    EXPECT_EQ(QLatin1String(Globals::FindWindowPlace("Debug")->KeyName), "frmDebug");
    EXPECT_EQ(QLatin1String(Globals::FindWindowPlace("frmLocation")->KeyName), "frmLoc");
    EXPECT_EQ(QLatin1String(Globals::FindWindowPlace("frmEventBatch")->KeyName), "frmBatchEvents");
    // A window without a place gives null, so a caller has to test the result before using it.
    EXPECT_EQ(Globals::FindWindowPlace("frmCamperView"), nullptr);
}

}  // namespace
