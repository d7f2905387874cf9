// The program's faces for the Windows font names: each name is drawn in its
// installed face (also beside the URW and DejaVu faces an ordinary desktop
// has, which the test command installs), the report engine asks for the face
// itself, and a face the machine lacks is named in one line.

#include "orvo/Orvo.h"

#include "orvo/Engine.h"
#include "orvo/Faces.h"

#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <iterator>

namespace {

TEST(Faces, EachWindowsNameIsDrawnInItsOwnInstalledFace)
{
    orvo::MapWindowsFonts();
    const struct {
        const char* Named;
        const char* Face;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"Consolas", "Liberation Mono"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Named);
        const QString named = QLatin1String(c.Named), face = QLatin1String(c.Face);
        EXPECT_EQ(orvo::FaceFor(named), face);
        EXPECT_EQ(orvo::FaceFor(named.toUpper()), face) << "names are matched in any letter case";
        EXPECT_EQ(orvo::NamedFor(face), named);
        // The engine's fonts, and a window's font made by the name.
        EXPECT_EQ(QFontInfo(orvo::engine::MakeFont(named, 8)).family(), face);
        EXPECT_EQ(QFontInfo(QFont(named)).family(), face);
    }
    EXPECT_EQ(orvo::FontFaces().size(), std::size(cases)) << "every mapped name has a case above";
    // A name the program does not map is asked for as it is.
    EXPECT_EQ(orvo::FaceFor(QStringLiteral("Tahoma")), QStringLiteral("Tahoma"));
    EXPECT_EQ(orvo::NamedFor(QStringLiteral("Tahoma")), QStringLiteral("Tahoma"));
    EXPECT_EQ(orvo::FaceFaults(), QStringList()) << "the scripts install every mapped face";
}

TEST(Faces, AFaceThisMachineLacksIsNamedInOneLine)
{
    const std::vector<orvo::FontFace> faces{
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Wingdings"), QStringLiteral("Brellwick Missing Face")},
    };
    const QString given = QFontInfo(QFont(QStringLiteral("Brellwick Missing Face"))).family();
    ASSERT_NE(given, QStringLiteral("Brellwick Missing Face"));
    const QStringList faults = orvo::FaceFaults(faces);
    ASSERT_EQ(faults.size(), 1);
    EXPECT_EQ(faults.front(), QStringLiteral("Font \"Wingdings\" is drawn in Brellwick Missing Face, which this machine "
                                             "does not have; ") +
                                  given +
                                  QStringLiteral(" is used instead and layouts made for Wingdings may not fit "
                                                 "(install the fonts-liberation package)"));
}

}  // namespace
