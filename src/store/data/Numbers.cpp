/*
 * Takes the number at the front of a text by pattern, and gets the whole number from that by
 * truncating and clamping.
 */
#include "data/Numbers.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace Data {

double LeadingNumber(const QString& text)
{
    static const QRegularExpression kNumber(
        QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?)"));
    const auto match = kNumber.match(text);
    if (!match.hasMatch()) return 0;
    return match.captured(1).toDouble();
}

qint64 LeadingInteger(const QString& text)
{
    const double value = std::trunc(LeadingNumber(text));
    // As a double this limit is 2^63, one above the largest qint64, so >= keeps the cast below in
    // range.
    if (value >= static_cast<double>(std::numeric_limits<qint64>::max())) return std::numeric_limits<qint64>::max();
    if (value <= static_cast<double>(std::numeric_limits<qint64>::min())) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

}  // namespace Data
