// The window's own control classes (the weak window link, the index), the
// hover timer, the tab bar's events, and the version check, which never makes
// the window wait for the web site.

#include "mainwindow/MainWindowTestSupport.h"

#include "data/Version.h"
#include "data/VersionCheck.h"
#include "support/ScriptedPrompter.h"
#include "ui/controls/MainControls.h"
#include "ui/controls/TabButton.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QNetworkProxy>
#include <QToolButton>

namespace {

using namespace MainWindowTest;

class MainWindowControls : public MainWindowFixture {};

TEST_F(MainWindowControls, TheWindowLinkIsWeakAndReplaceable)
{
    frmMain::timGrid_ timer;
    frmMain::urlVersion_ connection;
    frmMain::tabMain_ bar;
    for (frmMain::WindowChild* child :
         std::initializer_list<frmMain::WindowChild*>{&timer, &connection, &bar}) {
        EXPECT_EQ(child->Window(), nullptr) << "before the link is set";
        child->SetIndex(4);
        EXPECT_EQ(child->Index, 4);
    }
    frmMain* first = Make();
    frmMain* second = Make();
    timer.SetWindow(first);
    EXPECT_EQ(timer.Window(), first);
    timer.SetWindow(second);
    EXPECT_EQ(timer.Window(), second);
    bar.SetWindow(second);
    delete second;
    EXPECT_EQ(timer.Window(), nullptr) << "the window is gone";
    EXPECT_EQ(bar.Window(), nullptr);

    // A window's own controls know it.
    EXPECT_EQ(first->timGrid->Window(), first);
    EXPECT_EQ(first->tabMain->Window(), first);
    EXPECT_EQ(first->urlVersion->Window(), first);
}

TEST_F(MainWindowControls, TheHoverTimerFiresOnceAfterTheMouseHasRestedForOnePeriod)
{
    Data::GridHoverTimer = 300;
    frmMain* w = Open();
    QTimer* timer = w->timGrid;
    ASSERT_EQ(timer->interval(), 300);
    int fired = 0;
    QObject::connect(timer, &QTimer::timeout, [&] { ++fired; });
    auto move = [&](int x, int y) {
        QMouseEvent event(QEvent::MouseMove, QPointF(x, y), w->Grid->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w->Grid, &event);
    };
    // Moving on without stopping: each movement starts the countdown afresh.
    // Checked by the time left against a deadline set just before the
    // movement, with no events run in between, so a busy machine can neither
    // end a countdown between two movements nor make a restart look late. A
    // coarse timer may end up to a twentieth of its period early.
    const int early = timer->interval() / 20 + 2;
    move(10, 40);
    ASSERT_TRUE(timer->isActive());
    for (int x = 13; x <= 22; x += 3) {
        const int before = timer->remainingTime();
        while (timer->isActive() && timer->remainingTime() > before - 100) {
            // part of the countdown goes by
        }
        const QDeadlineTimer restarted(timer->interval());
        move(x, 40);
        EXPECT_GE(timer->remainingTime(), restarted.remainingTime() - early) << "movement to " << x;
    }
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(timer->isActive());
    // Resting: one countdown ends, then the timer is off.
    ASSERT_TRUE(SpinUntil([&] { return fired > 0; }, 30000));
    EXPECT_FALSE(timer->isActive());
    Spin(2 * timer->interval());
    EXPECT_EQ(fired, 1);
}

TEST_F(MainWindowControls, TheTabBarsEventsSetTheGridAndThePanel)
{
    frmMain* w = Open();
    // A bunk tab turns the panel to the bunks page, a person tab to People with Staff or Camper.
    TabButton* bunk = w->tabMain->AddTab(QStringLiteral("Lakeside"));
    bunk->SetRecordType(10005);
    bunk->SetRecordID(7);
    bunk->SetAllEvents(true);
    TabButton* person = w->tabMain->AddTab(QStringLiteral("Robin Lake"));
    person->SetRecordType(10002);
    person->SetRecordID(12);
    person->SetIsCamper(true);
    person->SetAllEvents(false);
    w->txtEventDetail->setPlainText(QStringLiteral("Archery, Week 1"));

    w->tabMain->SetCurrentButton(person);
    EXPECT_EQ(w->tabSelector->currentIndex(), 1);
    EXPECT_TRUE(w->radCamper[1]->isChecked());
    EXPECT_FALSE(w->chAllEvents->isChecked());
    EXPECT_EQ(w->txtEventDetail->toPlainText(), QString()) << "another tab empties the event detail";
    EXPECT_EQ(w->FilePrint()->text(), QStringLiteral("Print Robin Lake"));

    const qint64 drawings = w->GridDrawings();
    w->tabMain->SetCurrentButton(bunk);
    EXPECT_EQ(w->tabSelector->currentIndex(), 0);
    EXPECT_TRUE(w->chAllEvents->isChecked());
    EXPECT_EQ(w->FilePrint()->text(), QStringLiteral("Print Cabin Lakeside"));
    EXPECT_EQ(w->GridDrawings(), drawings + 1);

    // Every tab whose search is on is a criterion; removing tabs redraws.
    person->SetSearchEnabled(true);
    EXPECT_GT(w->GridDrawings(), drawings + 1);
    w->tabMain->RemoveAllTabs();
    EXPECT_EQ(w->FilePrint()->text(), QStringLiteral("Print Cabin Lakeside")) << "nothing puts the caption back";
}

class VersionCheckFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        Data::UpdateSiteAddress = server.Address();
    }
    frmMain* OpenLocal()
    {
        frmMain* w = Make();
        // The test server is local.
        w->urlVersion->setProxy(QNetworkProxy::NoProxy);
        w->show();
        QApplication::processEvents();
        return w;
    }
    VersionServer server;
};

