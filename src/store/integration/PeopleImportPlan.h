#pragma once
// What the camper and the staff imports share: the people of a file matched by
// their ExternalID, decided line by line in memory and written together at the
// end of the import's transaction. A line sees what the lines before it
// decided (a second line of one ID updates the person the first one added),
// so the rows end exactly as if every line had been saved on its own; only the
// number of statements differs: one read for all the file's people, one
// insert statement for the new ones and one update statement per few hundred
// people (UpdateRows).
//
// The bunk, department and plan lists of the imports, read once, are looked
// up here too, by name as the database compares names (letter case and
// trailing blanks do not count).

#include "integration/ImportRunner.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Integration {

// The widest ExternalID (an unsigned 32-bit column).
inline constexpr qint64 kMaxExternalID = 4294967295LL;

// IDCell, and no wider than the ExternalID column.
CellCheck ExternalIDCell();
// A text cell its staff column holds (length and character set, read from the
// database's own column definitions).
CellCheck StaffTextCell(const QString& column, const QString& label);
// The ID of a checked ID cell.
qint64 ExternalIDOf(const QString& cell);
// The date of a checked date cell; nothing for an empty one.
std::optional<QDateTime> DateOf(const QString& cell);
// "M"/"MALE" 1, "F"/"FEMALE" 2, anything else 0 (blanks around and letter case ignored).
qint64 GenderCode(const QString& cell);

// A name as the database compares it: letter case and trailing blanks ignored.
QString NameKey(const QString& name);

// One person of the file as the import will leave the row.
struct ImportedPerson {
    qint64 StaffID = 0;  // 0 while new: inserted when the plan is written
    qint64 ExternalID = 0;
    qint64 Barcode = 0;  // as stored, or as given by the import
    qint64 Seq = 0;      // as read (0 for a new person)
    bool New = false;
    QString Firstname, Lastname;  // a new person's names
    // The columns the lines set, in the order first set; a later line's value
    // replaces an earlier one's.
    std::vector<std::pair<QString, QVariant>> Values;
    void Set(const QString& column, const QVariant& value);
};

class PeopleImportPlan {
public:
    // Reads (and locks) the people of every line's ID, one query a few hundred
    // IDs at a time. Where several share an ID, the one with the lowest key.
    // False after a reported failure.
    bool ReadPeople(const std::vector<ImportLine>& lines, int idColumn);
    // The person of the ID: the stored one, the one an earlier line added, or
    // a new one (added true) with these names.
    ImportedPerson& PersonFor(qint64 externalId, const QString& firstname, const QString& lastname, bool& added);
    // Inserts the new people and writes every person's columns, moving Seq and
    // stamping UpdateBy/UpdateDate; every person written is added to changes.
    // False after a reported failure.
    bool Write(ImportChanges& changes);

    // The people the file adds, and the stored people it changes: each
    // person once, however many lines name them.
    qint64 Added() const { return added_; }
    qint64 Updated() const { return updated_; }

private:
    std::vector<ImportedPerson> people_;
    std::unordered_map<qint64, size_t> byExternalId_;
    qint64 added_ = 0;
    qint64 updated_ = 0;
    std::vector<bool> counted_;  // by person: stored and already counted as updated
};

struct PeopleImportResult;

// How a run ended, for the command's result, then told: the counts of the
// plan when written; changed: the names the file was checked against changed
// meanwhile; aborted: the user chose "Abort Import". people names them in the
// closing text ("campers").
void EndPeopleImport(const ImportResult& run, const PeopleImportPlan& plan, bool changed, bool aborted,
                     const QString& people, PeopleImportResult& result);

}  // namespace Integration
