// The staff skills import: heading, check pass, then one transaction that
// writes what the lines give, with the journal rows in batches.

#include "integration/SkillImport.h"

#include "data/Batch.h"
#include "data/ColumnFit.h"
#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/FileChooser.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "integration/ImportRowUpdates.h"
#include "integration/ImportRunner.h"
#include "model/EventTexts.h"
#include "model/People.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace SkillImport {

namespace {

const QString kSkillJob = QStringLiteral("Staff Skills Import");
const QString kSkillKey = QStringLiteral("SkillID");
const QString kSkillNoteLineEnd = QStringLiteral("\n");
constexpr qsizetype kSkillNoteBytes = 128;

enum class SkillKind { Ignored, Level, Preference, Note };

// One column from the fourth on, as its heading names it.
struct SkillColumn {
    SkillKind Kind = SkillKind::Ignored;
    qint64 ActID = 0;
    QString Title;
};

struct SkillHeading {
    std::vector<SkillColumn> Columns;  // from the fourth cell on
    QString Error;                     // the heading error's message; empty when good
    QString Explanation;
    bool Failed = false;               // the activity query failed (reported)
};

// Heading words, kind letters and marks are matched without regard to letter case.
bool SkillSameWord(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Text compared as the server's collation compares it: trailing blanks and letter case do not count.
QString SkillCollated(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' ')) --end;
    return text.left(end).toCaseFolded();
}

// The first line of the contents (a byte-order mark dropped); nothing when it is not UTF-8.
std::optional<QString> SkillFirstLine(const QByteArray& contents)
{
    QByteArray bytes = contents;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString line = decoder.decode(bytes.left(end));
    if (decoder.hasError()) return std::nullopt;
    return line;
}

// The activities named by abbreviation: one query for all of them, the
// lowest ActID of each abbreviation. False after a failure (reported).
bool SkillActivitiesByAbbrev(const QStringList& abbrevs, QHash<QString, qint64>& found)
{
    if (abbrevs.isEmpty()) return true;
    QVariantList params;
    for (const QString& abbrev : abbrevs) params << abbrev;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT ActID, Abbrev FROM act WHERE Abbrev IN (") +
                             Batch::Marks(params.size()) + QStringLiteral(") ORDER BY ActID"),
                         params))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const QString key = SkillCollated(rows.Column(QStringLiteral("Abbrev")).StringValue());
        if (!found.contains(key)) found.insert(key, rows.Column(QStringLiteral("ActID")).IntegerValue());
    }
    return true;
}

SkillHeading ReadSkillHeading(const QString& line)
{
    SkillHeading heading;
    const QStringList cells = SplitDelimited(line, QStringLiteral(","));
    if (line.isEmpty() || cells.size() < 3 || !SkillSameWord(cells[0], QStringLiteral("ID")) ||
        !SkillSameWord(cells[1], QStringLiteral("LastName")) || !SkillSameWord(cells[2], QStringLiteral("FirstName"))) {
        heading.Error = QStringLiteral("Required columns ID, LastName, FirstName are missing");
        return heading;
    }
    QStringList abbrevs;
    for (qsizetype i = 3; i < cells.size(); ++i) {
        const QString& cell = cells[i];
        if (cell.size() >= 2 && cell[1] == QLatin1Char('/') &&
            (cell[0].toUpper() == QLatin1Char('S') || cell[0].toUpper() == QLatin1Char('P')))
            abbrevs << cell.mid(2);
    }
    QHash<QString, qint64> activities;
    if (!SkillActivitiesByAbbrev(abbrevs, activities)) {
        heading.Failed = true;
        return heading;
    }
    for (qsizetype i = 3; i < cells.size(); ++i) {
        const QString& cell = cells[i];
        SkillColumn column;
        if (SkillSameWord(cell, QStringLiteral("I"))) {
            heading.Columns.push_back(column);
            continue;
        }
        if (cell.size() < 2 || cell[1] != QLatin1Char('/')) {
            heading.Error = QStringLiteral("Invalid column heading \"/\" required at position 2");
            heading.Explanation = cell;
            return heading;
        }
        const QChar kind = cell[0].toUpper();
        if (kind == QLatin1Char('S') || kind == QLatin1Char('P')) {
            const QString abbrev = cell.mid(2);
            const qint64 actId = activities.value(SkillCollated(abbrev), 0);
            if (actId == 0) {
                heading.Error = QStringLiteral("Invalid activity abbreviation");
                heading.Explanation = abbrev;
                return heading;
            }
            column.Kind = kind == QLatin1Char('S') ? SkillKind::Level : SkillKind::Preference;
            column.ActID = actId;
        } else if (kind == QLatin1Char('N')) {
            column.Kind = SkillKind::Note;
            column.Title = cell.mid(2);
        } else {
            heading.Error = QStringLiteral("Invalid column heading");
            heading.Explanation = cell;
            return heading;
        }
        heading.Columns.push_back(column);
    }
    return heading;
}

