// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/month_assembler.h"

class QWidget;

// Opens the preview of the month's sheet on the locale's paper, window-modal over `parent`;
// its print button goes on to the platform's print dialog. The month is the one given, even if
// the window shows another by the time the user prints.
void showPrintPreview(QWidget* parent, const engine::ComputedMonth& month);
