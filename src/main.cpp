#include <QApplication>
#include <QStyleFactory>
#include <QWidget>

#include "ui/main_window.h"
#include "ui/preferences.h"
#include "ui/theme.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"tally-nest"_s);
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QApplication::setPalette(theme::buildAppTheme());

    const auto prefs = openPreferences();
    auto* home = new QWidget;
    home->setObjectName(u"dashboardPlaceholder"_s);
    MainWindow window(*prefs, home);
    window.showWith(windowOptionsFrom(*prefs));
    return QApplication::exec();
}
