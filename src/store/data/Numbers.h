#pragma once
// Lenient reading of numbers from texts: the number a text begins with is
// taken, and a text without one reads as 0. Never fails.

#include <QString>

namespace Data {

double LeadingNumber(const QString& text);
// The leading number truncated toward zero.
qint64 LeadingInteger(const QString& text);

}  // namespace Data
