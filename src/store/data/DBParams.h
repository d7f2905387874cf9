#pragma once
// Per-database parameters in table db, read and written by name.

#include <QString>

#include <optional>

namespace Data {

// The value of the parameter, or nothing when no row has that name or the query failed.
std::optional<QString> FindDBParam(const QString& name, bool* queryFailed = nullptr);

// The value, the default when the name has no row (or the error text naming the
// parameter when the default is empty), or an empty text when the query failed.
QString GetDBParam(const QString& name, const QString& defaultValue);
// Stores the value under the name, updating the existing row or adding one.
// False after a failure, which has been reported naming the parameter but
// never its value (parameters may hold secrets). A value longer than the
// column holds (or with a character it cannot store) is refused with a
// message naming the parameter, and nothing is written; call it outside a
// transaction, so that no message waits inside one.
bool SetDBParam(const QString& name, const QString& value);

// Staff information is kept from this user: the user lacks the staff right and
// parameter StaffConfidential's leading number is not 0 (a missing parameter,
// an empty text or one without a leading number reads as 0; "2x" reads as 2).
bool StaffConfidential();

}  // namespace Data