// The text cut to at most max UTF-8 bytes, never inside a character.
QString SkillCutToBytes(const QString& text, qsizetype max)
{
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char32_t c = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                               ? QChar::surrogateToUcs4(text[i], text[i + 1])
                               : text[i].unicode();
        const qsizetype width = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (bytes + width > max) break;
        bytes += width;
        i += c >= 0x10000 ? 2 : 1;
    }
    return text.left(i);
}

qsizetype SkillCharacters(const QString& text) { return text.toUcs4().size(); }

// The person's notes with one more line: the old notes without the white
// space around them, a line end when there were any, then "<year>: " and the note.
QString SkillNotesWith(const QString& notes, const QString& note)
{
    const QString kept = notes.trimmed();
    return kept + (kept.isEmpty() ? QString() : kSkillNoteLineEnd) + QString::number(QDate::currentDate().year()) +
           QStringLiteral(": ") + note;
}

// What one data line gives.
struct SkillValue {
    qint64 StaffID = 0;
    qint64 ActID = 0;
    qint64 Value = 0;  // the level, or the interest (1 or -1)
};
struct SkillNoteRecord {
    qint64 StaffID = 0;
    QString Note;
};
struct SkillLineRecords {
    std::vector<SkillValue> Levels, Preferences;
    std::vector<SkillNoteRecord> Notes;
};

void SkillReadLine(const Integration::ImportLine& line, const SkillHeading& heading, qint64 maxLevel, qint64 staffId,
                   SkillLineRecords& records)
{
    for (size_t c = 0; c < heading.Columns.size(); ++c) {
        const SkillColumn& column = heading.Columns[c];
        const QString& cell = line.Cells[qsizetype(c) + 3];
        switch (column.Kind) {
        case SkillKind::Level: {
            bool ok = false;
            const qint64 level = cell.trimmed().toLongLong(&ok);
            if (ok && level >= 1 && level <= maxLevel) records.Levels.push_back({staffId, column.ActID, level});
            break;
        }
        case SkillKind::Preference:
            if (cell == QLatin1String("+")) records.Preferences.push_back({staffId, column.ActID, 1});
            else if (cell == QLatin1String("-")) records.Preferences.push_back({staffId, column.ActID, -1});
            break;
        case SkillKind::Note: {
            const QString text = cell.trimmed();
            if (!text.isEmpty())
                records.Notes.push_back({staffId, SkillCutToBytes(column.Title + QStringLiteral(": ") + text,
                                                                  kSkillNoteBytes)});
            break;
        }
        case SkillKind::Ignored: break;
        }
    }
}

// The people of the lines: ExternalID to StaffID (the lowest StaffID of a
// number), one query for each 500 numbers. False after a failure (reported).
bool SkillPeopleOf(const std::vector<Integration::ImportLine>& lines, QHash<qint64, qint64>& people)
{
    QList<qint64> numbers;
    for (const Integration::ImportLine& line : lines) numbers << line.Cells[0].trimmed().toLongLong();
    return Data::SQLSelectInChunks(
        QStringLiteral("SELECT StaffID, ExternalID FROM staff WHERE ExternalID IN (%IN%) ORDER BY StaffID"),
        Batch::Distinct(numbers), [&](Data::RowSet& rows) {
            const qint64 number = rows.Column(QStringLiteral("ExternalID")).IntegerValue();
            if (!people.contains(number)) people.insert(number, rows.Column(QStringLiteral("StaffID")).IntegerValue());
        });
}

qint64 SkillPersonOf(const Integration::ImportLine& line, const QHash<qint64, qint64>& people)
{
    return people.value(line.Cells[0].trimmed().toLongLong(), 0);
}

