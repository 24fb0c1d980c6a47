/*
 * Turns stored position and size values into the options a window opens with, and writes them back
 * under the same four keys. On reading, a number must be present and finite before it is rounded
 * to pixels. Otherwise the default size applies, or no position is set.
 */
#include "ui/window_geometry.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString keyX = u"window_x"_s;
const QString keyY = u"window_y"_s;
const QString keyW = u"window_w"_s;
const QString keyH = u"window_h"_s;

std::optional<double> readDouble(const QSettings& prefs, const QString& key) {
    if (!prefs.contains(key)) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = prefs.value(key).toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

int toPixels(double value) {
    // Stored values come from the window itself; clamp so that an edited file cannot overflow.
    constexpr double limit = 1'000'000.0;
    // Clamping comes first so that the rounded result fits an int: 900.5 gives 901, and 5000000
    // gives 1000000. The clamp does not catch NaN; readDouble drops it earlier.
    return static_cast<int>(std::lround(std::clamp(value, -limit, limit)));
}

}  // namespace

WindowOptions windowOptionsFrom(const QSettings& prefs) {
    const auto x = readDouble(prefs, keyX);
    const auto y = readDouble(prefs, keyY);
    const auto w = readDouble(prefs, keyW);
    const auto h = readDouble(prefs, keyH);

    WindowOptions options;
    // Width and height count only as a pair: if one is missing, both come from the default.
    options.size = (w && h) ? QSize(toPixels(*w), toPixels(*h)) : defaultWindowSize;
    options.minimumSize = minimumWindowSize;
    options.center = !prefs.contains(keyX);
    if (x && y) {
        options.position = QPoint(toPixels(*x), toPixels(*y));
    }
    options.title = u"tally-nest"_s;
    return options;
}

void saveWindowGeometry(QSettings& prefs, QPoint position, QSize size) {
    prefs.setValue(keyX, static_cast<double>(position.x()));
    prefs.setValue(keyY, static_cast<double>(position.y()));
    prefs.setValue(keyW, static_cast<double>(size.width()));
    prefs.setValue(keyH, static_cast<double>(size.height()));
}
