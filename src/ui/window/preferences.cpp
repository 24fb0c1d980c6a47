// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/preferences.h"

#include <QStandardPaths>

using namespace Qt::StringLiterals;

std::unique_ptr<QSettings> openPreferences() {
    // Qt's own user-scope INI file would end in ".ini"; the store's name is fixed.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::make_unique<QSettings>(folder + u"/tally-nest/tally-nest.conf"_s,
                                       QSettings::IniFormat);
}
