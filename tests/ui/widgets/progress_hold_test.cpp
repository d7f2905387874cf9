// While work reports its progress with its transaction open, the window
// system's input reaches the progress dialog alone: a click on another window
// does nothing until the work has ended, and the dialog's Cancel still works.

#include "data/Progress.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class ProgressHoldTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        button_.setObjectName(QStringLiteral("cmdSave"));
        button_.resize(120, 40);
        QObject::connect(&button_, &QPushButton::clicked, [this] {
            ++clicks_;
            Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES ('hold click', 'v')"));
        });
        button_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button_));
    }
    void TearDown() override
    {
        button_.close();
        DatabaseTest::TearDown();
    }

    void ClickOtherWindow() { QTest::mouseClick(button_.windowHandle(), Qt::LeftButton, {}, QPoint(60, 20)); }

    static QStringList Params()
    {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(
            rows, QStringLiteral("SELECT ParamName FROM db WHERE ParamName LIKE 'hold%' ORDER BY ParamName")));
        QStringList names;
        for (; !rows.AfterLastRow(); rows.MoveNext()) names << rows.Column(QStringLiteral("ParamName")).StringValue();
        return names;
    }

    // A job that writes and then reports three times inside its transaction;
    // false when it was cancelled (everything rolled back).
    static bool RunJob()
    {
        Data::Transaction transaction;
        if (!Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES ('hold job', 'v')")))
            return false;
        const auto progress = BeginProgress(QStringLiteral("Test"), QStringLiteral("Working..."));
        for (int step = 1; step <= 3; ++step)
            if (!progress->Report(step, 3)) return false;
        return transaction.Commit();
    }

    QPushButton button_;
    int clicks_ = 0;
};

TEST_F(ProgressHoldTest, AClickOnAnotherWindowDuringTheWorkDoesNothing)
{
    // The click is made by the window system while the first report spins.
    QTimer::singleShot(0, [this] { ClickOtherWindow(); });
    EXPECT_TRUE(RunJob());
    QApplication::processEvents();
    EXPECT_EQ(clicks_, 0);
    EXPECT_EQ(Params(), QStringList{QStringLiteral("hold job")});

    // Once the work has ended the window takes clicks again.
    ClickOtherWindow();
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(Params(), (QStringList{QStringLiteral("hold click"), QStringLiteral("hold job")}));
}

TEST_F(ProgressHoldTest, TheDialogsCancelStillWorksAndUndoesTheWork)
{
    QTimer::singleShot(0, [this] {
        ClickOtherWindow();
        QProgressDialog* dialog = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<QProgressDialog*>(window)) dialog = found;
        ASSERT_NE(dialog, nullptr);
        dialog->show();  // as it shows itself after a moment
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        auto* cancel = dialog->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                          cancel->mapTo(dialog, cancel->rect().center()));
    });
    EXPECT_FALSE(RunJob());
    QApplication::processEvents();
    EXPECT_EQ(clicks_, 0);
    EXPECT_TRUE(Params().isEmpty());
}

}  // namespace
