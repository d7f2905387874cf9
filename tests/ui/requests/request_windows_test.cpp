// The request windows offscreen: codes scanned and ended by Return choose,
// save and keep the focus in the scan field; the per-event window's Schedule
// and Unschedule passes clear the ticks and renew the counts line.

#include "scheduling/signup_camp.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/controls/SwitchButton.h"
#include "ui/requests/frmCamperSchedEvent.h"
#include "ui/requests/frmRequests.h"
#include "ui/requests/frmRequestsSimple.h"
#include "ui/widgets/QtPrompter.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace SignupFixture;
using PeopleFixture::Count;

// Types the code into the scan field and ends it with Return, as the scanner does.
void Scan(QLineEdit* field, const QString& code)
{
    field->setText(code);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(field, &press);
}

// Types on the widget as a keyboard-wedge scanner does: a key press for each
// character, then Return when the code is ended.
void Type(QWidget* target, const QString& text, bool ended = true)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
    }
    if (!ended) return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(target, &press);
}

class RequestWindows : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeSignupCamp();
        LogIn();
        for (size_t i = 0; i < camp.Campers.size(); ++i)
            TestDB::SetColumns(ItemType::Staff, camp.Campers[i], {{QStringLiteral("Barcode"), 100 + static_cast<int>(i)}});
    }
    void TearDown() override
    {
        delete frmRequests::OpenInstance();
        delete frmRequestsSimple::OpenInstance();
        delete frmCamperSchedEvent::OpenInstance();
        DatabaseTest::TearDown();
    }
    static void ChooseType(QComboBox* popup, qint64 eTypeId)
    {
        popup->setCurrentIndex(popup->findData(QVariant::fromValue<qlonglong>(eTypeId)));
    }
    // The requests the windows saved (the camp's own have Seq 0).
    qint64 Requests(qint64 eventId, qint64 camper, qint64 choice)
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM request WHERE EventID=? AND CamperStaffID=? AND Choice=? AND "
                                    "Seq=1"),
                     {eventId, camper, choice});
    }
    SignupCamp camp;
};

TEST_F(RequestWindows, ScannedCodesChooseAndSaveWithTheFocusInTheScanField)
{
    frmRequests* window = frmRequests::Instance();
    window->show();
    EXPECT_EQ(window->focusWidget(), window->txtBarcode);
    ChooseType(window->cbxEType, camp.Elective);
    const qint64 craft = camp.Electives[2];
    const qint64 before = Count(QStringLiteral("SELECT COUNT(*) FROM request"));

    Scan(window->txtBarcode, QStringLiteral("c101"));  // Ben
    EXPECT_EQ(window->cbxCamper->currentData().toLongLong(), camp.Campers[1]);
    EXPECT_TRUE(window->txtBarcode->text().isEmpty());
    Scan(window->txtBarcode, QStringLiteral("102"));  // Cid goes with him
    Scan(window->txtBarcode, QStringLiteral("C999"));  // names nobody: no friend
    ASSERT_EQ(window->lstGoWith->topLevelItemCount(), 1);
    Scan(window->txtBarcode, QStringLiteral("H2"));
    EXPECT_EQ(window->txtChoice->text(), QStringLiteral("2"));
    Scan(window->txtBarcode, QStringLiteral("E") + QString::number(craft));

    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM request")), before + 1);
    EXPECT_EQ(Requests(craft, camp.Campers[1], 2), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM gowith WHERE CamperStaffID=?"), {camp.Campers[2]}), 1);
    EXPECT_EQ(window->txtChoice->text(), QStringLiteral("1"));
    EXPECT_EQ(window->cbxEvents->currentIndex(), -1);
    EXPECT_EQ(window->lstGoWith->topLevelItemCount(), 0);
    EXPECT_EQ(window->cbxCamper->currentData().toLongLong(), camp.Campers[1]);
    EXPECT_EQ(window->lstRequests->topLevelItemCount(), 51);
    EXPECT_FALSE(window->UpdateInfo->text().isEmpty());
    EXPECT_EQ(window->focusWidget(), window->txtBarcode);

    // "U" saves again for the same event; "Q" ends the camper and clears the friends.
    Scan(window->txtBarcode, QStringLiteral("U"));
    EXPECT_EQ(Requests(craft, camp.Campers[1], 1), 1);
    Scan(window->txtBarcode, QStringLiteral("C103"));
    Scan(window->txtBarcode, QStringLiteral("Q"));
    EXPECT_EQ(window->cbxCamper->currentIndex(), -1);
    EXPECT_EQ(window->lstGoWith->topLevelItemCount(), 0);
}

TEST_F(RequestWindows, TheSingleChoiceWindowSavesEachScannedCamper)
{
    frmRequestsSimple* window = frmRequestsSimple::Instance();
    window->show();
    ChooseType(window->cbxEType, camp.Elective);
    const qint64 craft = camp.Electives[2];
    Scan(window->txtBarcode, QStringLiteral("E") + QString::number(craft));  // no camper yet: nothing saved
    Scan(window->txtBarcode, QStringLiteral("C103"));
    Scan(window->txtBarcode, QStringLiteral("103"));
    EXPECT_EQ(Requests(craft, camp.Campers[3], 1), 2);
    EXPECT_EQ(window->focusWidget(), window->txtBarcode);

    // Removing the newest request, after the question.
    window->lstRequests->setCurrentItem(window->lstRequests->topLevelItem(0));
    const int rows = window->lstRequests->topLevelItemCount();
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Really remove this Request?"), 1);
        window->cmdRemoveRequest->click();
    }
    EXPECT_EQ(window->lstRequests->topLevelItemCount(), rows - 1);
    EXPECT_EQ(Requests(craft, camp.Campers[3], 1), 1);
}

