#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

// Spins the event loop until the predicate holds or five seconds pass; returns the predicate.
bool spinUntil(const std::function<bool()>& predicate, int timeoutMs = 5000);

// Waits for a future while the event loop keeps running (continuations and watch deliveries
// need it); fails the current test when it does not finish in time.
template <typename T>
bool waitForFuture(const QFuture<T>& future, int timeoutMs = 5000) {
    return spinUntil([&] { return future.isFinished(); }, timeoutMs);
}
