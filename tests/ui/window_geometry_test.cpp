#include "ui/window_geometry.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

class WindowGeometryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QSettings prefs{dir.filePath(u"tally-nest.conf"_s), QSettings::IniFormat};
};

TEST_F(WindowGeometryTest, OptionsFollowTheStoredKeys) {
    const struct {
        const char* name;
        std::optional<double> x, y, w, h;
        QSize size;
        bool center;
        std::optional<QPoint> position;
    } cases[] = {
        {"first run", {}, {}, {}, {}, {1280, 800}, true, {}},
        {"only width", {}, {}, 1000.0, {}, {1280, 800}, true, {}},
        {"x without y", 40.0, {}, 1000.0, 700.0, {1000, 700}, false, {}},
        {"y without x", {}, 40.0, {}, {}, {1280, 800}, true, {}},
        {"everything", 120.0, 80.0, 1024.0, 640.0, {1024, 640}, false, QPoint(120, 80)},
    };
    for (const auto& c : cases) {
        prefs.clear();
        const std::pair<const char16_t*, std::optional<double>> keys[] = {
            {u"window_x", c.x}, {u"window_y", c.y}, {u"window_w", c.w}, {u"window_h", c.h}};
        for (const auto& [key, value] : keys) {
            if (value) {
                prefs.setValue(QString::fromUtf16(key), *value);
            }
        }
        const WindowOptions options = windowOptionsFrom(prefs);
        EXPECT_EQ(options.size, c.size) << c.name;
        EXPECT_EQ(options.center, c.center) << c.name;
        EXPECT_EQ(options.position, c.position) << c.name;
        EXPECT_EQ(options.minimumSize, QSize(900, 600)) << c.name;
        EXPECT_EQ(options.title, u"tally-nest"_s) << c.name;
    }
}

TEST_F(WindowGeometryTest, SavedGeometryIsRestoredAfterRestart) {
    saveWindowGeometry(prefs, QPoint(-15, 230), QSize(1111, 777));
    prefs.sync();

    const QSettings reopened(dir.filePath(u"tally-nest.conf"_s), QSettings::IniFormat);
    for (const auto& key : {u"window_x"_s, u"window_y"_s, u"window_w"_s, u"window_h"_s}) {
        EXPECT_EQ(reopened.value(key).typeId(), QMetaType::Double) << key.toStdString();
    }
    const WindowOptions options = windowOptionsFrom(reopened);
    EXPECT_FALSE(options.center);
    EXPECT_EQ(options.position, QPoint(-15, 230));
    EXPECT_EQ(options.size, QSize(1111, 777));
}

}  // namespace
