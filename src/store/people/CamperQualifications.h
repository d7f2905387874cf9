#pragma once
// The campers qualified for one activity (skill rows of the activity with a
// permission), as the qualifications window lists and edits them: loading the
// list, checking a camper to add, and writing the edited list back as one
// change set in one transaction.

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace People {

// One listed camper. SkillID is the qualifying skill row, 0 for a camper added
// in the list and not saved yet; Marked is the deletion mark.
struct QualifiedCamper {
    qint64 StaffID = 0;
    qint64 SkillID = 0;
    QString Name;  // "Lastname, Firstname(Nickname)"
    QString Bunk;  // empty without a bunk
    bool Marked = false;
};

// "Lastname, Firstname", with "(Nickname)" right after the first name when
// there is a nickname; UseNickname plays no part.
QString QualifiedCamperName(const QString& lastname, const QString& firstname, const QString& nickname);

// The campers (StaffType above 10) holding a skill row with a permission for
// the activity, one entry per such row, sorted by Name. Nullopt after a failed
// select (reported).
std::optional<std::vector<QualifiedCamper>> LoadQualifiedCampers(qint64 actId);

// The camper as a new, unsaved entry, unless there is no such person or the
// person already holds a skill row with a permission for the activity.
// Nullopt in those cases and after a failed select (reported).
std::optional<QualifiedCamper> QualificationCandidate(qint64 actId, qint64 staffId);

// Editing qualifications needs the camper qualification right and the update right.
bool MayEditQualifications();

enum class QualificationSave {
    Saved,    // committed, or there was nothing to write
    Refused,  // without both rights; nothing written
    Failed,   // a database failure (reported); nothing written
};

// Writes the list in one transaction, all of it or nothing:
// - a marked row with a skill row deletes that row (journalled "D"; a row gone
//   meanwhile needs nothing, and one another user set to Permission 0 stays
//   with its skill level);
// - a marked row added in the list writes nothing;
// - an unmarked loaded row writes its skill row again with Permission 1, the
//   current user and now (journalled "U", Seq moved on);
// - an unmarked loaded row whose row another user deleted, made another
//   camper's or another activity's, or set to Permission 0, meanwhile writes
//   nothing: the camper is not qualified again;
// - an unmarked added row takes the camper's existing skill row of the
//   activity (a qualifying one first, else the one without permission) and sets
//   it to Permission 1 as above; without one it inserts a qualifying row
//   (journalled "U" with its new content).
QualificationSave SaveQualifiedCampers(qint64 actId, const std::vector<QualifiedCamper>& rows);

}  // namespace People
