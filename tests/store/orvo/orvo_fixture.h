#pragma once
// The report engine without a database: options as a fresh start leaves them
// (Arial 10, half-inch margins, the report's own orientation), the print
// right, and the engine's windows answered by the test.

#include "support/ScriptedOutput.h"

#include "support/ScriptedPrompter.h"

#include "data/Data.h"
#include "data/MessageBox.h"
#include "orvo/Orvo.h"

#include <gtest/gtest.h>

#include <functional>

class OrvoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        orvo::ResetGlobals();
        UseStartReportOptions();
        Data::PrintPriv = true;
        Data::DebugInfo = false;
        keptKind = Data::PrintTo;
    }
    void TearDown() override { Data::PrintTo = keptKind; }

    // A report made of the calls; false from the routine when `fails`.
    static orvo::ReportParams Report(std::function<void(orvo::Graphics&)> calls, bool fails = false)
    {
        orvo::ReportParams params;
        params.SetCallback([calls, fails](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
            calls(g);
            return !fails;
        });
        return params;
    }
    // What the calls write to a text (kind 3) or CSV (kind 4) file.
    QString Written(qint64 kind, std::function<void(orvo::Graphics&)> calls,
                    qint64 orientation = orvo::kOrientationPortrait)
    {
        return RunToFile(*output, Report(std::move(calls)), kind, orientation);
    }

    ScopedOutput output;
    qint64 keptKind = 0;
};
