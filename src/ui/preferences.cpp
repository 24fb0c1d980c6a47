/*
 * Opens the settings as an INI file for the current user only; the caller owns the result.
 */
#include "ui/preferences.h"

using namespace Qt::StringLiterals;

std::unique_ptr<QSettings> openPreferences() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, u"tally-nest"_s,
                                       u"tally-nest"_s);
}
