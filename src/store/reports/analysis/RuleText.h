#pragma once
// What the text of a custom rule may be before it reaches the server: one
// SELECT (or WITH ... SELECT) statement that neither changes nor locks data,
// read with the quotes and comments of the program's sql_mode as the server
// reads them; and the day placeholders it may hold.

#include <QString>

namespace Reports {

// The explanation given when a rule's text is refused.
QString RuleRefusalText();

// True when the text is one statement beginning (after any opening
// brackets) with SELECT or WITH, followed by nothing but blanks and comments
// after a ";", with no executable comment ("/*!", "/*M!") or optimizer hint
// ("/*+"), and none of the bare words INTO, INSERT, UPDATE, DELETE, LOCK,
// SHARE, GET_LOCK, RELEASE_LOCK, RELEASE_ALL_LOCKS, NEXTVAL, SETVAL nor
// NEXT VALUE. Quoted texts ('...', "...", with backslash and doubled
// escapes) and `...` names are not words; an unterminated quote or comment
// is refused.
bool IsReadOnlyRuleText(const QString& sql);

// The text with every "%DAYBEGIN%" and "%DAYEND%" replaced by the decimal
// text of the days.
QString RuleTextForDays(const QString& sql, qint64 dayBegin, qint64 dayEnd);

}  // namespace Reports
