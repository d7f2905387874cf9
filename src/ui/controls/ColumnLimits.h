#pragma once
// Line edits that take their maximum length from the database column their
// text is saved into, so that a text the column cannot hold is not typed in
// the first place (the save still checks: data/ColumnFit.h).

#include <QString>

class QLineEdit;

namespace Controls {

// Gives the field the width of table's column as its maximum length, unless
// the window has given it one already or the width is unknown (no database,
// no text column).
void LimitToColumn(QLineEdit* field, const QString& table, const QString& column);

}  // namespace Controls
