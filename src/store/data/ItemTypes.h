#pragma once
// Item types: the codes that name the kinds of record, with their table, key
// column, record name and list order. The numbers are stored in the database.

#include <QString>
#include <QtGlobal>

namespace ItemType {
constexpr qint64 None = 0;
constexpr qint64 Dept = 10001;
constexpr qint64 Staff = 10002;
constexpr qint64 Act = 10003;
constexpr qint64 Loc = 10004;
constexpr qint64 Bunk = 10005;
constexpr qint64 Event = 10006;
constexpr qint64 EType = 10007;
constexpr qint64 ActLoc = 10011;
constexpr qint64 Skill = 10012;
constexpr qint64 Camper = 10013;
constexpr qint64 Area = 10014;
constexpr qint64 Unit = 10015;
constexpr qint64 Period = 10017;
constexpr qint64 Stkt = 10018;
constexpr qint64 Btkt = 10019;
constexpr qint64 Param = 10020;
constexpr qint64 Travel = 10022;
constexpr qint64 FindEvent = 10024;
constexpr qint64 User = 10025;
constexpr qint64 EGroup = 10026;
constexpr qint64 Ctkt = 10028;
constexpr qint64 OutOfCamp = 10037;
constexpr qint64 Special = 10038;
constexpr qint64 Request = 10039;
constexpr qint64 GoWith = 10040;
constexpr qint64 Category = 10041;
constexpr qint64 TimeOffPlan = 10042;
constexpr qint64 TimeOffEntry = 10043;
constexpr qint64 Rule = 10044;
constexpr qint64 Medication = 10046;
constexpr qint64 MissingPerson = 10047;
constexpr qint64 Session = 10048;
constexpr qint64 BunkSession = 10049;
constexpr qint64 LiveCheck = 10050;
constexpr qint64 MedPrep = 10051;
constexpr qint64 MealPrep = 10052;
constexpr qint64 SignupDesc = 10053;
constexpr qint64 SignupUnit = 10054;
constexpr qint64 SlackMsg = 10055;
constexpr qint64 Login = 10103;
constexpr qint64 SignupSheet = 10106;
constexpr qint64 FreeActLoc = 10107;
constexpr qint64 BunkList = 10108;
constexpr qint64 ActActLoc = 10109;
constexpr qint64 FindableAct = 10111;
constexpr qint64 ETypeSet = 11045;
}  // namespace ItemType

constexpr qint64 ItemTypeTempEvents = 10056;
constexpr qint64 ItemTypePerson = 10110;

namespace Data {

QString GetTableName(qint64 itemType);
QString GetRecordName(qint64 itemType);
// Throws std::out_of_range for a code whose row lies outside the field table.
QString GetKeyField(qint64 itemType);
QString GetListOrderBy(qint64 itemType);
// True for a table of a kind of record (the tables made from the column
// definitions, "event", "staff" ...), without regard to letter case.
bool IsRecordTable(const QString& table);

}  // namespace Data
