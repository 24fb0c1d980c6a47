// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/window_geometry.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Gives each test an empty settings file in a temporary directory, where geometry is stored and
// then read through a second settings object.
class WindowGeometryTest : public ::testing::Test {
protected:
    // Declared before the settings because their path comes from it, and so removed only after
    // they are closed.
    QTemporaryDir dir;
    QSettings prefs{dir.filePath(u"tally-nest.conf"_s), QSettings::IniFormat};
};

// Runs a table of stored values through windowOptionsFrom(). Width and height count only as a
// pair: if one is missing or unusable, both fall back to 1280 by 800.
TEST_F(WindowGeometryTest, OptionsFollowTheStoredKeys) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // An invalid QVariant stands for a key that is not stored.
    const struct {
        const char* name;
        QVariant x, y, w, h;
        QSize size;
        // A stored x turns centring off even without a y. An x or y that is not a finite number
        // turns it on again.
        bool center;
        // Set only when both coordinates are usable numbers.
        std::optional<QPoint> position;
        // Tells that a stored value was unusable, such as text, NaN or a size of zero or less. A
        // missing key does not count, and neither does a huge number brought down to 1,000,000.
        bool corrected;
    } cases[] = {
        {"first run", {}, {}, {}, {}, {1280, 800}, true, {}, false},
        {"only width", {}, {}, 1000.0, {}, {1280, 800}, true, {}, false},
        {"x without y", 40.0, {}, 1000.0, 700.0, {1000, 700}, false, {}, false},
        {"y without x", {}, 40.0, {}, {}, {1280, 800}, true, {}, false},
        {"everything", 120.0, 80.0, 1024.0, 640.0, {1024, 640}, false, QPoint(120, 80), false},
        {"text for x", u"left"_s, 80.0, 1024.0, 640.0, {1024, 640}, true, {}, true},
        {"NaN for y", 120.0, nan, 1024.0, 640.0, {1024, 640}, true, {}, true},
        {"infinite width", 120.0, 80.0, infinity, 640.0, {1280, 800}, false, QPoint(120, 80), true},
        {"text for height",
         120.0,
         80.0,
         1024.0,
         u"tall"_s,
         {1280, 800},
         false,
         QPoint(120, 80),
         true},
        {"negative size", 120.0, 80.0, -1024.0, -640.0, {1280, 800}, false, QPoint(120, 80), true},
        {"zero height", 120.0, 80.0, 1024.0, 0.0, {1280, 800}, false, QPoint(120, 80), true},
        {"absurd numbers",
         1e300,
         -1e300,
         1e300,
         1e300,
         {1'000'000, 1'000'000},
         false,
         QPoint(1'000'000, -1'000'000),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the last case's keys, which would otherwise fill in for the ones this case
        // leaves out.
        prefs.clear();
        const std::pair<QString, QVariant> keys[] = {
            {u"window_x"_s, c.x}, {u"window_y"_s, c.y}, {u"window_w"_s, c.w}, {u"window_h"_s, c.h}};
        for (const auto& [key, value] : keys) {
            // Writing an invalid value would still create the key, and the case is about the key
            // being absent.
            if (value.isValid()) {
                prefs.setValue(key, value);
            }
        }
        // Writes the keys out before a second settings object is opened on the same file.
        prefs.sync();
        // Read back from the file, as the next start would.
        const QSettings stored(prefs.fileName(), QSettings::IniFormat);
        const WindowOptions options = windowOptionsFrom(stored);
        EXPECT_EQ(options.size, c.size);
        EXPECT_EQ(options.center, c.center);
        EXPECT_EQ(options.position, c.position);
        EXPECT_EQ(options.corrected, c.corrected);
        // The minimum and the title do not depend on the stored keys, so they are the same for the
        // whole table.
        EXPECT_EQ(options.minimumSize, QSize(900, 600));
        EXPECT_EQ(options.title, u"tally-nest"_s);
    }
}

TEST_F(WindowGeometryTest, SavedGeometryIsRestoredAfterRestart) {
    // The negative x stands for a window partly off the left edge, and its sign has to survive
    // saving.
    saveWindowGeometry(prefs, QPoint(-15, 230), QSize(1111, 777));
    prefs.sync();

    const QSettings reopened(dir.filePath(u"tally-nest.conf"_s), QSettings::IniFormat);
    for (const auto& key : {u"window_x"_s, u"window_y"_s, u"window_w"_s, u"window_h"_s}) {
        // Whole pixel numbers are kept as doubles, so code that reads these keys must not count on
        // an integer type.
        EXPECT_EQ(reopened.value(key).typeId(), QMetaType::Double) << key.toStdString();
    }
    const WindowOptions options = windowOptionsFrom(reopened);
    EXPECT_FALSE(options.center);
    EXPECT_EQ(options.position, QPoint(-15, 230));
    EXPECT_EQ(options.size, QSize(1111, 777));
}

