/*
 * Holds the file types in one static state: an array for the named getters, a list in definition
 * order and a hash by display name. DefineFileTypes fills all three from a constant table. Before
 * that the getters and Registered return null, and SaveDialogFilter takes any text as a bare
 * extension.
 */
#include "app/FileTypes.h"

#include <QHash>

#include <array>

namespace FileTypes {

namespace {

// The values index kDefinitions, so both must keep the same order; kCount has to stay last because
// it gives the array sizes.
enum Index { kSdb, kLog, kTextPlain, kSql, kCsv, kTxt, kConnection, kCount };

struct Definition {
    const char* Name;
    const char* Extensions;
    const char* MacType;
    const char* MacCreator;
};

// clang-format off
constexpr std::array<Definition, kCount> kDefinitions{{
    {"sdb",                    ".sdb", "DATA", "????"},
    {"log",                    ".log", "LOG",  "????"},
    {"text/plain",             ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt",
                                       "TEXT", "????"},
    {"sql",                    ".sql", "TEXT", "????"},
    {"Comma Separated Values", ".csv", "TEXT", ""},
    {"txt",                    ".txt", "TEXT", ""},
    {"Database Connection",    ".DatabaseConnection", "TEXT", ""},
}};
// clang-format on

struct State {
    std::array<FileTypePtr, kCount> Types;
    QList<FileTypePtr> List;
    QHash<QString, FileTypePtr> Registry;
};

// The state is built at the first call, so it is ready even for a caller that runs during static
// initialisation.
State& TheState()
{
    static State state;
    return state;
}

FileTypePtr Held(Index index) { return TheState().Types[index]; }

}  // namespace

// Empty pieces are dropped before and after the dot is removed: ".csv;;." gives only "csv".
QStringList FileType::ExtensionList() const
{
    QStringList list;
    for (const QString& extension : Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString bare = extension.trimmed();
        if (bare.startsWith(QLatin1Char('.'))) bare.remove(0, 1);
        if (!bare.isEmpty()) list << bare;
    }
    return list;
}

const QList<FileTypePtr>& List() { return TheState().List; }

void InitFileTypeList() { TheState().List.clear(); }

void DefineFileTypes()
{
    State& state = TheState();
    for (int i = 0; i < kCount; ++i) {
        const Definition& definition = kDefinitions[static_cast<size_t>(i)];
        // Each run makes new objects. A pointer handed out earlier keeps its old object alive and
        // does not see the new one.
        auto type = std::make_shared<FileType>();
        type->Name = QLatin1String(definition.Name);
        type->Extensions = QLatin1String(definition.Extensions);
        type->MacType = QLatin1String(definition.MacType);
        type->MacCreator = QLatin1String(definition.MacCreator);
        type->MIMEType = QString();
        type->Imported = true;
        type->ConformsTo = QString();
        state.Types[static_cast<size_t>(i)] = type;
        // The array and the hash replace their entries, but the list grows, so InitFileTypeList
        // has to run before a repeated definition or the types are listed twice.
        state.List.append(type);
        state.Registry.insert(type->Name, type);
    }
}

FileTypePtr Sdb() { return Held(kSdb); }
FileTypePtr Log() { return Held(kLog); }
FileTypePtr TextPlain() { return Held(kTextPlain); }
FileTypePtr Sql() { return Held(kSql); }
FileTypePtr CommaSeparatedValues() { return Held(kCsv); }
FileTypePtr Txt() { return Held(kTxt); }
FileTypePtr DatabaseConnection() { return Held(kConnection); }

FileTypePtr Registered(const QString& name) { return TheState().Registry.value(name); }

// "Comma Separated Values" gives "Comma Separated Values (*.csv)", and the unregistered "pdf"
// gives "pdf (*.pdf)". An empty text gives an empty filter. A type with several extensions gets
// its patterns separated by spaces.
QString SaveDialogFilter(const QString& filterText)
{
    QStringList patterns;
    QString label = filterText;
    if (const FileTypePtr type = Registered(filterText)) {
        label = type->Name;
        for (const QString& extension : type->ExtensionList()) patterns << QStringLiteral("*.") + extension;
    } else if (!filterText.isEmpty()) {
        patterns << QStringLiteral("*.") + filterText;
    }
    if (patterns.isEmpty()) return QString();
    return label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

}  // namespace FileTypes
