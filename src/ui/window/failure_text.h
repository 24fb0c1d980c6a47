// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "database/database_error.h"

// What the window says when the budget file fails it, in plain words.

// The message bar's text for a write that did not happen.
QString saveFailureText(FailureCause cause, const QString& reason);

// The message bar's text for a backup that was not taken or did not pass its check.
QString backupFailureText(const QString& reason);
