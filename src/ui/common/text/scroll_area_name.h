// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QAbstractScrollArea;

// Names a scrolling area for screen readers, and its scroll bars after it: a bar reads as the
// area it moves ("Ledger, vertical scroll bar").
void setScrollAreaName(QAbstractScrollArea* area, const QString& name);
