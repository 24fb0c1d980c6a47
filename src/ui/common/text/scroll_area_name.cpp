// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/text/scroll_area_name.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

// Gives a scroll area and both its scroll bars one accessible name, replacing names they had
// before.
void setScrollAreaName(QAbstractScrollArea* area, const QString& name) {
    area->setAccessibleName(name);
    area->verticalScrollBar()->setAccessibleName(name);
    area->horizontalScrollBar()->setAccessibleName(name);
}
