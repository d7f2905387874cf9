// The program's pictures: every one is there at its size, each loads once and
// is shared, a missing one is looked for again, and the controls draw them.

#include "ui/app/Pictures.h"

#include "ui/controls/ControlSupport.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One row of the table that drives the size, name and uniqueness tests. Name is passed to
// Pictures::Get unchanged, upper and lower case included, and the sizes are in pixels. A new or
// dropped picture needs its row changed here as well as the count in the first test.
struct Expected {
    const char* name;
    int width;
    int height;
};

// Name and size of every picture.
const Expected kPictures[] = {
    {"bolt", 32, 32},           {"calendar", 32, 32},         {"calendardate", 16, 16},
    {"Check", 24, 24},          {"GreenCheck20", 20, 20},     {"Chef", 32, 32},
    {"food", 32, 32},           {"go_first", 16, 16},         {"go_last", 16, 16},
    {"grid", 32, 32},           {"gridflat", 16, 16},         {"help24", 24, 24},
    {"hidden_event", 32, 32},   {"info16", 16, 16},           {"labels", 24, 24},
    {"label", 24, 24},          {"Lodge320", 320, 240},       {"Lodge360", 360, 270},
    {"lodge", 640, 480},        {"medical", 32, 32},          {"mild", 64, 64},
    {"orientauto", 32, 32},     {"orientlandscape", 32, 32},  {"orientportrait", 32, 32},
    {"PDF_32", 32, 32},         {"pencil1", 32, 32},          {"pencil2", 32, 32},
    {"pencil_24", 24, 24},      {"print2screen", 32, 32},     {"printer", 32, 32},
    {"refresh", 24, 24},        {"report1", 32, 32},          {"report2", 32, 32},
    {"reports", 32, 32},        {"sad", 64, 64},              {"smiley", 64, 64},
    {"smiley1", 64, 64},        {"smiley2", 64, 64},          {"smiley3", 64, 64},
    {"smiley4", 64, 64},        {"staffImage", 32, 32},       {"staff_follow", 32, 32},
    {"undo", 24, 24},           {"userImage", 32, 32},        {"signup", 32, 32},
    {"text", 32, 32},           {"schedule", 32, 32},         {"PersonPhoto1", 64, 64},
    {"PersonPhoto2", 64, 64},   {"LeftArrow16", 16, 16},      {"RightArrow16", 16, 16},
    {"menu_close", 16, 16},     {"menu_close2", 12, 12},      {"menu_closeall", 16, 16},
    {"menu_close2end", 16, 16}, {"menu_newtab", 16, 16},      {"menu_search", 16, 16},
    {"menu_check", 16, 16},     {"menu_moveleft", 16, 16},    {"menu_moveright", 16, 16},
    {"menu_refresh", 16, 16},   {"menu_rename", 16, 16},      {"newbarcode", 24, 24},
    {"brellwick_128", 128, 128},
};

class PicturesTest : public ::testing::Test {
protected:
    // The picture folder and the controls' picture source are set for the whole process, not per
    // test. GoogleTest runs this even after a failed ASSERT, so a test's folder or source does not
    // leak into the next one.
    void TearDown() override
    {
        Pictures::SetPictureFolder(QString());
        Controls::SetPictureSource(nullptr);
    }
};

TEST_F(PicturesTest, EveryPictureLoadsAtItsSize)
{
    // Pins the number of rows, because the set built below would silently merge two rows with the
    // same name.
    ASSERT_EQ(std::size(kPictures), 64u);
    QSet<QString> expectedNames;
    for (const Expected& e : kPictures) {
        SCOPED_TRACE(e.name);
        expectedNames.insert(QLatin1String(e.name));
        const QPixmap picture = Pictures::Get(QLatin1String(e.name));
        // Ends the whole test at the first picture that does not load, so later rows and the name
        // comparison are not reached. SCOPED_TRACE puts the picture's name in the failure.
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(e.width, e.height));
    }
    const QStringList names = Pictures::Names();
    // Compared as sets, so order does not matter but both directions do: a registered name without
    // a row fails just like a row without a registered name.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()), expectedNames);
}

