// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/month_export.h"

#include <QDir>

#include "app/app_info.h"
#include "database/database_error.h"
#include "database/month_of_file.h"
#include "sheet/month_file.h"

using namespace Qt::StringLiterals;

namespace {

// The status of an export that could not be done.
constexpr int exportFailedExitCode = 1;

// The leading false keeps the program from going on to open its window after a failed export.
CommandLineOutcome failed(const QString& why) {
    return {false, exportFailedExitCode, {}, appName() + u": "_s + why + u'\n'};
}

// Pads with zeros to the form the command line takes: year 2026 and month 5 give "2026-05".
QString monthText(const MonthExportRequest& request) {
    return u"%1-%2"_s.arg(request.year, 4, 10, QChar(u'0')).arg(request.month, 2, 10, QChar(u'0'));
}

}  // namespace

CommandLineOutcome exportMonth(const MonthExportRequest& request, const QString& budgetPath) {
    std::optional<MonthOfFile> month;
    try {
        // An unreadable file arrives as an exception and a month that is not there as an empty
        // optional, so each gets its own message.
        month = readMonthOfFile(budgetPath, request.year, request.month);
    } catch (const DatabaseError& error) {
        return failed(u"cannot read the budget file: "_s + QString::fromStdString(error.what()));
    }
    if (!month) {
        return failed(u"the budget file has no month %1 (%2)."_s.arg(
            monthText(request), QDir::toNativeSeparators(budgetPath)));
    }
    // The writer returns the reason when it fails and nothing when it succeeds, so a value here
    // means failure.
    if (const std::optional<QString> why = sheet::writeMonthFile(
            engine::assembleMonth(month->data, month->rules), request.format, request.outputPath)) {
        return failed(
            u"cannot write %1: %2"_s.arg(QDir::toNativeSeparators(request.outputPath), *why));
    }
    return {false, 0, {}, {}};
}
