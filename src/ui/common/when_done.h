// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QFutureWatcher>
#include <QPointer>
#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace when_done_detail {

struct IgnoreFailure {
    void operator()() const {}
};

template <typename OnFailure>
void fail(OnFailure& onFailure, const std::exception& error) {
    if constexpr (std::is_invocable_v<OnFailure&, const std::exception&>) {
        onFailure(error);
    } else {
        onFailure();
    }
}

// Hands the finished job's result to onValue, or its failure to onFailure.
template <typename T, typename OnValue, typename OnFailure>
void deliver(QFuture<T>& done, OnValue& onValue, OnFailure& onFailure) {
    try {
        done.waitForFinished();  // rethrows the job's failure
    } catch (const std::exception& error) {
        fail(onFailure, error);
        return;
    } catch (...) {
        fail(onFailure, std::runtime_error("unknown failure"));
        return;
    }
    if constexpr (std::is_void_v<T>) {
        onValue();
    } else {
        onValue(done.result());
    }
}

}  // namespace when_done_detail

// Runs onValue with the result of a database job, or onFailure with its failure, on the UI
// thread once the job has finished, and only while `receiver` still exists. A future watcher
// hands it over, not QFuture::then: Qt 6.4 can run a continuation twice when it is attached just
// as the worker finishes the job (a crash seen under the sanitizers), and its continuations with
// a context object assert when that object is gone before the job ends.
template <typename T, typename OnValue, typename OnFailure = when_done_detail::IgnoreFailure>
void whenDone(QFuture<T> job, const QObject* receiver, OnValue onValue, OnFailure onFailure = {}) {
    auto* watcher = new QFutureWatcher<T>(qApp);
    const QPointer<const QObject> guard(receiver);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, guard, onValue, onFailure]() mutable {
                         watcher->deleteLater();
                         if (guard) {
                             QFuture<T> done = watcher->future();
                             when_done_detail::deliver(done, onValue, onFailure);
                         }
                     });
    watcher->setFuture(job);
}
