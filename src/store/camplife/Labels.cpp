/*
 * Turns the medication rows of a trip into one small text file per dose and tells the user how the
 * run went. WriteMedicationLabels resolves the folder and hands it to WriteLabelFiles, which
 * checks the right and the folder, queries the doses of the whole event chain, deciphers each due
 * dose and writes its lines. The LabelRun that comes back carries the outcome and the files
 * written so far, and the messages are built from it alone. The one piece of shared state is the
 * option LabelsInbox, which is read through LabelsDropFolder.
 */
#include "camplife/Labels.h"

#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/Cipher.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/MessageBox.h"
#include "data/OptionRegistry.h"
#include "data/PasswordDigest.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "model/EventChains.h"
#include "model/People.h"
#include "schema/BackupRestore.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

// An option: its initial value is in its registration row (MedLabels::RegisterOptions).
QString LabelsInbox;

namespace {

// Used twice: as the registered default and as the value LabelsDropFolder compares with. Both must
// stay the same text, or the default would no longer be recognised away from Windows.
const QString kLabelsWindowsDefault = QStringLiteral("C:\\LabelsToPrint");
// Serves as the start of the file name and as the digest's salt. The "|User" line in LabelLines is
// a literal of its own and does not follow a change here.
const QString kLabelWord = QStringLiteral("Brellwick");
const QByteArray kLabelLineEnd = QByteArrayLiteral("\r\n");

QString LabelDateText(const QDateTime& date) { return date.isValid() ? DateText(date) : QString(); }

// The events of the chain, each once, bound as values.
QList<qint64> LabelChainIds(qint64 eventId)
{
    // Blank, zero and non-numeric parts drop out, since toLongLong gives 0 for text that is no
    // number: "12, 15,,12" leaves 12 and 15.
    QList<qint64> ids;
    for (const QString& part : Events::ChainEventIDList(eventId).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qint64 id = part.trimmed().toLongLong();
        if (id != 0) ids << id;
    }
    // The list is never empty, because the event itself stands in for a chain that yields nothing.
    // The query needs this: IN () without a value is a syntax error.
    if (ids.isEmpty()) ids << eventId;
    return Batch::Distinct(ids);
}

// The dose is given on the day: from the start date to the end date, both
// included; an empty date does not limit it.
bool LabelDoseDue(const Data::RowSet& rows, const QDate& day)
{
    // Only the date parts are compared, so a time of day stored in EndDate does not cut off the
    // last day. From 3 July to 5 July, the doses of the 3rd, 4th and 5th are due and that of the
    // 6th is not.
    const QDateTime start = rows.Column(QStringLiteral("StartDate")).DateTimeValue();
    const QDateTime end = rows.Column(QStringLiteral("EndDate")).DateTimeValue();
    return (!start.isValid() || start.date() <= day) && (!end.isValid() || day <= end.date());
}

// Writes the bytes as a new file of that name in one piece. False, with the
// reason, when it could not be written.
bool WriteWholeLabel(const QString& path, const QByteArray& bytes, QString& error)
{
    // QSaveFile writes to a temporary file and renames it on commit, so software watching the
    // folder does not pick up half a label. With the fallback off, a folder that allows no
    // temporary file gives an error instead of a direct write to the final name.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // The reason is taken before the cancel, so that it belongs to the step that failed.
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

}  // namespace

QString LabelsDropFolder()
{
#ifndef Q_OS_WIN
    // The comparison is exact: a stored folder that differs from the default even in letter case
    // is used as it stands.
    if (LabelsInbox == kLabelsWindowsDefault) return QDir::homePath() + QStringLiteral("/LabelsToPrint");
#endif
    return LabelsInbox;
}

namespace MedLabels {

void RegisterOptions()
{
    // Last in [Print], after the output's rows.
    Data::RegisterOptionRows(810, {{"Print", "LabelsInbox", &LabelsInbox, kLabelsWindowsDefault,
                                    Data::OptionForm::Text, nullptr, nullptr, LabelsDropFolder}});
}

QString LabelFileName(const QDateTime& moment, qint64 counter)
{
    // Labels made in the same second share the digest and differ by the counter alone. The four
    // digits are a minimum width: 7 becomes 0007, while 12345 stays 12345.
    return kLabelWord + Data::PasswordDigest(3, Data::SQLDateTimeText(moment), kLabelWord) +
           QStringLiteral("%1").arg(counter, 4, 10, QLatin1Char('0')) + QStringLiteral(".label");
}

QStringList LabelLines(const LabelPerson& person, const LabelDose& dose)
{
    // Five lines open the label, the nickname may add one and eleven follow, which makes 16 or 17.
    // Their order and wording are what the label software reads, so a change here changes the
    // printed label.
    QStringList lines{
        QStringLiteral("|Printer 1"),
        QStringLiteral("|User Brellwick"),
        QStringLiteral("|FontName Arial"),
        QStringLiteral("|FontSize 9"),
        QStringLiteral("|Text ") + person.Firstname + QLatin1Char(' ') + person.Lastname + QLatin1Char(' '),
    };
    // The flag alone decides: with UseNickname set and no nickname stored, the line still appears
    // with empty brackets.
    if (person.UseNickname) lines << QStringLiteral("|Text (") + person.Nickname + QStringLiteral(") ");
    lines << QStringLiteral("|Text ") + LabelDateText(person.BirthDate) + QStringLiteral("   ")
          << QStringLiteral("|Text ") + People::StaffTypeName(person.StaffType) + QLatin1Char(' ') + person.Bunkname
          << QStringLiteral("|NewLine")
          << QStringLiteral("|Text ") + LabelDateText(dose.Day) + QLatin1Char(' ') + dose.MedTimeInfo +
                 QStringLiteral("           Counselor Initials: _______ ")
          << QStringLiteral("|NewLine") << QStringLiteral("|Text ") + dose.Medication << QStringLiteral("|NewLine")
          << QStringLiteral("|Text ") + dose.Dose << QStringLiteral("|NewLine")
          << QStringLiteral("|Text ") + dose.Notes << QStringLiteral("|NewLine");
    return lines;
}

LabelRun WriteLabelFiles(qint64 eventId, const QString& folder, const Clock& clock)
{
    // A new LabelRun starts as Refused, so the return for a missing medical right needs no outcome
    // of its own.
    LabelRun run;
    if (!Data::MedicalPriv) return run;
    // An empty path would name the working folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        run.Outcome = LabelRun::Result::NoFolder;
        return run;
    }
    const QList<qint64> chain = LabelChainIds(eventId);
    QVariantList values;
    // The event condition stands in each branch of the select, so the ids are bound once per
    // branch. With three events and two branches that makes six marks and six values; a count that
    // did not match would make the query fail.
    for (int branch = 0; branch < BackupRestore::kMedEventsBranches; ++branch) values << Batch::IdParams(chain);
    // A person on an event by two kinds of ticket shows in the view once per
    // way; DISTINCT keeps one row per dose.
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT DISTINCT * FROM (") +
                             BackupRestore::MedEventsSelect(QStringLiteral("event.EventID IN (") +
                                                            Batch::Marks(chain.size()) + QLatin1Char(')')) +
                             QStringLiteral(") AS medevents ORDER BY DayOfCamp, MedicationTime, Lastname, Firstname, "
                                            "StaffID"),
                         values)) {
        run.Outcome = LabelRun::Result::QueryFailed;
        return run;
    }