// The highest skill level of the database (0 when none is set).
qint64 SkillMaxLevel()
{
    return qint64(Data::GetDBParam(QStringLiteral("MaxSkillLevel"), QString()).trimmed().toDouble());
}

// A row's journal image as its members: read once from JournalRecord's text,
// changed member by member and written out as QJsonDocument writes the object
// (members in its key order, compact), without a JSON object for each of the
// thousands of rows and entries an import writes.
class SkillImage {
public:
    SkillImage() = default;
    // The members of an image JournalRecord wrote (its keys are column names).
    explicit SkillImage(const QString& record)
    {
        const qsizetype size = record.size();
        qsizetype at = 1;  // after the '{'
        while (at < size && record[at] == QLatin1Char('"')) {
            const qsizetype keyEnd = record.indexOf(QLatin1Char('"'), at + 1);
            if (keyEnd < 0 || keyEnd + 2 > size) break;
            const qsizetype value = keyEnd + 2;  // after the ':'
            qsizetype end = value;
            if (end < size && record[end] == QLatin1Char('"')) {
                for (++end; end < size && record[end] != QLatin1Char('"'); ++end)
                    if (record[end] == QLatin1Char('\\')) ++end;
                ++end;
            } else {
                while (end < size && record[end] != QLatin1Char(',') && record[end] != QLatin1Char('}')) ++end;
            }
            Member& member = At(record.mid(at + 1, keyEnd - at - 1));
            member.Json = record.mid(value, end - value);
            member.IsNumber = false;
            at = end + 1;
        }
    }

    void SetNumber(const QString& key, qint64 value)
    {
        Member& member = At(key);
        member.Number = value;
        member.IsNumber = true;
    }
    // A member's value given as JSON text (a text already quoted: JsonText).
    void SetJson(const QString& key, const QString& json)
    {
        Member& member = At(key);
        member.Json = json;
        member.IsNumber = false;
    }
    void SetText(const QString& key, const QString& value) { SetJson(key, JsonText(value)); }

    // The image as JSON, appended to json. With a key given, that member's
    // value is left out and *at receives the place where it goes.
    void AppendJson(QString& json, const QString& skip = QString(), qsizetype* at = nullptr) const
    {
        json += QLatin1Char('{');
        for (size_t m = 0; m < members_.size(); ++m) {
            const Member& member = members_[m];
            if (m > 0) json += QLatin1Char(',');
            json += QLatin1Char('"');
            json += member.Key;
            json += QLatin1String("\":");
            if (at && member.Key == skip) *at = json.size();
            else if (member.IsNumber) AppendNumber(json, member.Number);
            else json += member.Json;
        }
        json += QLatin1Char('}');
    }

    static void AppendNumber(QString& json, qint64 value)
    {
        char digits[24];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
        json += QLatin1StringView(digits, end - digits);
    }

    // The text as a JSON string, quoted and escaped as QJsonDocument writes it.
    static QString JsonText(const QString& text)
    {
        const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(array.mid(1, array.size() - 2));
    }

private:
    struct Member {
        QString Key;
        QString Json;  // the value as JSON text, unless it is a number
        qint64 Number = 0;
        bool IsNumber = false;
    };

    // The member of the key, added in its place when there is none.
    Member& At(const QString& key)
    {
        const auto at = std::lower_bound(members_.begin(), members_.end(), key,
                                         [](const Member& member, const QString& k) { return member.Key < k; });
        if (at != members_.end() && at->Key == key) return *at;
        return *members_.insert(at, Member{key, QString(), 0, false});
    }

    std::vector<Member> members_;  // in QJsonObject's key order
};

// The whole import as it runs in the transaction: the lines' records
// gathered in file order, then every change decided in memory and written.
class SkillWriter {
public:
    SkillWriter(const SkillHeading& heading, qint64 maxLevel, const QHash<qint64, qint64>& checkedPeople)
        : heading_(heading), maxLevel_(maxLevel), checkedPeople_(checkedPeople)
    {
    }

    bool ChangedMeanwhile() const { return changedMeanwhile_; }