TEST_F(PicturesTest, NoTwoPicturesAreTheSame)
{
    // Catches a picture drawn twice under two names (the resting and the
    // active face of a button, the two photo placeholders, the five smiles).
    QHash<QString, QString> seen;  // image bytes -> name
    for (const Expected& e : kPictures) {
        // One common pixel format makes the bytes comparable, whatever format each picture was
        // loaded in. At four bytes a pixel the rows also have no padding.
        const QImage image = Pictures::Get(QLatin1String(e.name)).toImage().convertToFormat(QImage::Format_ARGB32);
        // The size is part of the key because different shapes can hold equally many bytes: 32x32
        // and 16x64 both give 4096.
        const QString key = QString::number(image.width()) + QLatin1Char('x') + QString::number(image.height()) +
                            QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(image.constBits()),
                                                           image.sizeInBytes())
                                                    .toBase64());
        EXPECT_FALSE(seen.contains(key)) << e.name << " looks like " << seen.value(key).toStdString();
        seen.insert(key, QLatin1String(e.name));
    }
}

TEST_F(PicturesTest, IconsHaveATransparentBackgroundAndBackdropsNone)
{
    for (const char* name : {"menu_close2", "report1", "pencil1", "go_first", "menu_search"}) {
        const QImage image = Pictures::Get(QLatin1String(name)).toImage();
        // The top left corner stands for the background, and alpha 0 is fully transparent.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << name;
    }
    for (const char* name : {"lodge", "Lodge320", "Lodge360", "PersonPhoto1", "PersonPhoto2"}) {
        const QImage image = Pictures::Get(QLatin1String(name)).toImage();
        // Samples the top edge at its middle, for example (320, 2) in the 640x480 lodge; alpha 255
        // is fully opaque.
        EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, 2)), 255) << name;
    }
}

TEST_F(PicturesTest, APictureIsLoadedOnceAndShared)
{
    const QPixmap first = Pictures::Get(QStringLiteral("report1"));
    const QPixmap second = Pictures::Get(QStringLiteral("report1"));
    // Copies of a QPixmap share a cache key, while a second load of the same file would get a new
    // one. Equal keys therefore prove sharing, not just equal pixels.
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_EQ(Pictures::report1().cacheKey(), first.cacheKey());
    EXPECT_EQ(Pictures::staffImage().cacheKey(), Pictures::Get(QStringLiteral("staffImage")).cacheKey());
    EXPECT_NE(Pictures::menu_close().cacheKey(), Pictures::menu_close2().cacheKey());
}

TEST_F(PicturesTest, AMissingPictureIsNotKeptAndIsLookedForAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Pictures::SetPictureFolder(folder.path());
    const QString file = folder.filePath(QStringLiteral("late.png"));

    EXPECT_TRUE(Pictures::Get(QStringLiteral("late")).isNull());
    // Asked twice before the file exists, so that a remembered miss would show up here or in the
    // lookup after the save.
    EXPECT_TRUE(Pictures::Get(QStringLiteral("late")).isNull());

    // Unequal sides make swapped width and height visible in the size check.
    QImage image(5, 7, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30));
    ASSERT_TRUE(image.save(file, "PNG"));
    const QPixmap loaded = Pictures::Get(QStringLiteral("late"));
    ASSERT_FALSE(loaded.isNull());
    EXPECT_EQ(loaded.size(), QSize(5, 7));

    // Kept from now on, even when the file goes away.
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(Pictures::Get(QStringLiteral("late")).cacheKey(), loaded.cacheKey());

    // A file that is not a picture gives nothing either.
    QFile broken(folder.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closing flushes the text to disk, so the lookup reads a file that has content but cannot be
    // decoded.
    broken.close();
    EXPECT_TRUE(Pictures::Get(QStringLiteral("broken")).isNull());
    EXPECT_TRUE(Pictures::Get(QString()).isNull());
}

TEST_F(PicturesTest, TheControlsGetTheirPicturesFromHere)
{
    Pictures::Install();
    // Equal keys show that the controls receive the same shared pixmap and not a copy loaded
    // separately.
    EXPECT_EQ(Controls::Picture(QStringLiteral("menu_close2")).cacheKey(), Pictures::menu_close2().cacheKey());
    EXPECT_EQ(Controls::Picture(QStringLiteral("pencil2")).cacheKey(), Pictures::pencil2().cacheKey());
    // An unknown name comes through the installed source as a null pixmap.
    EXPECT_TRUE(Controls::Picture(QStringLiteral("no_such_picture")).isNull());
}

}  // namespace
