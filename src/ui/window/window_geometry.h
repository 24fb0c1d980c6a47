// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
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
    // A stored value could not be used as it was: the window writes its real geometry back once
    // it is shown, so that the next start reads sound values.
    bool corrected = false;

    bool operator==(const WindowOptions&) const = default;
};

inline const QSize defaultWindowSize(1280, 800);
inline const QSize minimumWindowSize(900, 600);

// The options as stored. A value that is not a finite number counts as absent, and a width or
// height below one pixel as no stored size; either marks the options as corrected.
WindowOptions windowOptionsFrom(const QSettings& prefs);

// Makes the options fit the screens, given their available areas with the primary screen first
// and the margins the window frame adds around the content. The size is capped to the area of
// the screen the window opens on, then raised to the minimum; a position that would leave the
// title bar off every screen gives way to centring on the primary screen, and a position that
// is kept moves just enough for the whole window to lie on its screen.
WindowOptions fitToScreens(WindowOptions options, const QList<QRect>& availableAreas,
                           QMargins frameMargins = {});

// Writes "window_x", "window_y", "window_w" and "window_h" as doubles, in that order.
void saveWindowGeometry(QSettings& prefs, QPoint position, QSize size);
