// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Two screens of common desktop sizes side by side, the primary one on the left. The platform's
// own single screen (800 by 600) is smaller than the window's minimum size.
constexpr char offscreenScreens[] = R"({"screens": [
    {"name": "Primary", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96},
    {"name": "Second", "x": 1920, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96}
]})";

}  // namespace

// Widget tests run on the offscreen platform unless the caller chose another one.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const QTemporaryDir configDir;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        const QString configPath = configDir.filePath(QStringLiteral("offscreen.json"));
        QFile config(configPath);
        if (config.open(QIODevice::WriteOnly) && config.write(offscreenScreens) > 0) {
            config.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + configPath.toUtf8());
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
