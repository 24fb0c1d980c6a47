// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/main_window.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>
#include <limits>

#include "support/test_support.h"

using namespace Qt::StringLiterals;

namespace {

// Puts a real MainWindow on a settings file in a temporary directory and compares its geometry
// with the window_x, window_y, window_w and window_h keys stored there. windowOptionsFrom turns
// the keys into options, showWith applies them, and the window writes back what it really got, so
// a test can follow the values round to the next start. The directory and the settings are
// declared before the window, so they outlive it. Changes of window state arrive through the event
// loop and are waited for with spinUntil.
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
    // The save follows the resize with a delay. Once window_w reads 1000 the other keys are
    // checked without a wait of their own, so they have to be stored together with it.
    ASSERT_TRUE(spinUntil([&] { return prefs.value(u"window_w"_s).toDouble() == 1000.0; }));
    // Compared with the position the window really has, not with 70 and 90, so a platform that
    // places it elsewhere still passes.
    EXPECT_EQ(prefs.value(u"window_x"_s).toDouble(), window.pos().x());
    EXPECT_EQ(prefs.value(u"window_y"_s).toDouble(), window.pos().y());
    EXPECT_EQ(prefs.value(u"window_h"_s).toDouble(), 700.0);

    // The next start opens where this one was left.
    const WindowOptions next = windowOptionsFrom(prefs);
    EXPECT_FALSE(next.center);
    EXPECT_EQ(next.position, window.pos());
    EXPECT_EQ(next.size, QSize(1000, 700));
}

TEST(MainWindow, StoredValuesThatDoNotFitOpenOnAScreenAndAreWrittenBackCorrected) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // On the two offscreen screens of main.cpp the desktop ends at x = 1920 + 1280 = 3200, so a
    // left edge at 9000 is out of sight, and a size of 32767 fits neither screen.
    const struct {
        const char* name;
        QVariant x, y, w, h;
    } cases[] = {
        {"far above and to the left", -30000.0, -30000.0, 1000.0, 700.0},
        {"beyond the right screen", 9000.0, 100.0, 1000.0, 700.0},
        {"below the bottom", 100.0, 5000.0, 1000.0, 700.0},
        {"huge size", 100.0, 100.0, 32767.0, 32767.0},
        {"negative size", 100.0, 100.0, -500.0, -400.0},
        {"text", u"left"_s, u"top"_s, u"wide"_s, u"tall"_s},
        {"NaN", nan, nan, nan, nan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tally-nest.conf"_s);
        {
            // Leaving this scope destroys the object, which writes the values out before the
            // window's own settings open the same path.
            QSettings stored(path, QSettings::IniFormat);
            stored.setValue(u"window_x"_s, c.x);
            stored.setValue(u"window_y"_s, c.y);
            stored.setValue(u"window_w"_s, c.w);
            stored.setValue(u"window_h"_s, c.h);
        }
        QSettings prefs(path, QSettings::IniFormat);
        MainWindow window(prefs, new QWidget);
        window.showWith(windowOptionsFrom(prefs));
        ASSERT_TRUE(spinUntil([&] { return window.isVisible(); }));

        const QRect frame = window.frameGeometry();
        bool onAScreen = false;
        for (const QScreen* screen : QGuiApplication::screens()) {
            // One screen has to hold the whole frame, title bar included: a window spread across
            // both fails.
            onAScreen = onAScreen || screen->availableGeometry().contains(frame);
        }
        EXPECT_TRUE(onAScreen) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                               << frame.height();
        EXPECT_GE(window.width(), 900);
        EXPECT_GE(window.height(), 600);

        // The file holds the window's real geometry, which the next start takes as it is.
        prefs.sync();
        const QSettings reread(path, QSettings::IniFormat);
        EXPECT_EQ(reread.value(u"window_x"_s).toDouble(), window.pos().x());
        EXPECT_EQ(reread.value(u"window_y"_s).toDouble(), window.pos().y());
        EXPECT_EQ(reread.value(u"window_w"_s).toDouble(), window.width());
        EXPECT_EQ(reread.value(u"window_h"_s).toDouble(), window.height());
        const WindowOptions next = windowOptionsFrom(reread);
        EXPECT_FALSE(next.corrected);
        EXPECT_EQ(next.position, window.pos());
        EXPECT_EQ(next.size, window.size());
    }
}

TEST(MainWindow, BringToFrontRestoresAMinimizedWindow) {
    QTemporaryDir dir;
    QSettings prefs(dir.filePath(u"tally-nest.conf"_s), QSettings::IniFormat);
    MainWindow window(prefs, new QWidget);
    window.showWith(windowOptionsFrom(prefs));
    window.showMinimized();
    // Without this wait the last condition could already hold before bringToFront() had anything
    // to restore.
    ASSERT_TRUE(spinUntil([&] { return window.isMinimized(); }));

    window.bringToFront();
    EXPECT_TRUE(spinUntil([&] { return !window.isMinimized() && window.isVisible(); }));
}

}  // namespace
