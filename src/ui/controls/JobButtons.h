#pragma once
// The controls that start a job are disabled while it runs, so that a second
// click (through a question's or a progress report's event loop) cannot start
// it again; they are enabled again when the scope ends, however the job ended.

#include <QList>
#include <QPointer>
#include <QWidget>

#include <initializer_list>

class DisabledWhileRunning {
public:
    DisabledWhileRunning(std::initializer_list<QWidget*> widgets)
    {
        for (QWidget* widget : widgets) {
            // One disabled by its own window already stays as it is.
            if (!widget || widget->testAttribute(Qt::WA_ForceDisabled)) continue;
            widget->setEnabled(false);
            widgets_ << widget;
        }
    }
    ~DisabledWhileRunning()
    {
        for (const QPointer<QWidget>& widget : widgets_)
            if (widget) widget->setEnabled(true);
    }
    DisabledWhileRunning(const DisabledWhileRunning&) = delete;
    DisabledWhileRunning& operator=(const DisabledWhileRunning&) = delete;

private:
    QList<QPointer<QWidget>> widgets_;
};
