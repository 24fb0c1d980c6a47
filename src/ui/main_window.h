#pragma once

#include <QMainWindow>
#include <QSettings>

#include "ui/window_geometry.h"

// The application window: applies the start-up options and writes its position and size to the
// preference store after every move and resize.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(QSettings& prefs, QWidget* home, QWidget* parent = nullptr);

    // Sizes, centres or moves the window as the options say, then shows and focuses it.
    void showWith(const WindowOptions& options);

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _saveWindowGeometry();

    QSettings& _prefs;
    bool _shown = false;
};
