#pragma once
// The lists the sign-up preparation window fills when it opens: the event
// types and the bunks of the sessions that span a day range.

#include <QString>
#include <QtGlobal>

#include <vector>

namespace SignupPrep {

struct ListedRow {
    qint64 Id = 0;
    QString Text;
};

// Every event type by description; false after a failed query (reported).
bool EventTypes(std::vector<ListedRow>& rows);
// Every bunk of a session that spans the whole day range, by display order,
// once each; false after a failed query (reported).
bool BunksSpanning(qint64 dayBegin, qint64 dayEnd, std::vector<ListedRow>& rows);

}  // namespace SignupPrep