    Integration::ImportWriter Writer()
    {
        Integration::ImportWriter writer;
        writer.Prepare = [this](const std::vector<Integration::ImportLine>& lines) { return Prepare(lines); };
        writer.Write = [this](const Integration::ImportLine& line, Integration::ImportChanges&) {
            const qint64 staffId = SkillPersonOf(line, people_);
            if (staffId != 0) SkillReadLine(line, heading_, maxLevel_, staffId, records_);
            return true;
        };
        writer.Finish = [this](Integration::ImportChanges&) { return Finish(); };
        return writer;
    }

private:
    struct Row {
        qint64 SkillID = 0;    // 0 for a row this import adds
        qint64 StaffID = 0;
        qint64 ActID = 0;
        qint64 Level = 0;
        qint64 Interest = 0;
        qint64 Seq = 0;
        qint64 Saves = 0;
        qsizetype Read = -1;   // the row set in read_ and the row there that it was read as,
        qsizetype ReadRow = 0; // for its image at its first change
        SkillImage Image;      // the row as it stands now, once it has changed or was added
    };
    struct Person {
        QString Notes;
        qint64 Seq = 0;
        qint64 Saves = 0;
        SkillImage Image;
    };
    struct Entry {
        qint64 ItemType = 0;
        qint64 Row = 0;        // index into rows_ (skills) or the StaffID (notes)
        QString Text;
        QString Image;          // the record's image before the change
        qsizetype KeyAt = -1;   // where the key of a row this import adds goes into Image
    };

    bool Prepare(const std::vector<Integration::ImportLine>& lines)
    {
        // The people are read again inside the transaction: the lines were
        // checked against them.
        if (!SkillPeopleOf(lines, people_)) return false;
        if (people_ != checkedPeople_ || !SameActivitiesAndMaximum()) {
            changedMeanwhile_ = true;
            return false;
        }
        QList<qint64> staffIds = Batch::Distinct(people_.values());
        std::sort(staffIds.begin(), staffIds.end());
        // The row sets are kept: a row's image is written from them only when it changes.
        for (const QList<qint64>& piece : Batch::Chunks(staffIds)) {
            Data::RowSet& rows = read_.emplace_back();
            if (!Data::SQLSelect(rows,
                                 QStringLiteral("SELECT * FROM skill WHERE StaffID IN (") + Batch::Marks(piece.size()) +
                                     QStringLiteral(") ORDER BY SkillID FOR UPDATE"),
                                 Batch::IdParams(piece)))
                return false;
            const int skillId = rows.ColumnIndex(QStringLiteral("SkillID"));
            const int staffId = rows.ColumnIndex(QStringLiteral("StaffID"));
            const int actId = rows.ColumnIndex(QStringLiteral("ActID"));
            const int level = rows.ColumnIndex(QStringLiteral("Level"));
            const int interest = rows.ColumnIndex(QStringLiteral("Interest"));
            const int seq = rows.ColumnIndex(QStringLiteral("Seq"));
            for (; !rows.AfterLastRow(); rows.MoveNext()) {
                const std::pair<qint64, qint64> key{rows.Column(staffId).IntegerValue(),
                                                    rows.Column(actId).IntegerValue()};
                const auto [at, fresh] = rowOf_.try_emplace(key, rows_.size());
                if (!fresh) continue;
                Row& row = rows_.emplace_back();
                row.SkillID = rows.Column(skillId).IntegerValue();
                row.StaffID = key.first;
                row.ActID = key.second;
                row.Level = rows.Column(level).IntegerValue();
                row.Interest = rows.Column(interest).IntegerValue();
                row.Seq = rows.Column(seq).IntegerValue();
                row.Read = qsizetype(read_.size()) - 1;
                row.ReadRow = rows.CurrentRow();
            }
        }
        bool anyNotes = false;
        for (const SkillColumn& column : heading_.Columns) anyNotes = anyNotes || column.Kind == SkillKind::Note;
        if (anyNotes &&
            !Data::SQLSelectInChunks(QStringLiteral("SELECT * FROM staff WHERE StaffID IN (%IN%) FOR UPDATE"), staffIds,
                                     [&](Data::RowSet& rows) {
                                         Person& person = persons_[rows.Column(QStringLiteral("StaffID")).IntegerValue()];
                                         person.Notes = rows.Column(QStringLiteral("Notes")).StringValue();
                                         person.Seq = rows.Column(QStringLiteral("Seq")).IntegerValue();
                                         person.Image = SkillImage(JournalRecord(rows));
                                     }))
            return false;
        names_ = People::PersonNames(staffIds);
        QList<qint64> actIds;
        for (const SkillColumn& column : heading_.Columns)
            if (column.ActID != 0) actIds << column.ActID;
        actNames_ = Events::GetActNames(Batch::Distinct(actIds));
        return true;
    }

