// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_support.h"

#include <QEventLoop>
#include <ctime>

// Helpers for tests that wait on asynchronous work or depend on the time zone: one polls a
// condition while events are delivered, and a guard sets TZ and later restores it.
bool spinUntil(const std::function<bool()>& predicate, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!predicate()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

TimeZoneGuard::TimeZoneGuard(const char* zone)
    : _hadZone(qEnvironmentVariableIsSet("TZ")), _previous(qgetenv("TZ")) {
    qputenv("TZ", QByteArray(zone));
    // The C library keeps its own copy of the zone, so it must read TZ again after each change.
    tzset();
}

TimeZoneGuard::~TimeZoneGuard() {
    if (_hadZone) {
        qputenv("TZ", _previous);
    } else {
        qunsetenv("TZ");
    }
    tzset();
}

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
