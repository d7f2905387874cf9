#pragma once
// Medication label files for the label printer's software: one small text
// file per dose that a person on a trip takes during the trip, dropped into a
// folder the label software watches and prints from. The file name and the
// lines of a file are the whole interface with that software.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The folder into which medication label files are dropped (an option, reset
// with the others by Data::ResetGlobals).
extern QString LabelsInbox;

// The folder the labels go to: LabelsInbox as stored. Away from Windows the
// option's Windows default ("C:\LabelsToPrint", kept so that the options file
// reads the same for every client) stands for LabelsToPrint in the home folder.
QString LabelsDropFolder();

namespace MedLabels {

// Registers LabelsInbox in the options file (data/OptionRegistry.h), the
// options window showing LabelsDropFolder(); called once at start-up.
void RegisterOptions();

// The moment a label is made; asked anew for each label.
using Clock = std::function<QDateTime()>;

// "Brellwick", the 32 upper-case hex digits of the digest of the moment's SQL
// date-time text (salt "Brellwick"), the counter with at least four digits,
// ".label".
QString LabelFileName(const QDateTime& moment, qint64 counter);

struct LabelRun {
    enum class Result {
        Refused,      // the user lacks the medical right: nothing done
        NoFolder,     // the drop folder does not exist: nothing written
        QueryFailed,  // reported by the SQL helpers: nothing written
        Written,      // every label written (possibly none)
        WriteFailed,  // a file could not be written: the run stopped there
        Cancelled,    // stopped from the progress display: the files written stay queued
    };
    Result Outcome = Result::Refused;
    QStringList Files;   // the files written, in order (their count is what was queued)
    QString FailedFile;  // the file that could not be written
    QString Error;       // why
};

// Writes the label files of the trip of the event (the events of its whole
// continuation chain) into the folder; tells nothing. Checks the medical
// right itself. One file per dose: a row of medevents whose day lies within
// the medication's start and end dates (both included; an empty date does not
// limit it), in the order day, medication time, last name, first name,
// person; a person on an event by two kinds of ticket gets each dose once.
// Each file is written whole under its final name and never over an existing
// file: when the name is taken the counter moves on. Lines end in CR LF.
// The run reports its progress (a step a dose) and stops when asked.
LabelRun WriteLabelFiles(qint64 eventId, const QString& folder, const Clock& clock);

// The lines of one label (16, or 17 with the nickname line), without line ends.
struct LabelPerson {
    QString Firstname, Lastname, Nickname, Bunkname;
    bool UseNickname = false;
    QDateTime BirthDate;
    qint64 StaffType = 0;
};
struct LabelDose {
    QDateTime Day;
    QString MedTimeInfo, Medication, Dose, Notes;  // the texts deciphered
};
QStringList LabelLines(const LabelPerson& person, const LabelDose& dose);

}  // namespace MedLabels

// The labels command of the medication window: writes the trip's labels into
// LabelsDropFolder() and tells the outcome ("<n> Labels queued for printing",
// the missing folder, or the write error with what was queued before it).
// Without the medical right nothing is done or told. clock: the moment of
// each label (now when empty).
void WriteMedicationLabels(qint64 eventId, const MedLabels::Clock& clock = {});
