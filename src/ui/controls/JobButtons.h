#pragma once
// The buttons that start a job are disabled while it runs: DisabledWhileRunning
// disables its widgets for its lifetime and then gives each the enabled state
// it had, on every way out of the job (a failure or an early return too).

#include <QList>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

class DisabledWhileRunning {
public:
    explicit DisabledWhileRunning(const QList<QWidget*>& widgets)
    {
        for (QWidget* widget : widgets) {
            held_.emplace_back(widget, widget->isEnabled());
            widget->setEnabled(false);
        }
    }
    ~DisabledWhileRunning()
    {
        for (const auto& [widget, enabled] : held_)
            if (widget) widget->setEnabled(enabled);
    }
    DisabledWhileRunning(const DisabledWhileRunning&) = delete;
    DisabledWhileRunning& operator=(const DisabledWhileRunning&) = delete;

private:
    std::vector<std::pair<QPointer<QWidget>, bool>> held_;
};
