// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/window_geometry.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString keyX = u"window_x"_s;
const QString keyY = u"window_y"_s;
const QString keyW = u"window_w"_s;
const QString keyH = u"window_h"_s;

// Enough of the title bar to grab the window with the pointer.
constexpr int titleBarHeight = 30;
constexpr int titleBarGrabWidth = 120;

struct StoredNumber {
    std::optional<double> value;
    bool unusable = false;  // present, but not a finite number
};

StoredNumber readDouble(const QSettings& prefs, const QString& key) {
    if (!prefs.contains(key)) {
        return {};
    }
    bool ok = false;
    const double value = prefs.value(key).toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return {std::nullopt, true};
    }
    return {value, false};
}

int toPixels(double value) {
    // Far beyond any screen, and well inside int: an edited file cannot overflow.
    constexpr double limit = 1'000'000.0;
    return static_cast<int>(std::lround(std::clamp(value, -limit, limit)));
}

// Whether the title bar of a window whose frame covers `frame` can be reached on `area`: its
// whole height lies on the area, and at least a grip's width of it.
bool titleBarReachable(const QRect& frame, const QRect& area) {
    const QRect titleBar(frame.topLeft(), QSize(frame.width(), titleBarHeight));
    const QRect onArea = titleBar.intersected(area);
    return onArea.height() == titleBar.height() &&
           onArea.width() >= std::min(titleBarGrabWidth, titleBar.width());
}

}  // namespace

WindowOptions windowOptionsFrom(const QSettings& prefs) {
    const StoredNumber x = readDouble(prefs, keyX);
    const StoredNumber y = readDouble(prefs, keyY);
    const StoredNumber w = readDouble(prefs, keyW);
    const StoredNumber h = readDouble(prefs, keyH);

    WindowOptions options;
    options.size = defaultWindowSize;
    options.corrected = x.unusable || y.unusable || w.unusable || h.unusable;
    if (w.value && h.value) {
        const QSize stored(toPixels(*w.value), toPixels(*h.value));
        if (stored.width() >= 1 && stored.height() >= 1) {
            options.size = stored;
        } else {
            options.corrected = true;
        }
    }
    options.minimumSize = minimumWindowSize;
    // A coordinate that cannot be read counts as no position: the window is centred.
    options.center = !x.value || y.unusable;
    if (x.value && y.value) {
        options.position = QPoint(toPixels(*x.value), toPixels(*y.value));
    }
    options.title = u"tally-nest"_s;
    return options;
}

WindowOptions fitToScreens(WindowOptions options, const QList<QRect>& availableAreas,
                           QMargins frameMargins) {
    if (availableAreas.isEmpty()) {
        return options;
    }
    const auto sizeOn = [&](const QRect& area) {
        const QSize room = area.marginsRemoved(frameMargins).size();
        return options.size.boundedTo(room).expandedTo(options.minimumSize);
    };

    QRect home = availableAreas.first();
    if (options.position) {
        const auto reachable =
            std::find_if(availableAreas.cbegin(), availableAreas.cend(), [&](const QRect& area) {
                return titleBarReachable(
                    QRect(*options.position, sizeOn(area).grownBy(frameMargins)), area);
            });
        if (reachable != availableAreas.cend()) {
            home = *reachable;
        } else {
            options.position.reset();
            options.center = true;
            options.corrected = true;
        }
    }
    const QSize size = sizeOn(home);
    if (size != options.size) {
        options.size = size;
        options.corrected = true;
    }
    if (options.position) {
        // The window moves just enough to lie on its screen; where it is larger than the
        // screen, its top-left corner stays on it.
        const QSize frame = size.grownBy(frameMargins);
        const QPoint position = *options.position;
        const QPoint inside(
            std::max(home.left(), std::min(position.x(), home.right() + 1 - frame.width())),
            std::max(home.top(), std::min(position.y(), home.bottom() + 1 - frame.height())));
        if (inside != position) {
            options.position = inside;
            options.corrected = true;
        }
    }
    return options;
}

void saveWindowGeometry(QSettings& prefs, QPoint position, QSize size) {
    prefs.setValue(keyX, static_cast<double>(position.x()));
    prefs.setValue(keyY, static_cast<double>(position.y()));
    prefs.setValue(keyW, static_cast<double>(size.width()));
    prefs.setValue(keyH, static_cast<double>(size.height()));
}