    // The heading's activities (held against deletion until the commit) and
    // the highest level, as the lines were read with them. False also after a
    // failure (reported; the transaction has failed then).
    bool SameActivitiesAndMaximum()
    {
        QList<qint64> actIds;
        for (const SkillColumn& column : heading_.Columns)
            if (column.ActID != 0) actIds << column.ActID;
        actIds = Batch::Distinct(actIds);
        std::sort(actIds.begin(), actIds.end());
        qsizetype present = 0;
        if (!Data::SQLSelectInChunks(
                QStringLiteral("SELECT ActID FROM act WHERE ActID IN (%IN%) ORDER BY ActID LOCK IN SHARE MODE"), actIds,
                [&present](Data::RowSet&) { ++present; }))
            return false;
        return present == actIds.size() && SkillMaxLevel() == maxLevel_;
    }

    // Marks the row saved once more: Seq and the stamps move on in its image.
    void Saved(SkillImage& image, qint64 seq)
    {
        image.SetNumber(QStringLiteral("Seq"), seq);
        image.SetNumber(QStringLiteral("UpdateBy"), Data::CurrentUserID);
        image.SetJson(QStringLiteral("UpdateDate"), nowJson_);
    }

    // The row of the person and activity, added (with its defaults) when there is none.
    size_t RowFor(qint64 staffId, qint64 actId, bool& added)
    {
        const std::pair<qint64, qint64> key{staffId, actId};
        const auto found = rowOf_.find(key);
        added = found == rowOf_.end();
        if (!added) return found->second;
        rowOf_.emplace_hint(found, key, rows_.size());
        rows_.emplace_back().Image = newRow_;
        return rows_.size() - 1;
    }

    // One level or preference record, as a save of its own would make it.
    void Apply(const SkillValue& record, bool level)
    {
        bool added = false;
        const size_t index = RowFor(record.StaffID, record.ActID, added);
        Row& row = rows_[index];
        const bool raised = level && row.Level < record.Value;
        const bool marked = !level && row.Interest != record.Value;
        if (!added && !raised && !marked) return;
        const QString act = actNames_.value(record.ActID);
        QString text;
        text.reserve(128);
        text += QLatin1String("Imported Skill ");
        text += act;
        text += QLatin1String(" for ");
        text += names_.value(record.StaffID);
        if (added) {
            text += QLatin1String("; Activity: ");
            text += act;
        }
        if (raised) {
            text += QLatin1String("; Level: ");
            text += QString::number(record.Value);
        } else if (marked) {
            text += QLatin1String("; Interest/Qualification: ");
            text += People::InterestMark(record.Value, 0);
        }
        if (row.Saves == 0 && !added) {
            Data::RowSet& read = read_[size_t(row.Read)];
            read.MoveTo(row.ReadRow);
            row.Image = SkillImage(JournalRecord(read));
        }
        Entry& entry = entries_.emplace_back(Entry{ItemType::Skill, qint64(index), text, QString(), -1});
        entry.Image.reserve(256);
        if (row.SkillID == 0) row.Image.AppendJson(entry.Image, kSkillKey, &entry.KeyAt);
        else row.Image.AppendJson(entry.Image);
        row.StaffID = record.StaffID;
        row.ActID = record.ActID;
        if (level) row.Level = std::max(row.Level, record.Value);
        else row.Interest = record.Value;
        if (level) levelsChanged_ = true;
        ++row.Saves;
        row.Image.SetNumber(QStringLiteral("StaffID"), row.StaffID);
        row.Image.SetNumber(QStringLiteral("ActID"), row.ActID);
        row.Image.SetNumber(QStringLiteral("Level"), row.Level);
        row.Image.SetNumber(QStringLiteral("Interest"), row.Interest);
        Saved(row.Image, row.Seq + row.Saves);
    }

