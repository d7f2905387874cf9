// The program's own faces at start: the application font replaces the
// desktop's default, and a mapped face this machine lacks leaves one trace
// line (none when every face is installed).

#include "ui/app/AppFonts.h"
#include "ui/program/Startup.h"

#include "data/Data.h"
#include "data/MessageBox.h"
#include "support/TraceCapture.h"

#include <QApplication>
#include <QFontInfo>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(AppFonts, TheStartSetsTheProgramsFontOverTheDesktopsDefault)
{
    const QFont kept = QApplication::font();
    for (const QFont& desktop : {QFont(QStringLiteral("DejaVu Sans"), 9), QFont(QStringLiteral("Nimbus Sans"), 12)}) {
        SCOPED_TRACE(desktop.family().toStdString());
        QApplication::setFont(desktop);
        // The start installs the program's own message dialogs: the test's stay.
        const std::shared_ptr<Prompter> kept = InstallPrompter(nullptr);
        Startup::SetUpApplication();
        InstallPrompter(kept);
        EXPECT_EQ(QApplication::font(), AppFonts::ApplicationFont());
        QPushButton button(QStringLiteral("OK"));
        const QFontInfo info(button.font());
        EXPECT_EQ(info.family(), QStringLiteral("Liberation Sans"));
        EXPECT_EQ(info.pointSize(), 10);
        // A window's font made by a Windows name finds the program's face too.
        button.setFont(QFont(QStringLiteral("Consolas")));
        EXPECT_EQ(QFontInfo(button.font()).family(), QStringLiteral("Liberation Mono"));
        EXPECT_EQ(QFontInfo(button.font()).pointSize(), 10) << "at the application font's size";
    }
    QApplication::setFont(kept);
}

TEST(AppFonts, EachMissingFaceLeavesOneTraceLine)
{
    const bool debugInfo = Data::DebugInfo;
    Data::DebugInfo = false;  // traced whether the trace is on or not
    {
        TraceCapture trace;
        AppFonts::TraceMissingFaces();
        EXPECT_EQ(trace.Lines(), QStringList()) << "the scripts install every mapped face";
    }
    {
        TraceCapture trace;
        AppFonts::TraceMissingFaces({{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
                                     {QStringLiteral("Arial Narrow"), QStringLiteral("Brellwick Missing Narrow")},
                                     {QStringLiteral("Consolas"), QStringLiteral("Brellwick Missing Mono")}});
        ASSERT_EQ(trace.Lines().size(), 2);
        EXPECT_TRUE(trace.Lines()[0].startsWith(
            QStringLiteral("Font \"Arial Narrow\" is drawn in Brellwick Missing Narrow, which this machine does not have; ")))
            << trace.Lines()[0].toStdString();
        EXPECT_TRUE(trace.Lines()[1].startsWith(QStringLiteral("Font \"Consolas\" is drawn in Brellwick Missing Mono")))
            << trace.Lines()[1].toStdString();
    }
    Data::DebugInfo = debugInfo;
}

}  // namespace
