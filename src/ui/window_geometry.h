#pragma once

#include <QPoint>
#include <QSettings>
#include <QSize>
#include <QString>
#include <optional>

// How the window opens, derived from the geometry remembered in the preference store.
struct WindowOptions {
    QSize size;
    QSize minimumSize;
    bool center = false;
    // Where to move the window before showing it; set only when both coordinates are stored.
    std::optional<QPoint> position;
    QString title;

    bool operator==(const WindowOptions&) const = default;
};

inline const QSize defaultWindowSize(1280, 800);
inline const QSize minimumWindowSize(900, 600);

WindowOptions windowOptionsFrom(const QSettings& prefs);

// Writes "window_x", "window_y", "window_w" and "window_h" as doubles, in that order.
void saveWindowGeometry(QSettings& prefs, QPoint position, QSize size);