    bool ApplyNote(const SkillNoteRecord& record, qsizetype width)
    {
        const auto found = persons_.find(record.StaffID);
        if (found == persons_.end()) return true;
        Person& person = found->second;
        const QString notes = SkillNotesWith(person.Notes, record.Note);
        if (width > 0 && SkillCharacters(notes) > width) {
            // The check pass found room; another user's notes took it since.
            changedMeanwhile_ = true;
            return false;
        }
        entries_.push_back({ItemType::Staff, record.StaffID,
                            QStringLiteral("Updated Note from Imported Skills for ") + names_.value(record.StaffID) +
                                QStringLiteral("; Notes: ") + notes,
                            QString()});
        person.Image.AppendJson(entries_.back().Image);
        person.Notes = notes;
        ++person.Saves;
        person.Image.SetText(QStringLiteral("Notes"), notes);
        Saved(person.Image, person.Seq + person.Saves);
        return true;
    }

    bool Finish()
    {
        nowJson_ = SkillImage::JsonText(Data::SQLNow());
        for (const char* column : {"SkillID", "StaffID", "ActID", "Level", "Interest", "Permission", "Source", "Seq"})
            newRow_.SetNumber(QLatin1String(column), 0);
        newRow_.SetNumber(QStringLiteral("UpdateBy"), Data::CurrentUserID);
        newRow_.SetJson(QStringLiteral("UpdateDate"), nowJson_);
        for (const SkillValue& record : records_.Levels) Apply(record, true);
        for (const SkillValue& record : records_.Preferences) Apply(record, false);
        const qsizetype width = records_.Notes.empty() ? 0 : Data::ColumnWidth(QStringLiteral("staff"),
                                                                                QStringLiteral("Notes"));
        for (const SkillNoteRecord& record : records_.Notes)
            if (!ApplyNote(record, width)) return false;

        // The new rows go in with their last values; their journal rows keep them as they were added.
        std::vector<size_t> added;
        std::vector<QVariantList> values;
        std::vector<Integration::RowUpdate> updates;
        for (size_t i = 0; i < rows_.size(); ++i) {
            const Row& row = rows_[i];
            if (row.Saves == 0) continue;
            if (row.SkillID == 0) {
                added.push_back(i);
                values.push_back({Data::Id(row.StaffID), Data::Id(row.ActID), Data::Id(row.Level),
                                  Data::Id(row.Interest)});
            } else {
                updates.push_back({row.SkillID,
                                   {{QStringLiteral("Level"), Data::Id(row.Level)},
                                    {QStringLiteral("Interest"), Data::Id(row.Interest)},
                                    {QStringLiteral("Seq"), Data::Id(row.Seq + row.Saves)}}});
            }
        }
        QList<qint64> keys;
        if (!added.empty() &&
            !Batch::InsertRowsWithKeys(ItemType::Skill,
                                       {QStringLiteral("StaffID"), QStringLiteral("ActID"), QStringLiteral("Level"),
                                        QStringLiteral("Interest")},
                                       values, keys))
            return false;
        for (size_t k = 0; k < added.size(); ++k) rows_[added[k]].SkillID = keys[qsizetype(k)];
        if (!Integration::UpdateRows(QStringLiteral("skill"), QStringLiteral("SkillID"), updates)) return false;

        std::vector<Integration::RowUpdate> staffUpdates;
        for (const auto& [staffId, person] : persons_)
            if (person.Saves > 0)
                staffUpdates.push_back({staffId,
                                        {{QStringLiteral("Notes"), person.Notes},
                                         {QStringLiteral("Seq"), Data::Id(person.Seq + person.Saves)}}});
        if (!Integration::UpdateRows(QStringLiteral("staff"), QStringLiteral("StaffID"), staffUpdates)) return false;

        std::vector<Batch::LogEntry> log;
        log.reserve(entries_.size());
        for (Entry& entry : entries_) {
            qint64 recordId = entry.Row;
            if (entry.ItemType == ItemType::Skill) {
                recordId = rows_[size_t(entry.Row)].SkillID;
                if (entry.KeyAt >= 0) {
                    QString key;
                    SkillImage::AppendNumber(key, recordId);
                    entry.Image.insert(entry.KeyAt, key);
                }
            }
            log.push_back({kLogUpdate, entry.ItemType, recordId, std::move(entry.Text), std::move(entry.Image)});
        }
        if (!Batch::WriteLogEntries(log)) return false;
        // The events' quality counts the skilled staff at their activities.
        return !levelsChanged_ || Events::ClearEventQuality(ItemType::Event, 0);
    }

