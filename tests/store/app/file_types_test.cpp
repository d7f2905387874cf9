// The seven file types: nothing before they are defined, then the set in
// definition order, and what a save dialog's filter text turns into.

#include "app/FileTypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs first in this file: nothing else in this program defines the types.
TEST(FileTypes, NothingBeforeDefinitionThenSevenInOrder)
{
    if (FileTypes::List().isEmpty()) {
        for (const auto& accessor : {FileTypes::Sdb, FileTypes::Log, FileTypes::TextPlain, FileTypes::Sql,
                                     FileTypes::CommaSeparatedValues, FileTypes::Txt, FileTypes::DatabaseConnection})
            EXPECT_EQ(accessor(), nullptr);
        EXPECT_EQ(FileTypes::Registered(QStringLiteral("txt")), nullptr);
    }

    FileTypes::InitFileTypeList();
    FileTypes::DefineFileTypes();

    struct Expected {
        FileTypes::FileTypePtr (*Accessor)();
        const char* Name;
        const char* Extensions;
        const char* MacType;
        const char* MacCreator;
    };
    const std::vector<Expected> expected{
        {FileTypes::Sdb, "sdb", ".sdb", "DATA", "????"},
        {FileTypes::Log, "log", ".log", "LOG", "????"},
        {FileTypes::TextPlain, "text/plain",
         ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt", "TEXT", "????"},
        {FileTypes::Sql, "sql", ".sql", "TEXT", "????"},
        {FileTypes::CommaSeparatedValues, "Comma Separated Values", ".csv", "TEXT", ""},
        {FileTypes::Txt, "txt", ".txt", "TEXT", ""},
        {FileTypes::DatabaseConnection, "Database Connection", ".DatabaseConnection", "TEXT", ""},
    };
    ASSERT_EQ(FileTypes::List().size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.Name);
        const FileTypes::FileTypePtr type = FileTypes::List()[qsizetype(i)];
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type, e.Accessor());
        EXPECT_EQ(type, FileTypes::Registered(QLatin1String(e.Name)));
        EXPECT_EQ(type->Name, QLatin1String(e.Name));
        EXPECT_EQ(type->Extensions, QLatin1String(e.Extensions));
        EXPECT_EQ(type->MacType, QLatin1String(e.MacType));
        EXPECT_EQ(type->MacCreator, QLatin1String(e.MacCreator));
        EXPECT_TRUE(type->MIMEType.isEmpty());
        EXPECT_TRUE(type->Imported);
        EXPECT_TRUE(type->ConformsTo.isEmpty());
    }
    EXPECT_EQ(FileTypes::TextPlain()->ExtensionList().size(), 17);
}

TEST(FileTypes, SaveDialogFilterTexts)
{
    FileTypes::InitFileTypeList();
    FileTypes::DefineFileTypes();
    const std::vector<std::pair<const char*, const char*>> cases{
        {"txt", "txt (*.txt)"},
        {"Database Connection", "Database Connection (*.DatabaseConnection)"},
        // Named by no type of the set: taken as the extension itself.
        {"csv", "csv (*.csv)"},
        {"pdf", "pdf (*.pdf)"},
    };
    for (const auto& [filter, expected] : cases) {
        SCOPED_TRACE(filter);
        EXPECT_EQ(FileTypes::SaveDialogFilter(QLatin1String(filter)), QLatin1String(expected));
    }
    // "csv" is not the display name of the comma-separated type.
    EXPECT_EQ(FileTypes::Registered(QStringLiteral("csv")), nullptr);
    EXPECT_EQ(FileTypes::Registered(QStringLiteral("pdf")), nullptr);
    EXPECT_TRUE(FileTypes::SaveDialogFilter(QString()).isEmpty());
}

}  // namespace
