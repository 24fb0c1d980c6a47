// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The program's names and version, as the build defines them.
inline QString appName() {
    return QStringLiteral("tally-nest");
}
inline QString appVersion() {
    return QStringLiteral(TALLYNEST_VERSION);
}
// The id the desktop entry, the metadata and the icon are installed under.
inline QString appId() {
    return QStringLiteral(TALLYNEST_APP_ID);
}