    const SkillHeading& heading_;
    const qint64 maxLevel_;
    const QHash<qint64, qint64>& checkedPeople_;
    QHash<qint64, qint64> people_;
    QHash<qint64, QString> names_, actNames_;
    SkillLineRecords records_;
    std::vector<Row> rows_;
    std::deque<Data::RowSet> read_;  // the skill rows as read, a row set for each piece of staff
    std::map<std::pair<qint64, qint64>, size_t> rowOf_;
    std::map<qint64, Person> persons_;
    std::vector<Entry> entries_;
    QString nowJson_;    // now, as the images' stamp
    SkillImage newRow_;  // the image of a row this import adds, before its first change
    bool levelsChanged_ = false;
    bool changedMeanwhile_ = false;
};

// The lines whose notes would not fit the person's notes column, each with its
// reason: the notes as they stand, each note appended in file order.
bool SkillNotesThatDoNotFit(const std::vector<Integration::ImportLine>& lines, const SkillHeading& heading,
                            const QHash<qint64, qint64>& people, std::map<qint64, QString>& reasons)
{
    bool anyNotes = false;
    for (const SkillColumn& column : heading.Columns) anyNotes = anyNotes || column.Kind == SkillKind::Note;
    if (!anyNotes) return true;
    const QList<qint64> staffIds = Batch::Distinct(people.values());
    QHash<qint64, QString> notes;
    if (!Data::SQLSelectInChunks(QStringLiteral("SELECT StaffID, Notes FROM staff WHERE StaffID IN (%IN%)"), staffIds,
                                 [&](Data::RowSet& rows) {
                                     notes.insert(rows.Column(QStringLiteral("StaffID")).IntegerValue(),
                                                  rows.Column(QStringLiteral("Notes")).StringValue());
                                 }))
        return false;
    const qsizetype width = Data::ColumnWidth(QStringLiteral("staff"), QStringLiteral("Notes"));
    if (width <= 0) return true;
    for (const Integration::ImportLine& line : lines) {
        const qint64 staffId = SkillPersonOf(line, people);
        if (staffId == 0) continue;
        SkillLineRecords records;
        SkillReadLine(line, heading, 0, staffId, records);
        for (const SkillNoteRecord& record : records.Notes) {
            const QString grown = SkillNotesWith(notes.value(staffId), record.Note);
            if (SkillCharacters(grown) > width) {
                reasons[line.Number] =
                    QStringLiteral("the notes of person %1 would be longer than %2 characters")
                        .arg(line.Cells[0].trimmed())
                        .arg(width);
                break;
            }
            // A character outside the column's set would fail the write
            // inside the transaction (a database error): a bad line here instead.
            Data::Misfit misfit;
            const Data::FitResult fit = Data::CheckValueFits(
                QStringLiteral("staff"), {QStringLiteral("Notes"), record.Note, QStringLiteral("Notes")}, misfit);
            if (fit == Data::FitResult::Failed) return false;
            if (fit == Data::FitResult::Refused) {
                reasons[line.Number] =
                    QStringLiteral("the notes of person %1: ").arg(line.Cells[0].trimmed()) + misfit.Message;
                break;
            }
            notes[staffId] = grown;
        }
    }
    return true;
}

void SkillStop(const QString& message, const QString& explanation = QString())
{
    MessageBox(kIconStop, message, explanation, QString(), QString(), QString(), 1);
}

}  // namespace

