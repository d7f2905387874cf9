// The event editor's camper codes: what a scanned code and a line of an import
// file give. The camper pane is tested in its window
// (tests/ui/events/editor_campers_test.cpp).

#include "events/EditorCampers.h"

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------- codes and lines

TEST(CamperCodes, ScannedCodesAreTheLetterCAndDigitsOrDigitsAlone)
{
    struct Case {
        const char* Text;
        bool IsCode;
        qint64 Barcode;
    };
    const Case cases[] = {
        {"C123", true, 123}, {"c77", true, 77},  {"00123", true, 123}, {"C", true, 0},        {"0", true, 0},
        {"X123", false, 0},  {"", false, 0},     {"C12X", false, 0},   {"12 3", false, 0},    {"C-5", false, 0},
        {"+5", false, 0},    {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        const Events::ScanCode code = Events::ParseScanCode(QString::fromLatin1(c.Text));
        EXPECT_EQ(code.IsCode, c.IsCode) << c.Text;
        EXPECT_EQ(code.Barcode, c.Barcode) << c.Text;
    }
}

TEST(CamperCodes, AnImportLineGivesTheNumberItBeginsWith)
{
    const std::pair<const char*, qint64> cases[] = {
        {"\"123\"", 123}, {"123,Dan Dale", 123}, {"123", 123},      {"12.9", 12}, {"  42\t", 42},
        {"Camper ID", 0}, {"-5", 0},             {"\"\"", 0},       {"0", 0},     {"99999999999999999999", 0},
    };
    for (const auto& [line, id] : cases) EXPECT_EQ(Events::ImportLineId(QString::fromLatin1(line)), id) << line;
}

}  // namespace