    const QDir dir(folder);
    // A person usually has several doses, so each cipher key is built once and then looked up.
    QHash<qint64, QString> keys;
    qint64 counter = 0;
    const std::unique_ptr<ProgressRun> progress =
        BeginProgress(QStringLiteral("Medication Labels"), QStringLiteral("Writing label files..."));
    // Counts the doses outside their dates too, so the total can be higher than the number of
    // files.
    const qint64 total = rows.RowCount();
    // Row and progress both advance in the loop header, so the continue for a dose that is not due
    // still moves on.
    for (qint64 done = 0; !rows.AfterLastRow(); rows.MoveNext(), ++done) {
        if (!progress->Report(done, total)) {
            run.Outcome = LabelRun::Result::Cancelled;
            return run;
        }
        LabelDose dose;
        dose.Day = Data::DateOfDayOfCamp(0, rows.Column(QStringLiteral("DayOfCamp")).IntegerValue());
        // Tested before the key is built and the texts are deciphered, so a skipped row costs
        // neither.
        if (!LabelDoseDue(rows, dose.Day.date())) continue;

        const qint64 staffId = rows.Column(QStringLiteral("StaffID")).IntegerValue();
        auto key = keys.find(staffId);
        if (key == keys.end()) key = keys.insert(staffId, People::BuildCipherKey(staffId));
        LabelPerson person;
        person.Firstname = rows.Column(QStringLiteral("Firstname")).StringValue();
        person.Lastname = rows.Column(QStringLiteral("Lastname")).StringValue();
        person.UseNickname = rows.Column(QStringLiteral("UseNickname")).BooleanValue();
        person.Nickname = rows.Column(QStringLiteral("Nickname")).StringValue();
        person.BirthDate = rows.Column(QStringLiteral("BirthDate")).DateTimeValue();
        person.StaffType = rows.Column(QStringLiteral("StaffType")).IntegerValue();
        person.Bunkname = rows.Column(QStringLiteral("Bunkname")).StringValue();
        dose.MedTimeInfo = rows.Column(QStringLiteral("MedTimeInfo")).StringValue();
        dose.Medication = Data::DecipherText(rows.Column(QStringLiteral("Medication")).StringValue(), *key, true);
        dose.Dose = Data::DecipherText(rows.Column(QStringLiteral("Dose")).StringValue(), *key, false);
        dose.Notes = Data::DecipherText(rows.Column(QStringLiteral("Notes")).StringValue(), *key, false);

        QByteArray bytes;
        // The last line gets its CR LF as well.
        for (const QString& line : LabelLines(person, dose)) bytes += line.toUtf8() + kLabelLineEnd;

        // A name already in the folder (a label of another run in the same
        // second) is never written over: the counter moves on.
        QString path;
        // The counter runs on over all rows and is not reset, so names within a run differ even in
        // one second. If the name with 0001 is taken, the same label tries 0002, with the clock
        // asked again.
        do {
            path = dir.filePath(LabelFileName(clock ? clock() : QDateTime::currentDateTime(), ++counter));
        } while (QFileInfo::exists(path));
        QString error;
        if (!WriteWholeLabel(path, bytes, error)) {
            run.Outcome = LabelRun::Result::WriteFailed;
            run.FailedFile = path;
            run.Error = error;
            return run;
        }
        // Added only after a successful commit, so the number of files is the number queued, also
        // after a cancel or a write error.
        run.Files << path;
    }
    rows.Close();
    // Also reached when no dose was due; the message then says "0 Labels queued for printing".
    run.Outcome = LabelRun::Result::Written;
    return run;
}

}  // namespace MedLabels

