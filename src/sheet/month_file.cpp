// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/month_file.h"

#include <QSaveFile>

#include "engine/month_csv.h"
#include "sheet/month_sheet.h"

namespace sheet {

std::optional<QString> writeMonthFile(const engine::ComputedMonth& month, MonthFileFormat format,
                                      const QString& path) {
    const QByteArray contents =
        format == MonthFileFormat::pdf ? monthSheetPdf(month) : engine::monthCsv(month).toUtf8();
    QSaveFile output(path);
    // The steps run in order and stop at the first failure, a short write included. Until commit()
    // succeeds the target is untouched, and an uncommitted QSaveFile discards its temporary file
    // when destroyed.
    if (!output.open(QIODevice::WriteOnly) || output.write(contents) != contents.size() ||
        !output.commit()) {
        return output.errorString();
    }
    return std::nullopt;
}

}  // namespace sheet
