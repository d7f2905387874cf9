#pragma once
// A second workstation's step at the moment between two statements of the
// program: while the object lives, the SQL trace is on, and the step runs once,
// right before the first statement whose text begins with the prefix is sent.

#include "data/Data.h"
#include "data/Debug.h"

#include <QString>

#include <functional>
#include <utility>

class BeforeStatement {
public:
    BeforeStatement(const QString& prefix, std::function<void()> step)
        : prefix_(QStringLiteral("Sql: ") + prefix), step_(std::move(step)), tracing_(Data::DebugSQL)
    {
        Data::DebugSQL = true;
        previous_ = Debug::SetWindow([this](const QString& line) {
            if (previous_) previous_(line);
            if (!ran_ && line.startsWith(prefix_)) {
                ran_ = true;
                step_();
            }
        });
    }
    ~BeforeStatement()
    {
        Debug::SetWindow(previous_);
        Data::DebugSQL = tracing_;
    }
    BeforeStatement(const BeforeStatement&) = delete;
    BeforeStatement& operator=(const BeforeStatement&) = delete;

    bool Ran() const { return ran_; }

private:
    QString prefix_;
    std::function<void()> step_;
    bool tracing_ = false;
    bool ran_ = false;
    Debug::Window previous_;
};