void WriteMedicationLabels(qint64 eventId, const MedLabels::Clock& clock)
{
    using Result = MedLabels::LabelRun::Result;
    // Kept in a variable so that the message names the very folder that was checked.
    const QString folder = LabelsDropFolder();
    const MedLabels::LabelRun run = MedLabels::WriteLabelFiles(eventId, folder, clock);
    const QString queued = QString::number(run.Files.size()) + QStringLiteral(" Labels queued for printing");
    switch (run.Outcome) {
    case Result::Refused:
    // Silent on purpose: a failed query has already been reported by the SQL helpers, and a
    // missing right is not told.
    case Result::QueryFailed: return;
    case Result::NoFolder:
        MessageBox(kIconStop, QStringLiteral("Label drop folder ") + folder + QStringLiteral(" not found"), QString(),
                   QString(), QString(), QString(), 1);
        return;
    case Result::Written: MessageBox(kIconNote, queued, QString(), QString(), QString(), QString(), 1); return;
    case Result::Cancelled:
        MessageBox(kIconNote, QStringLiteral("The label files were cancelled; ") + queued + QLatin1Char('.'), QString(),
                   QString(), QString(), QString(), 1);
        return;
    case Result::WriteFailed:
        MessageBox(kIconStop, QStringLiteral("The label file ") + run.FailedFile + QStringLiteral(" could not be written."),
                   run.Error + QStringLiteral("\n") + queued + QLatin1Char('.'), QString(), QString(), QString(), 1);
        return;
    }
}
