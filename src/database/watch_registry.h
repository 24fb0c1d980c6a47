// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SQLiteCpp/Database.h>

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace database_detail {

// A watched query, type-erased: runs the query on the worker and returns the delivery to make
// on the subscriber's thread.
using WatchEvaluator = std::function<std::function<void()>(SQLite::Database&)>;

struct WatchState {
    QSet<QString> tables;
    WatchEvaluator evaluate;
    // Guarded by the registry's mutex. The subscription lives on its owner's thread; the worker
    // only posts to it while holding the mutex and seeing `alive`, and the subscription clears
    // `alive` under the same mutex before it goes away.
    QObject* subscription = nullptr;
    bool alive = true;
    // Set once the first result has been computed, so that writes queued before the watch
    // started do not deliver a second time.
    bool active = false;
};

// The watches of one database, shared between the subscribers' thread and the worker.
class WatchRegistry {
public:
    void add(std::shared_ptr<WatchState> state);
    void remove(const std::shared_ptr<WatchState>& state);

    // The started watches of any of `changed` (SQL table names).
    std::vector<std::shared_ptr<WatchState>> watching(const QSet<QString>& changed);

    // Every started watch.
    std::vector<std::shared_ptr<WatchState>> started();

    // Runs the watch's query on the worker and posts its result to the subscription. `first`
    // marks the evaluation that starts the watch.
    void deliver(const std::shared_ptr<WatchState>& state, SQLite::Database& db, bool first);

private:
    std::mutex _mutex;
    std::vector<std::shared_ptr<WatchState>> _watches;
};

// The subscriber's handle on a watch, a child of its owner: deleting it ends the deliveries,
// including those already on their way.
class WatchSubscription final : public QObject {
public:
    WatchSubscription(std::shared_ptr<WatchRegistry> registry, std::shared_ptr<WatchState> state,
                      QObject* owner);
    ~WatchSubscription() override;

private:
    std::shared_ptr<WatchRegistry> _registry;
    std::shared_ptr<WatchState> _state;
};

}  // namespace database_detail
