#pragma once
// The schedule printouts on a small camp: the events fixture's camp (periods
// "1", "2", "3" with their own headers, the bunks "Cabin 1" and "Cabin 2"),
// the report engine's options as a fresh start leaves them, and the engine's
// windows answered by the test. A report runs to a text file (80 columns,
// portrait) and comes back as its text.

#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedOutput.h"
#include "support/TraceCapture.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "model/EventTexts.h"
#include "orvo/Orvo.h"
#include "reports/Reports.h"

#include <gtest/gtest.h>

class ReportsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        orvo::MapWindowsFonts();
        orvo::ResetGlobals();
        orvo::Orientation = orvo::kOrientationAsReportAsks;
        orvo::MarginTop = orvo::MarginBottom = orvo::MarginLeft = orvo::MarginRight = 0.5;
        orvo::FontName = QStringLiteral("Arial");
        orvo::FontSize = 10;
        orvo::ReportHeading = QStringLiteral("Camp Test");
        Data::PrintPriv = true;
        Data::BunkWord = QStringLiteral("Cabin");
        Data::UnitWord = QStringLiteral("Unit");
        Data::StktLevel1Indicator = QString();
        Data::StktLevel2Indicator = QStringLiteral("(2)");
        Data::StktLevel3Indicator = QStringLiteral("(3)");
        keptKind = Data::PrintTo;
        camp = EventsFixture::MakeCamp();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(TestDB::SetColumns(ItemType::Period, camp.Periods[i],
                                           {{QStringLiteral("Header1"), QStringLiteral("P%1").arg(i + 1)}}));
        Events::ResetTextsState();
    }
    void TearDown() override
    {
        Data::PrintTo = keptKind;
        DatabaseTest::TearDown();
    }

    // The routine's text on an 80-column text file.
    QString Text(orvo::ReportCallback routine, const QVariantMap& options)
    {
        orvo::ReportParams params;
        params.SetCallback(std::move(routine));
        for (auto it = options.begin(); it != options.end(); ++it) params.Insert(it.key(), it.value());
        return RunToFile(*output, params, orvo::kTextFile);
    }
    // The routine's PDF (landscape), its file name.
    QString Pdf(orvo::ReportCallback routine, const QVariantMap& options)
    {
        orvo::ReportParams params;
        params.SetCallback(std::move(routine));
        for (auto it = options.begin(); it != options.end(); ++it) params.Insert(it.key(), it.value());
        QFile::remove(output->FileName);
        orvo::RunReport(QStringLiteral("Report"), orvo::kOrientationLandscape, true, params, true, orvo::kPDFFile);
        return output->FileName;
    }

    static QString End() { return Events::PlatformLineEnd(); }

    EventsFixture::Camp camp;
    ScopedOutput output;
    qint64 keptKind = 0;
};
