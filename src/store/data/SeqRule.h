#pragma once
// Every write that changes a row of a record table moves the row's Seq on, so
// that an editor that read the row earlier refuses to save over the change
// (editors compare Seq only for equality). Here are the tables the rule
// covers and the only columns a write may change without moving Seq.

#include <QString>

#include <vector>

namespace Data {

// True for the tables that carry Seq: every record table (made from the
// column definitions) does, the other tables (journal, parameters, caches) do not.
bool TableCarriesSeq(const QString& table);

struct SeqExemptColumn {
    QString Table;
    QString Column;
};

// Columns of tables with Seq that hold a cache worked out again in the
// background and shown or saved by no editor: a write of them alone leaves
// Seq alone. UpdateBy and UpdateDate, the save stamps, are never compared.
const std::vector<SeqExemptColumn>& SeqExemptColumns();

}  // namespace Data
