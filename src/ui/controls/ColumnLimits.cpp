#include "ui/controls/ColumnLimits.h"

#include "data/ColumnFit.h"

#include <QLineEdit>

namespace Controls {

namespace {
// What a line edit holds when nobody has limited it.
constexpr int kUnlimited = 32767;
}  // namespace

void LimitToColumn(QLineEdit* field, const QString& table, const QString& column)
{
    if (!field || field->maxLength() != kUnlimited) return;
    const int width = Data::ColumnWidth(table, column);
    if (width > 0 && width < kUnlimited) field->setMaxLength(width);
}

}  // namespace Controls
