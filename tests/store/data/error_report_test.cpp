// The unhandled-error report: encoded stack frames turned into readable signatures.

#include "data/ErrorReport.h"
#include "data/Connection.h"

#include <gtest/gtest.h>

namespace {

using namespace ErrorReport;

// Turns encoded stack frames into readable signature lines and builds the report and log texts
// from them. DemangleFrame splits one frame at its percent signs and uses the type codes that
// DemangleTypes reads; a frame it can't use gives an empty line, which StackDemangle leaves out.
// Explanation and LogText both put the exception's class name above the remaining lines, and
// ClassName supplies such a name from a caught exception.
TEST(ErrorReport, WorkedFrames)
{
    // An empty middle part gives a Sub, a filled one a Function with that return type. Marks after
    // the name change the wording: # makes an Event, = puts assigns before the last parameter, *
    // puts paramarray there and $ puts extends before the first. Cls.Act drops its leading o<Cls>,
    // while Win.Win.Act keeps o<Win.Win>. Parts after the third are ignored, and a frame with
    // fewer than three gives nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"Mod.Run%%", "Sub Mod.Run()"},
        {"Mod.Find%s%s", "Function Mod.Find( string ) as string"},
        {"Cls.Act%%o<Cls>", "Sub Cls.Act()"},
        {"Win.Win.Act%%o<Win.Win>s", "Sub Win.Win.Act( Win.Win, string )"},
        {"Mod.Fetch%b%&o<RowSet>sA1s", "Function Mod.Fetch( byref RowSet, string, string() ) as boolean"},
        {"Cls.Cell=%%o<Cls>i4i4A2u1", "Sub Cls.Cell( int32, int32, assigns uint8(,) )"},
        {"Mod.Join*%s%sA1s", "Function Mod.Join( string, paramarray string() ) as string"},
        {"Mod.Age$%i8%o<Date>", "Function Mod.Age( extends Date ) as int64"},
        {"Win.Win.Opening#%%o<Win.Win>", "Event Win.Win.Opening( Win.Win )"},
        {"Mod.Mix%c%f4f8u2c", "Function Mod.Mix( single, double, uint16, color ) as color"},
        // more edges
        {"Mod.Count%i8%", "Function Mod.Count() as int64"},
        {"Cls.Size=#%%o<Cls>i4", "Event Cls.Size( assigns int32 )"},
        {"Mod.Odd%%s%extra%parts", "Sub Mod.Odd( string )"},
        // dropped
        {"_Main", ""},
        {"_NewAppInstance", ""},
        {"% main", ""},
        {kRegistrationFrame, ""},
        {kRunLoopFrame, ""},
        {"Mod.Run", ""},
        {"Mod.Run%s", ""},
    };
    for (const auto& [frame, line] : cases)
        EXPECT_EQ(DemangleFrame(QLatin1String(frame)), QLatin1String(line)) << frame;
}

TEST(ErrorReport, TypeCodes)
{
    // A digit belongs to the letter before it. A2 followed by u1 is an array of two dimensions, so
    // one comma; A3 gives two commas, and A0 reads the same as A1. The & mark applies to the one
    // type after it.
    const std::pair<const char*, QStringList> cases[] = {
        {"", {}},
        {"bsc", {"boolean", "string", "color"}},
        {"i1i2i4i8u8", {"int8", "int16", "int32", "int64", "uint64"}},
        {"si", {"string"}},          // "i" as the last character appends nothing
        {"u", {}},
        {"ix", {"int0"}},            // a non-digit reads as 0
        {"f2s", {"string"}},         // f2 appends nothing; the next code is read normally
        {"A0sA1sA3s", {"string()", "string()", "string(,,)"}},
        {"&A1s", {"byref string()"}},
        {"zsqb", {"string", "boolean"}},  // unknown letters are skipped
        {"o<Data.RowSet>&o<Cls>", {"Data.RowSet", "byref Cls"}},
        {"A2", {}},                  // an array mark with no element after it
    };
    for (const auto& [codes, types] : cases) EXPECT_EQ(DemangleTypes(QLatin1String(codes)), types) << codes;
}

TEST(ErrorReport, ReportTexts)
{
    // Of these five only the second and fourth give a line; "junk" has no percent sign.
    const QStringList frames{QStringLiteral("_Main"), QStringLiteral("Mod.Find%s%s"), QStringLiteral("junk"),
                             QStringLiteral("Mod.Run%%"), QLatin1String(kRunLoopFrame)};
    EXPECT_EQ(StackDemangle(frames), (QStringList{"Function Mod.Find( string ) as string", "Sub Mod.Run()"}));
    EXPECT_EQ(Explanation(QStringLiteral("Data::DatabaseError"), frames),
              "The following techno-babble may help find the cause.\n\nData::DatabaseError\n"
              "Function Mod.Find( string ) as string\nSub Mod.Run()");
    // The log text has no introductory sentence.
    EXPECT_EQ(LogText(QStringLiteral("Data::DatabaseError"), frames),
              "Data::DatabaseError\nFunction Mod.Find( string ) as string\nSub Mod.Run()");

    // A stack of dropped frames only, or none: the class name and a line end.
    EXPECT_TRUE(StackDemangle({QStringLiteral("_Main"), QStringLiteral("% main")}).isEmpty());
    // With no frames the line end after the class name stays.
    EXPECT_EQ(Explanation(QStringLiteral("std::out_of_range"), {}),
              "The following techno-babble may help find the cause.\n\nstd::out_of_range\n");
}

TEST(ErrorReport, ClassNameOfAnException)
{
    // The name is fully qualified, namespace included.
    EXPECT_EQ(ClassName(Data::DatabaseError(2006, QStringLiteral("gone"))), "Data::DatabaseError");
    EXPECT_EQ(ClassName(std::out_of_range("x")), "std::out_of_range");
}

}  // namespace
