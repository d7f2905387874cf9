#pragma once
// The schedule printouts on a small camp: the events fixture's camp (periods
// "1", "2", "3" with their own headers, the bunks "Cabin 1" and "Cabin 2"),
// the report engine's options as a fresh start leaves them, and the engine's
// windows answered by the test. A report runs to a text file (80 columns,
// portrait) and comes back as its text, or to the preview and a PDF to be
// compared page by page.

#include "model/events_fixture.h"
#include "orvo/pdf_tools.h"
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

    // Runs the params' routine on the preview and on a PDF, forced to the
    // orientation, at the margins as they stand, and expects the same pages:
    // as many, and on each page the same ink at the same places of the
    // printable area (a preview page is the printable area). The number of
    // pages comes back; inkOutside, when given, receives the PDF's dark
    // pixels outside the printable area, which the preview cannot show.
    size_t ExpectSamePages(const orvo::ReportParams& params, qint64 orientation = orvo::kOrientationPortrait,
                           qint64* inkOutside = nullptr)
    {
        const size_t previews = output->Previews.size();
        EXPECT_TRUE(orvo::RunReport(QStringLiteral("Report"), orientation, true, params, true, orvo::kScreen));
        if (output->Previews.size() != previews + 1) {
            ADD_FAILURE() << "no preview";
            return 0;
        }
        const ScriptedOutput::Preview& preview = *output->Previews.back();
        QFile::remove(output->FileName);
        EXPECT_TRUE(orvo::RunReport(QStringLiteral("Report"), orientation, true, params, true, orvo::kPDFFile));
        const QRect area(int(orvo::LeftMarginDots), int(orvo::TopMarginDots), int(preview.ViewerPageWidth),
                         int(preview.ViewerPageHeight));
        const std::vector<QImage> printed = PdfTools::PagePictures(output->FileName, area);
        if (inkOutside) *inkOutside = PdfTools::InkOutside(output->FileName, area);
        EXPECT_EQ(size_t(preview.CurrentPage + 1), printed.size()) << "pages on the preview and on the PDF";
        for (size_t page = 0; page < printed.size() && page <= size_t(preview.CurrentPage); ++page)
            EXPECT_EQ(PdfTools::InkApart(preview.pictViewer[page], printed[page]), 0) << "page " << page;
        return printed.size();
    }

    static QString End() { return Events::PlatformLineEnd(); }

    EventsFixture::Camp camp;
    ScopedOutput output;
    qint64 keptKind = 0;
};
