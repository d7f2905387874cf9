/*
 * Swaps itself in as the trace's window hook and keeps each line; nested captures must be
 * destroyed in reverse order.
 */
#include "support/TraceCapture.h"

#include "data/Debug.h"

TraceCapture::TraceCapture()
{
    previous_ = Debug::SetWindow([this](const QString& text) { lines_ << text; });
}

TraceCapture::~TraceCapture() { Debug::SetWindow(previous_); }

QString TraceCapture::Text() const
{
    QString text;
    for (const QString& line : lines_) text += line + QLatin1Char('\n');
    return text;
}
