// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <type_traits>

// Spins the event loop until the predicate holds or five seconds pass; returns the predicate.
bool spinUntil(const std::function<bool()>& predicate, int timeoutMs = 5000);

// Waits for a future while the event loop keeps running (continuations and watch deliveries
// need it); fails the current test when it does not finish in time.
template <typename T>
bool waitForFuture(const QFuture<T>& future, int timeoutMs = 5000) {
    if (!spinUntil([&] { return future.isFinished(); }, timeoutMs)) {
        return false;
    }
    // The window hears of a result after everything the worker posted before it (a watch's
    // delivery, the generation of a file opened anew), as a QFutureWatcher's signal comes after
    // them: so does the test.
    QCoreApplication::sendPostedEvents();
    return true;
}

// The job's result; throws what the job threw (so an unexpected failure fails the test).
template <typename T>
T await(QFuture<T> future) {
    if (!waitForFuture(future)) {
        throw std::runtime_error("the job did not finish in time");
    }
    if constexpr (std::is_void_v<T>) {
        future.waitForFinished();
    } else {
        return future.result();
    }
}

// The failure of a job that is expected to fail; null when it succeeded.
template <typename T>
std::exception_ptr failureOf(QFuture<T> future) {
    if (!waitForFuture(future)) {
        throw std::runtime_error("the job did not finish in time");
    }
    try {
        future.waitForFinished();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// The failure as the given exception type; none when the job succeeded or failed otherwise.
template <typename E, typename T>
std::optional<E> failureAs(QFuture<T> future) {
    const auto failure = failureOf(std::move(future));
    if (!failure) {
        return std::nullopt;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const E& error) {
        return error;
    } catch (...) {
        return std::nullopt;
    }
}

// Switches the process's local time zone for the lifetime of the guard.
class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* zone);
    ~TimeZoneGuard();
    TimeZoneGuard(const TimeZoneGuard&) = delete;
    TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;

private:
    bool _hadZone;
    QByteArray _previous;
};

// Failure output shows texts as text.
void PrintTo(const QString& text, std::ostream* out);
