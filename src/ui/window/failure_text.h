#pragma once

#include <QString>

#include "database/database_error.h"

// What the window says when the budget file fails it, in plain words.

// The message bar's text for a write that did not happen.
QString saveFailureText(FailureCause cause, const QString& reason);
