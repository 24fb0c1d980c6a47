// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>

#include "engine/month_path.h"
#include "sheet/sheet_pages.h"

namespace sheet {

struct CurveInputs {
    engine::MonthPath path;
    qint64 bufferCents = 0;
    int year = 0;
    int month = 0;
};

// The month's balance day by day on paper, in the given room: a step line over the days, zero
// and the buffer as guides, the days under the buffer and under zero shaded, the lowest point
// marked and named, the highest and lowest figures of the scale and a few days along the foot.
void paintBalanceCurve(SheetPages& pages, const QRectF& room, const CurveInputs& inputs);

}  // namespace sheet