// The message about a camper who may not join the event does not swallow the
// codes scanned while it is up: the scanner's Return does not answer it, the
// user's does, and then the codes are carried out in the order scanned, also
// past a further message one of them brings; a code only begun waits in the
// scan field.
TEST_F(RequestWindows, CodesScannedWhileTheIneligibleCamperMessageIsUpAreKept)
{
    frmRequestsSimple* window = frmRequestsSimple::Instance();
    window->show();
    ChooseType(window->cbxEType, camp.Elective);
    const qint64 swim = camp.Electives[4];  // day 2 B, for girls only
    Scan(window->txtBarcode, QStringLiteral("E") + QString::number(swim));

    // Shows the message as the program does and types on it: the codes
    // scanned, the user's Return, then the beginning of one more code.
    std::vector<std::pair<int, int>> answers;  // by the scanner, by the user
    const auto scannedMeanwhile = [&](QStringList codes, QString begun) {
        return [&answers, codes, begun](const MessageRequest& request) {
            QMessageBox box;
            ButtonSet buttons;
            ConfigureMessageBox(box, request, buttons);
            box.show();
            for (const QString& code : codes) Type(&box, code);
            const int byScanner = MessageBoxResult(box.clickedButton(), buttons);
            Type(&box, QString());
            answers.emplace_back(byScanner, MessageBoxResult(box.clickedButton(), buttons));
            if (!begun.isEmpty()) Type(&box, begun, false);
        };
    };
    ScopedPrompter prompter;
    const QString refused = QStringLiteral("Event is for girls only");
    prompter->ExpectPrefix(refused, 1, kIconStop)  // Ben
        .WhileShown(scannedMeanwhile({QStringLiteral("C105"), QStringLiteral("c104")}, QString()));  // Fay, Eve
    prompter->ExpectPrefix(refused, 1, kIconStop)  // Fay
        .WhileShown(scannedMeanwhile({QStringLiteral("C106")}, QStringLiteral("C10")));  // Gus
    Scan(window->txtBarcode, QStringLiteral("C101"));

    EXPECT_EQ(answers, (std::vector<std::pair<int, int>>{{0, 1}, {0, 1}}));
    EXPECT_TRUE(prompter->Pending().empty());
    for (int boy : {1, 5}) EXPECT_EQ(Requests(swim, camp.Campers[size_t(boy)], 1), 0);
    const auto requestOf = [&](int camper) {
        return Count(QStringLiteral("SELECT RequestID FROM request WHERE EventID=? AND CamperStaffID=? AND Seq=1"),
                     {swim, camp.Campers[size_t(camper)]});
    };
    EXPECT_GT(requestOf(4), 0);
    EXPECT_GT(requestOf(6), requestOf(4));  // Eve first, as scanned
    EXPECT_EQ(window->cbxCamper->currentData().toLongLong(), camp.Campers[6]);
    EXPECT_EQ(window->txtBarcode->text(), QStringLiteral("C10"));
    EXPECT_EQ(window->focusWidget(), window->txtBarcode);
}

TEST_F(RequestWindows, ScheduleAndUnscheduleClearTheTicksAndRenewTheCounts)
{
    const qint64 craft = camp.Electives[8];  // day 3: every camper is in camp
    frmCamperSchedEvent::OpenForEvent(craft);
    frmCamperSchedEvent* window = frmCamperSchedEvent::OpenInstance();
    ASSERT_NE(window, nullptr);
    QTreeWidget* list = window->lstRequests;
    ASSERT_GE(list->topLevelItemCount(), 2);
    EXPECT_EQ(window->lblInfo->text(), QStringLiteral("0 scheduled, 0 Selected"));
    list->topLevelItem(0)->setCheckState(6, Qt::Checked);
    list->topLevelItem(1)->setCheckState(6, Qt::Checked);
    EXPECT_EQ(window->lblInfo->text(), QStringLiteral("0 scheduled, 2 Selected"));
    const qint64 first = list->topLevelItem(0)->text(3).toLongLong();
    const qint64 choice = list->topLevelItem(0)->text(8).toLongLong();

    window->cmdSchedule->click();
    EXPECT_EQ(window->lblInfo->text(), QStringLiteral("2 scheduled, 0 Selected"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE EventID=? AND CamperStaffID=? AND Choice=? AND "
                                   "AutoSched=102"),
                    {craft, first, choice}),
              1);
    for (int i = 0; i < list->topLevelItemCount(); ++i) EXPECT_EQ(list->topLevelItem(i)->checkState(6), Qt::Unchecked);

    // Off again: tick every row, also those without a ticket.
    for (int i = 0; i < list->topLevelItemCount(); ++i) list->topLevelItem(i)->setCheckState(6, Qt::Checked);
    window->cmdUnschedule->click();
    EXPECT_EQ(window->lblInfo->text(), QStringLiteral("0 scheduled, 0 Selected"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE EventID=?"), {craft}), 0);

    // The any-time listing names this event in every row and has no ticket ids.
    window->swAnyTime->SetValue(true);
    EXPECT_EQ(window->lblRequests->text(), QStringLiteral("Requests for any time"));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        EXPECT_EQ(list->topLevelItem(i)->text(4).toLongLong(), craft);
        EXPECT_EQ(list->topLevelItem(i)->text(5), QStringLiteral("0"));
    }
}

}  // namespace
