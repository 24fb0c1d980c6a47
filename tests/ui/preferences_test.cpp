// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/preferences.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Points XDG_CONFIG_HOME at a temporary folder, stores a month id through openPreferences, and
// checks the file's path and that a second openPreferences call reads the id back.
TEST(Preferences, LiveInTheConfigFolderUnderTheirFixedName) {
    QTemporaryDir dir;
    const bool hadFolder = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    {
        const auto prefs = openPreferences();
        prefs->setValue(u"selectedMonthId"_s, 7);
        prefs->sync();
        EXPECT_EQ(QFileInfo(prefs->fileName()),
                  QFileInfo(dir.filePath(u"tally-nest/tally-nest.conf"_s)));
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"tally-nest/tally-nest.conf"_s)));
    EXPECT_EQ(openPreferences()->value(u"selectedMonthId"_s).toLongLong(), 7);
    // The EXPECT checks above do not return on failure, so the process-wide variable is still put
    // back; a previously unset one is removed, not left empty.
    if (hadFolder) {
        qputenv("XDG_CONFIG_HOME", previous);
    } else {
        qunsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
