// BackgroundTask: held unstarted, and Run on its own thread once started.

#include "ui/controls/BackgroundTask.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

TEST(BackgroundTask, CreatedAndReleasedWithoutStarting)
{
    std::atomic<int> runs = 0;
    {
        QObject window;
        auto* task = new BackgroundTask(&window);
        task->setObjectName(QStringLiteral("bgAutoGroup"));
        QObject::connect(
            task, &BackgroundTask::Run, task, [&] { ++runs; }, Qt::DirectConnection);
        EXPECT_EQ(window.findChild<BackgroundTask*>(QStringLiteral("bgAutoGroup")), task);
        EXPECT_FALSE(task->isRunning());
    }
    EXPECT_EQ(runs, 0);
}

TEST(BackgroundTask, RunsItsWorkOnTheNewThread)
{
    std::atomic<QThread*> ranOn = nullptr;
    {
        BackgroundTask task;
        QObject::connect(
            &task, &BackgroundTask::Run, &task,
            [&] {
                QThread::msleep(20);
                ranOn = QThread::currentThread();
            },
            Qt::DirectConnection);
        task.start();
        // Destroying a started task waits for its work instead of aborting it.
    }
    EXPECT_NE(ranOn.load(), nullptr);
    EXPECT_NE(ranOn.load(), QThread::currentThread());
}
