#include "ui/window/failure_text.h"

using namespace Qt::StringLiterals;

QString saveFailureText(FailureCause cause, const QString& reason) {
    switch (cause) {
        case FailureCause::diskFull:
            return u"Could not save: the disk is full."_s;
        case FailureCause::readOnly:
            return u"Could not save: the budget file is read-only."_s;
        case FailureCause::locked:
            return u"Could not save: another program is using the budget file."_s;
        case FailureCause::refused:
            return u"Could not save: the budget file refused the change."_s;
        case FailureCause::other:
            break;
    }
    QString detail = reason.trimmed();
    if (detail.endsWith(u'.')) {
        detail.chop(1);
    }
    return u"Could not save: %1."_s.arg(detail);
}
