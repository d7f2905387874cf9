#pragma once
// What the text of a custom rule may be before it reaches the server: one
// SELECT (or WITH ... SELECT) statement that neither changes nor locks data,
// read with the quotes and comments of the program's sql_mode as the server
// reads them; and the day placeholders it may hold.

#include <QString>
#include <QStringList>

namespace Reports {

// The explanations given when a rule's text is refused: it is not one
// SELECT that leaves everything as it was; it names a function no grant can
// keep from it (see RuleTextRefusal); it names another database.
QString RuleRefusalText();
QString RuleFunctionRefusalText();
QString RuleDatabaseRefusalText(const QString& database);

// Empty when the text may run, else which of the explanations above refuses
// it. RuleRefusalText() unless IsReadOnlyRuleText; then
// RuleFunctionRefusalText() for LOAD_FILE or a named-lock function
// (GET_LOCK, RELEASE_LOCK, IS_FREE_LOCK, IS_USED_LOCK, RELEASE_ALL_LOCKS) as
// a word or a `name` in any letter case, for a `name` followed by "(", and
// for a qualified name followed by "("; RuleDatabaseRefusalText() for a name
// qualified a.b.c whose a is not the database, and for a.b whose a is a
// server's own database (mysql, information_schema, performance_schema, sys)
// or one of otherDatabases. Blanks and comments may stand between the parts.
QString RuleTextRefusal(const QString& sql, const QString& database = QString(),
                        const QStringList& otherDatabases = {});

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
