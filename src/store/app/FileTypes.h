#pragma once
// The file types the program names in its save dialogs. Qt has no registry of
// file types, so the program keeps its own: each type is entered under its
// display name, and a save dialog turns the name it is given into a Qt name
// filter ("txt (*.txt)").

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace FileTypes {

struct FileType {
    QString Name;        // the display name, by which save dialogs name the type
    QString Extensions;  // each with its leading dot, separated by ";"
    QString MacType;
    QString MacCreator;
    QString MIMEType;
    bool Imported = false;
    QString ConformsTo;

    // The extensions without their dots.
    QStringList ExtensionList() const;
};

using FileTypePtr = std::shared_ptr<const FileType>;

// The types in definition order; empty before DefineFileTypes.
const QList<FileTypePtr>& List();
// Empties the list (the types stay registered until defined again).
void InitFileTypeList();
// Builds the seven types, replacing any built before, lists and registers them.
void DefineFileTypes();

// Each type, or nullptr before DefineFileTypes.
FileTypePtr Sdb();
FileTypePtr Log();
FileTypePtr TextPlain();
FileTypePtr Sql();
FileTypePtr CommaSeparatedValues();
FileTypePtr Txt();
FileTypePtr DatabaseConnection();

// The registered type of that display name (exact letter case), or nullptr.
FileTypePtr Registered(const QString& name);

// The Qt name filter for a save dialog's filter text: a registered type gives
// its name and extensions ("txt (*.txt)"); any other text is taken as a bare
// extension ("csv (*.csv)").
QString SaveDialogFilter(const QString& filterText);

}  // namespace FileTypes
