// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QStyleFactory>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/app_info.h"
#include "app/command_line.h"
#include "app/month_export.h"
#include "app/single_instance.h"
#include "app/termination_signals.h"
#include "database/app_database.h"
#include "ui/common/theme.h"
#include "ui/dashboard/after_first_paint.h"
#include "ui/dashboard/dashboard_screen.h"
#include "ui/window/main_window.h"
#include "ui/window/preferences.h"
#include "ui/window/undo_history.h"

using namespace Qt::StringLiterals;

namespace {

// The window's icon from the few sizes kept in the resources, which a title bar and a window
// list draw; the desktop finds the larger ones among the installed theme icons by the desktop
// file's name. Each size is held decoded for as long as the program runs. Read as PNG with no
// guessing, which would load every image plugin there is to ask whether it knows the format.
QIcon appIcon() {
    QIcon icon;
    for (const QFileInfo& file : QDir(u":/icons"_s).entryInfoList(QDir::Files)) {
        QImageReader reader(file.filePath(), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

// The arguments as QCoreApplication::arguments() gives them, before there is an application.
QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

// Answers a command line without a window in an application of the kind it needs: a core one,
// or for the printed sheet a GUI one (fonts, painting) on Qt's offscreen platform, which needs no
// display server and is the same wherever the export runs (a desktop, SSH, a timer job).
int answerWithoutWindow(int& argc, char** argv, const QStringList& arguments);

// Prints the texts of a command line that stops at once, after the export it asks for, and
// gives its exit status.
int finish(CommandLineOutcome outcome) {
    if (outcome.monthExport) {
        outcome = exportMonth(*outcome.monthExport, AppDatabase::defaultFilePath());
    }
    std::fputs(qPrintable(outcome.standardOutput), stdout);
    std::fputs(qPrintable(outcome.standardError), stderr);
    return outcome.exitCode;
}

int answerWithoutWindow(int& argc, char** argv, const QStringList& arguments) {
    std::unique_ptr<QCoreApplication> app;
    if (asksForPdf(arguments)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(appName());
    QCoreApplication::setApplicationVersion(appVersion());
    return finish(parseCommandLineWithoutDisplay(QCoreApplication::arguments()));
}

// How long the window waits for the month before it shows its spinner (a file another program
// holds, a slow disk).
constexpr std::chrono::milliseconds monthWait{400};

// Maps the window once the month is on it, so that its first frame is the month and not a
// spinner followed by the month; after `monthWait` without it, shows it as it is.
void showWithTheMonth(MainWindow& window, DashboardScreen& dashboard,
                      const WindowOptions& options) {
    auto shown = std::make_shared<bool>(false);
    const auto show = [&window, options, shown] {
        if (!std::exchange(*shown, true)) {
            window.showWith(options);
        }
    };
    QObject::connect(&dashboard, &DashboardScreen::monthShown, &window, show);
    QTimer::singleShot(monthWait, &window, show);
}

}  // namespace

int main(int argc, char** argv) {
    // QApplication aborts when it finds no window system (over SSH, in a chroot), so without
    // one the command line is answered by a core application and a start is refused. An export
    // never needs one, so it runs the same way wherever it is started.
    const QStringList arguments = argumentsOf(argc, argv);
    if (asksForNoWindow(arguments) ||
        !windowSystemAvailable(arguments, QProcessEnvironment::systemEnvironment())) {
        return answerWithoutWindow(argc, argv, arguments);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(appName());
    QApplication::setApplicationVersion(appVersion());
    QGuiApplication::setDesktopFileName(appId());

    // Help, version and usage errors end here, before any window or file. Qt has taken out
    // its own options (-platform, -style, ...) by now.
    const CommandLineOutcome commandLine = parseCommandLine(QApplication::arguments());
    if (!commandLine.run) {
        return finish(commandLine);
    }

    // Nothing touches the file until the dashboard's first query.
    AppDatabase db;
    SingleInstance instance(db.filePath(), SingleInstance::defaultFolder());
    if (!instance.claim()) {
        return 0;
    }

    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QApplication::setPalette(theme::buildAppTheme());
    const auto prefs = openPreferences();
    auto* dashboard = new DashboardScreen(db, *prefs);
    MainWindow window(*prefs, dashboard);
    QObject::connect(dashboard, &DashboardScreen::monthNamed, &window, &MainWindow::showMonthName);
    window.reportWriteFailures(db);
    UndoHistory history(db, dashboard->historyScreen());
    window.keepHistory(history);
    window.offerUndoOfRestores(db);
    QObject::connect(&instance, &SingleInstance::activationRequested, &window,
                     &MainWindow::bringToFront);
    // A request to end from outside closes the program as its window's close button does.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &app, &QCoreApplication::quit);
    showWithTheMonth(window, *dashboard, windowOptionsFrom(*prefs));
    // The title bar's icon is no part of the month: it is decoded once the first frame is drawn,
    // and every window then takes it.
    new AfterFirstPaint(&window, [] { QApplication::setWindowIcon(appIcon()); });
    return QApplication::exec();
}
