// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>
#include <memory>

// The preference store: an INI file under the user's configuration folder,
// $XDG_CONFIG_HOME/tally-nest/tally-nest.conf.
std::unique_ptr<QSettings> openPreferences();