TEST_F(VersionCheckFixture, AServerThatNeverAnswersLeavesTheWindowResponsiveUntilTheTimeOut)
{
    server.Silent = true;
    frmMain* w = OpenLocal();
    // Long enough that a busy machine does not reach it while the window's
    // work is checked below.
    w->VersionTimeoutMs = 3000;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(w->HelpCheckForUpdates_Action());
    EXPECT_TRUE(w->VersionCheckRunning()) << "the command returns before any answer or time-out";
    EXPECT_FALSE(w->CheckVersion(true)) << "one check at a time";

    // While the request waits, the window goes on with its work.
    ASSERT_TRUE(SpinUntil([&] { return server.Requests > 0; }));
    w->tbText->click();
    EXPECT_EQ(Data::PrintTo, 3);
    bool tick = false;
    QTimer::singleShot(20, [&] { tick = true; });
    EXPECT_TRUE(SpinUntil([&] { return tick; }, 30000));
    EXPECT_TRUE(w->VersionCheckRunning());

    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("No internet connection or unable to check version."), 1, kIconStop);
    EXPECT_TRUE(SpinUntil([&] { return !w->VersionCheckRunning(); }, 30000));
    EXPECT_GE(clock.elapsed(), 2000) << "not before the time-out (a timer this long may end half a second early)";
}

TEST_F(VersionCheckFixture, TheAnswerIsDealtWithWhenItComes)
{
    frmMain* w = OpenLocal();
    struct Case {
        QByteArray Body;
        bool Announce;
        const char* Message;  // nullptr: nothing is said
        int Answer;
    };
    const Case cases[] = {
        {VersionText().toUtf8(), true, "You are running the latest version of Brellwick.", 1},
        {VersionText().toUtf8() + "\n", false, nullptr, 0},
        {"0.1", true, "You are running the latest version of Brellwick.", 1},
        {"99.0", false, "A newer version of Brellwick is available from from\n", 2},
        {"", false, "No internet connection or unable to check version.", 1},
        {"this is not a version", true, "Unable to check version, unrecognized response from server", 1},
    };
    for (const Case& c : cases) {
        server.Body = c.Body;
        ScopedPrompter prompter;
        if (c.Message) prompter->ExpectPrefix(QLatin1String(c.Message), c.Answer);
        ASSERT_TRUE(w->CheckVersion(c.Announce)) << c.Body.constData();
        ASSERT_TRUE(SpinUntil([&] { return !w->VersionCheckRunning(); })) << c.Body.constData();
        EXPECT_EQ(prompter->Seen().size(), c.Message ? 1u : 0u) << c.Body.constData();
    }
}

TEST_F(VersionCheckFixture, OpeningChecksOnlyWhenTheLastCheckIsMoreThanAWeekOld)
{
    server.Body = VersionText().toUtf8();
    const QDateTime now = QDateTime::currentDateTime();
    // Two days ago: no request.
    Data::UpdatesChecked = now.addDays(-2);
    frmMain* recent = OpenLocal();
    EXPECT_FALSE(recent->VersionCheckRunning());
    EXPECT_EQ(Data::UpdatesChecked, now.addDays(-2));

    // No check recorded at all (no program start behind the window): no request either.
    Data::UpdatesChecked = QDateTime();
    EXPECT_FALSE(OpenLocal()->VersionCheckRunning());

    // Eight days ago: a quiet check when the program is current, and the time of it kept.
    Data::UpdatesChecked = now.addDays(-8);
    frmMain* old = Make();
    old->urlVersion->setProxy(QNetworkProxy::NoProxy);
    old->show();
    EXPECT_TRUE(old->VersionCheckRunning()) << "opening does not wait for the answer";
    EXPECT_GE(Data::UpdatesChecked, now);
    ASSERT_TRUE(SpinUntil([&] { return !old->VersionCheckRunning(); }));
    EXPECT_EQ(server.Requests, 1);
}

}  // namespace
