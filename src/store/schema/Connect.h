#pragma once

#include <QString>
#include <QStringList>

namespace Data {

// The identity marker stored in the MagicNumber parameter of every database of ours.
inline constexpr const char* kMagicNumber = "731904";

// One saved server connection: Name, Host, Port, User, Password, DBName.
struct ConnectionEntry {
    QString Name, Host, Port, User, Password, DBName;
    // The text of the six fields joined by commas, Base64-encoded. A comma inside
    // a field is escaped ("\\,", backslashes doubled) so that it cannot shift the
    // later fields; entries without commas keep the plain form.
    QString Encode() const;
    // False when the text does not decode to six fields.
    static bool Decode(const QString& base64, ConnectionEntry& entry);
};

// Opens Data::DB on the chosen connection and loads the database's parameters.
bool ConnectDatabase();

// The database's title (parameter DatabaseTitle), read by ConnectDatabase;
// reports centre it at their top (it is orvo::ReportHeading).
extern QString DatabaseTitle;
// Sets the last day of camp (MaxDay, and CloseDate with it) to the largest
// last day of the sessions, storing the parameter MaxDay when it changed.
// Sessions without a set last day keep it; a failed query changes nothing.
void MaxDayFromSessions();
// What follows from the opening date, the last day and the weeks of camp: the
// closing date, the active days and weeks kept within the weeks of camp (and
// held by the rights of a user still logged in), and
// the staff's default first and last day.
void DeriveCampDays();

// Fills connection slot 1 from BRELLWICK_DB_HOST, _PORT, _USER, _PASSWORD and
// _NAME (and the certificate authority from BRELLWICK_DB_SSL_CA) when
// BRELLWICK_DB_HOST is set, and chooses it; the entry is named after its
// database. Returns true when it did.
bool UseConnectionFromEnvironment();

}  // namespace Data