bool ImportStaffSkills()
{
    if (Data::CurrentUserID == 0 || !Data::AdminPriv || !Data::UpdatePriv) {
        SkillStop(QStringLiteral("You cannot import staff skills because you do not have the administrator and "
                                 "update rights."));
        return false;
    }
    const QString columns = QStringList{QStringLiteral("   ID: External ID of staff member"),
                                        QStringLiteral("   LastName"), QStringLiteral("   FirstName"),
                                        QStringLiteral("   S/xxx: Skill Level, xxx = Activity Abbreviation"),
                                        QStringLiteral("   P/xxx: Skill Preference, xxx = Activity Abbreviation"),
                                        QStringLiteral("   N/xxxx: Note, xxxx = title of note to append to note"),
                                        QStringLiteral("   I: Ignore this column")}
                                .join(QLatin1Char('\n'));
    if (MessageBox(kIconQuestion, QStringLiteral("Ready to import? Your CSV file need headings that identify each column:"),
                   columns, QStringLiteral("Next"), QStringLiteral("Cancel"), QString(), 1) != 1)
        return true;
    FileRequest request;
    request.Title = QStringLiteral("Select the import file");
    request.StartFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = ChooseFile(request);
    if (path.isEmpty()) return true;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SkillStop(QStringLiteral("The import file cannot be read."), file.errorString());
        return false;
    }
    const QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        SkillStop(QStringLiteral("The import file cannot be read."), file.errorString());
        return false;
    }
    if (contents.isEmpty()) {
        SkillStop(QStringLiteral("Import file is empty"));
        return false;
    }
    const std::optional<QString> first = SkillFirstLine(contents);
    if (!first) {
        SkillStop(QStringLiteral("Required columns ID, LastName, FirstName are missing"),
                  QStringLiteral("The heading line is not UTF-8 text."));
        return false;
    }
    const SkillHeading heading = ReadSkillHeading(*first);
    if (heading.Failed) return false;
    if (!heading.Error.isEmpty()) {
        SkillStop(heading.Error, heading.Explanation);
        return false;
    }

    Integration::ImportFormat format;
    format.HasHeading = true;
    format.Columns = {{QStringLiteral("ID"), 0, Integration::IDCell()},
                      {QStringLiteral("LastName"), 0, {}},
                      {QStringLiteral("FirstName"), 0, {}}};
    for (size_t c = 0; c < heading.Columns.size(); ++c)
        format.Columns.push_back({QStringLiteral("Column %1").arg(c + 4), 0, {}});

    QString refusal;
    Integration::ImportResult result;
    bool changedMeanwhile = false;
    {
        Data::JobLock lock(kSkillJob);
        if (!lock.Held()) {
            refusal = lock.Refusal();
        } else {
            // The check pass: the people the lines name and the room in their notes.
            std::vector<Integration::BadLine> unused;
            const std::vector<Integration::ImportLine> lines = Integration::ReadImportLines(contents, format, unused);
            QHash<qint64, qint64> people;
            std::map<qint64, QString> tooLong;
            if (!SkillPeopleOf(lines, people) || !SkillNotesThatDoNotFit(lines, heading, people, tooLong)) return false;
            format.Check = [&tooLong](const Integration::ImportLine& line) {
                const auto found = tooLong.find(line.Number);
                return found == tooLong.end() ? QString() : found->second;
            };
            const qint64 maxLevel = SkillMaxLevel();
            SkillWriter writer(heading, maxLevel, people);
            Data::BeforeDecidedWrite(kSkillJob);
            result = Integration::RunImportOn(contents, format, writer.Writer(), QStringLiteral("Staff Skills Import"));
            changedMeanwhile = writer.ChangedMeanwhile();
        }
    }
    if (!refusal.isEmpty()) {
        SkillStop(refusal);
        return false;
    }
    switch (result.Outcome) {
    case Integration::ImportOutcome::Written:
        MessageBox(kIconNote, QStringLiteral("Import complete"), QString(), QString(), QString(), QString(), 1);
        return true;
    case Integration::ImportOutcome::BadLines:
        SkillStop(QStringLiteral("Cannot import staff skills because of the following errors. Correct the import "
                                 "data and try again."),
                  Integration::BadLinesText(result.Bad));
        return false;
    case Integration::ImportOutcome::Cancelled:
        MessageBox(kIconNote, QStringLiteral("The import was cancelled; nothing was imported."), QString(), QString(),
                   QString(), QString(), 1);
        return true;
    case Integration::ImportOutcome::Unreadable:
        SkillStop(QStringLiteral("The import file cannot be read."), result.Error);
        return false;
    case Integration::ImportOutcome::Failed:
        if (changedMeanwhile)
            SkillStop(QStringLiteral("Another user changed the staff or activities while the file was imported; "
                                     "nothing was imported. Please try again."));
        return false;
    }
    return false;
}

}  // namespace SkillImport
