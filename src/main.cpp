#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QStyleFactory>
#include <cstdio>

#include "app/app_info.h"
#include "app/command_line.h"
#include "app/single_instance.h"
#include "database/app_database.h"
#include "ui/common/theme.h"
#include "ui/dashboard/dashboard_screen.h"
#include "ui/window/main_window.h"
#include "ui/window/preferences.h"

using namespace Qt::StringLiterals;

namespace {

// Every size of the icon kept in the resources, for the platform to pick from.
QIcon appIcon() {
    QIcon icon;
    for (const QFileInfo& file : QDir(u":/icons"_s).entryInfoList(QDir::Files)) {
        icon.addFile(file.filePath());
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(appName());
    QApplication::setApplicationVersion(appVersion());
    QGuiApplication::setDesktopFileName(appId());

    // Help, version and usage errors end here, before any window or file.
    const CommandLineOutcome commandLine = parseCommandLine(QApplication::arguments());
    if (!commandLine.run) {
        std::fputs(qPrintable(commandLine.standardOutput), stdout);
        std::fputs(qPrintable(commandLine.standardError), stderr);
        return commandLine.exitCode;
    }

    // Nothing touches the file until the dashboard's first query.
    AppDatabase db;
    SingleInstance instance(db.filePath(), SingleInstance::defaultFolder());
    if (!instance.claim()) {
        return 0;
    }

    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QApplication::setPalette(theme::buildAppTheme());
    QApplication::setWindowIcon(appIcon());
    const auto prefs = openPreferences();
    MainWindow window(*prefs, new DashboardScreen(db, *prefs));
    window.reportWriteFailures(db);
    QObject::connect(&instance, &SingleInstance::activationRequested, &window,
                     &MainWindow::bringToFront);
    window.showWith(windowOptionsFrom(*prefs));
    return QApplication::exec();
}
