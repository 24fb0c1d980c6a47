#include <QApplication>
#include <QStyleFactory>

#include "database/app_database.h"
#include "ui/dashboard_screen.h"
#include "ui/main_window.h"
#include "ui/preferences.h"
#include "ui/theme.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"tally-nest"_s);
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QApplication::setPalette(theme::buildAppTheme());

    // Nothing touches the file until the dashboard's first query.
    AppDatabase db;
    const auto prefs = openPreferences();
    MainWindow window(*prefs, new DashboardScreen(db, *prefs));
    window.reportWriteFailures(db);
    window.showWith(windowOptionsFrom(*prefs));
    return QApplication::exec();
}
