#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include "support/test_support.h"

using namespace Qt::StringLiterals;

namespace {

TEST(MainWindow, OpensWithTheStoredOptionsAndRemembersMovesAndResizes) {
    QTemporaryDir dir;
    QSettings prefs(dir.filePath(u"tally-nest.conf"_s), QSettings::IniFormat);

    MainWindow window(prefs, new QWidget);
    window.showWith(windowOptionsFrom(prefs));
    ASSERT_TRUE(spinUntil([&] { return window.isVisible(); }));
    EXPECT_EQ(window.windowTitle(), u"tally-nest"_s);
    EXPECT_EQ(window.size(), QSize(1280, 800));
    EXPECT_EQ(window.minimumSize(), QSize(900, 600));

    window.resize(400, 300);  // below the minimum: refused
    EXPECT_EQ(window.size(), QSize(900, 600));

    window.move(70, 90);
    window.resize(1000, 700);
    ASSERT_TRUE(spinUntil([&] { return prefs.value(u"window_w"_s).toDouble() == 1000.0; }));
    EXPECT_EQ(prefs.value(u"window_x"_s).toDouble(), window.pos().x());
    EXPECT_EQ(prefs.value(u"window_y"_s).toDouble(), window.pos().y());
    EXPECT_EQ(prefs.value(u"window_h"_s).toDouble(), 700.0);

    // The next start opens where this one was left.
    const WindowOptions next = windowOptionsFrom(prefs);
    EXPECT_FALSE(next.center);
    EXPECT_EQ(next.position, window.pos());
    EXPECT_EQ(next.size, QSize(1000, 700));
}

}  // namespace
