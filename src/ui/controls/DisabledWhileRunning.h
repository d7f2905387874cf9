#pragma once
// The buttons that start a job stay disabled while it runs: the scope
// disables them and, when it ends (also by an early return or an
// exception), gives each back the state it had been set to.

#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <utility>
#include <vector>

class DisabledWhileRunning {
public:
    DisabledWhileRunning(std::initializer_list<QWidget*> widgets)
    {
        for (QWidget* widget : widgets) {
            if (!widget) continue;
            widgets_.emplace_back(widget, !widget->testAttribute(Qt::WA_ForceDisabled));
            widget->setEnabled(false);
        }
    }
    ~DisabledWhileRunning()
    {
        for (auto& [widget, enabled] : widgets_)
            if (widget) widget->setEnabled(enabled);
    }
    DisabledWhileRunning(const DisabledWhileRunning&) = delete;
    DisabledWhileRunning& operator=(const DisabledWhileRunning&) = delete;

private:
    std::vector<std::pair<QPointer<QWidget>, bool>> widgets_;
};
