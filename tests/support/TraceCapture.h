#pragma once
// The trace lines a test caused, without the trace window: while it lives,
// Debug::Print hands each line to this capture instead of a window.

#include <QString>
#include <QStringList>

#include <functional>

class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const QStringList& Lines() const { return lines_; }
    // Every line, each ended by a line break.
    QString Text() const;
    void Clear() { lines_.clear(); }

private:
    QStringList lines_;
    std::function<void(const QString&)> previous_;
};
