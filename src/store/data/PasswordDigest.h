#pragma once
// Digests of passwords and other secrets by a numbered method, and the
// computer's name for the automatic login.

#include <QString>
#include <QtGlobal>

namespace Data {

// The method every new password is digested with.
inline constexpr qint64 kCurrentPasswordMethod = 3;

// Method 3: MD5 of the text followed by the lower-cased salt, upper-case hex.
// Method 4: MD5 of the text alone, lower-case hex; the salt is not used.
// Any other method: "<<INVALID" with ten random digits and ">>", which matches
// no stored digest.
QString PasswordDigest(qint64 method, const QString& text, const QString& salt);

// The computer's network name as the system reports it, the same text on every
// run; empty when the system reports none. Auto-login values are tied to it.
QString ComputerName();

}  // namespace Data
