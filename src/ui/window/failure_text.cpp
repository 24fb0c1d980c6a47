// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/failure_text.h"

using namespace Qt::StringLiterals;

namespace {

QString sentence(const QString& reason) {
    QString detail = reason.trimmed();
    if (detail.endsWith(u'.')) {
        detail.chop(1);
    }
    return detail;
}

}  // namespace

QString saveFailureText(FailureCause cause, const QString& reason) {
    switch (cause) {
        case FailureCause::diskFull:
            return u"Could not save: the disk is full."_s;
        case FailureCause::readOnly:
            return u"Could not save: the budget file is read-only."_s;
        case FailureCause::writeDenied:
            return u"Could not save: the budget file can't be written."_s;
        case FailureCause::moved:
            return u"Could not save: the budget file was moved or deleted."_s;
        case FailureCause::replaced:
            return u"The budget file was replaced; shown again."_s;
        case FailureCause::locked:
            return u"Could not save: another program is using the budget file."_s;
        case FailureCause::refused:
            return u"Could not save: the budget file refused the change."_s;
        case FailureCause::other:
            break;
    }
    return u"Could not save: %1."_s.arg(sentence(reason));
}

QString backupFailureText(const QString& reason) {
    return u"Could not back up the budget file: %1."_s.arg(sentence(reason));
}
