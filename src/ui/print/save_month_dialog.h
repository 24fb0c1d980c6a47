// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>

#include "engine/month_assembler.h"
#include "sheet/month_file.h"

class QFileDialog;
class QWidget;

// The preference key of the folder the month was last saved to.
inline constexpr auto exportFolderKey = "exportFolder";

// Asks where to save the month as a PDF of its sheet or as CSV, in the platform's file dialog,
// window-modal over `parent` and opened in the folder used last time (else the documents
// folder), with a name such as "tally-nest 2026-05.pdf"; then writes the file whole and keeps
// its folder for next time. A file that cannot be written is told in a warning, and nothing is
// left of it. Returns the dialog, already open.
QFileDialog* saveMonthWithDialog(QWidget* parent, const engine::ComputedMonth& month,
                                 sheet::MonthFileFormat format, QSettings& prefs);