// Fitting is plain arithmetic on rectangles, so the table needs no window and no real screens.
TEST(WindowFit, SizeAndPositionFitTheScreens) {
    // A primary screen with a panel along its top, and a second screen to its right.
    const QRect primary(0, 24, 1920, 1056);
    // Covers x from 1920 to 3199 and y from 0 to 1023, so its top is higher than the primary's
    // usable area, which starts at y 24.
    const QRect second(1920, 0, 1280, 1024);
    const QList<QRect> twoScreens{primary, second};
    const struct {
        const char* name;
        QList<QRect> areas;
        // Left, top, right and bottom. With 2, 30, 2, 2 the largest size on the primary is 1920 -
        // 4 = 1916 by 1056 - 32 = 1024.
        QMargins frame;
        QSize size;
        // Empty with centring off means that the platform places the window.
        std::optional<QPoint> position;
        bool center;
        // Capped to the screen first and raised to the minimum last: on a screen of 800 by 560 the
        // result is still 900 by 600.
        QSize fittedSize;
        // A window that hangs off but can be reached is pushed back in. From 2900, 600 with size
        // 1000 by 700 it goes to 3200 - 1000 = 2200 and 1024 - 700 = 324.
        std::optional<QPoint> fittedPosition;
        // Becomes true when the title bar cannot be reached, and the position is then dropped.
        // Examples are y 10 above the primary's 24, or x 3150, which leaves only 50 pixels on the
        // second screen.
        bool fittedCenter;
        // True when the size, the position or the centring came out different from what went in.
        // With no screen known nothing is changed, however odd the position.
        bool corrected;
    } cases[] = {
        {"fits as stored",
         twoScreens,
         {},
         {1000, 700},
         QPoint(100, 100),
         false,
         {1000, 700},
         QPoint(100, 100),
         false,
         false},
        {"centred first run", twoScreens, {}, {1280, 800}, {}, true, {1280, 800}, {}, true, false},
        {"on the second screen",
         twoScreens,
         {},
         {1000, 700},
         QPoint(2000, 50),
         false,
         {1000, 700},
         QPoint(2000, 50),
         false,
         false},
        {"huge, capped to its screen",
         twoScreens,
         {},
         {32767, 32767},
         QPoint(2000, 50),
         false,
         {1280, 1024},
         QPoint(1920, 0),
         false,
         true},
        {"huge, centred", twoScreens, {}, {32767, 32767}, {}, true, {1920, 1056}, {}, true, true},
        {"capped less the frame",
         twoScreens,
         {2, 30, 2, 2},
         {32767, 32767},
         {},
         true,
         {1916, 1024},
         {},
         true,
         true},
        {"below the minimum",
         twoScreens,
         {},
         {400, 300},
         QPoint(100, 100),
         false,
         {900, 600},
         QPoint(100, 100),
         false,
         true},
        {"far off every screen",
         twoScreens,
         {},
         {1000, 700},
         QPoint(-5000, -5000),
         false,
         {1000, 700},
         {},
         true,
         true},
        {"title bar above the panel",
         twoScreens,
         {},
         {1000, 700},
         QPoint(100, 10),
         false,
         {1000, 700},
         {},
         true,
         true},
        {"only a sliver on the right",
         twoScreens,
         {},
         {1000, 700},
         QPoint(3150, 100),
         false,
         {1000, 700},
         {},
         true,
         true},
        {"reachable title bar, window hanging off",
         twoScreens,
         {},
         {1000, 700},
         QPoint(2900, 600),
         false,
         {1000, 700},
         QPoint(2200, 324),
         false,
         true},
        {"x without y: placed by the platform",
         twoScreens,
         {},
         {5000, 700},
         {},
         false,
         {1920, 700},
         {},
         false,
         true},
        {"screen smaller than the minimum",
         {QRect(0, 0, 800, 560)},
         {},
         {1280, 800},
         QPoint(0, 0),
         false,
         {900, 600},
         QPoint(0, 0),
         false,
         true},
        {"no screen known",
         {},
         {},
         {1280, 800},
         QPoint(-5000, 0),
         false,
         {1280, 800},
         QPoint(-5000, 0),
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowOptions options;
        options.size = c.size;
        // The table's fitted sizes of 900 by 600 rest on this constant, so changing it means
        // changing those rows.
        options.minimumSize = minimumWindowSize;
        options.position = c.position;
        options.center = c.center;
        const WindowOptions fitted = fitToScreens(options, c.areas, c.frame);
        EXPECT_EQ(fitted.size, c.fittedSize);
        // Compares optionals, so an empty result matches only an empty expectation and never the
        // point 0, 0.
        EXPECT_EQ(fitted.position, c.fittedPosition);
        EXPECT_EQ(fitted.center, c.fittedCenter);
        EXPECT_EQ(fitted.corrected, c.corrected);
    }
}

}  // namespace
