// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/watch_registry.h"

#include <QMetaObject>

namespace database_detail {

// Keeps the watches in one list behind a mutex and turns each evaluated query into a call posted
// to its subscription. A subscription adds its state when built and removes it when destroyed;
// lookups hand out shared pointers, and deliver checks again that the state is alive before
// posting.
void WatchRegistry::add(std::shared_ptr<WatchState> state) {
    std::lock_guard lock(_mutex);
    _watches.push_back(std::move(state));
}

void WatchRegistry::remove(const std::shared_ptr<WatchState>& state) {
    std::lock_guard lock(_mutex);
    state->alive = false;
    std::erase(_watches, state);
}

// The result shares ownership, so queries can run after the lock is released, even if a watch is
// removed meanwhile.
std::vector<std::shared_ptr<WatchState>> WatchRegistry::watching(const QSet<QString>& changed) {
    std::vector<std::shared_ptr<WatchState>> affected;
    std::lock_guard lock(_mutex);
    for (const auto& state : _watches) {
        if (state->alive && state->active && state->tables.intersects(changed)) {
            affected.push_back(state);
        }
    }
    return affected;
}

std::vector<std::shared_ptr<WatchState>> WatchRegistry::started() {
    std::vector<std::shared_ptr<WatchState>> result;
    std::lock_guard lock(_mutex);
    for (const auto& state : _watches) {
        if (state->alive && state->active) {
            result.push_back(state);
        }
    }
    return result;
}

void WatchRegistry::deliver(const std::shared_ptr<WatchState>& state, SQLite::Database& db,
                            bool first) {
    std::function<void()> delivery;
    try {
        // Runs without the mutex, so a slow query does not block add or remove.
        delivery = state->evaluate(db);
    } catch (...) {
        // A failing query has nothing to deliver; the watch stays and tries again later.
    }
    // Held until the post is made: remove has to wait, so the subscription cannot vanish between
    // the check and invokeMethod.
    std::lock_guard lock(_mutex);
    if (!state->alive) {
        return;
    }
    // Also reached when the query threw, which lets later changes evaluate the watch again.
    if (first) {
        state->active = true;
    }
    if (delivery) {
        // Queued to the subscription: when it is deleted before the call arrives, Qt drops the
        // call with it.
        QMetaObject::invokeMethod(state->subscription, std::move(delivery), Qt::QueuedConnection);
    }
}

WatchSubscription::WatchSubscription(std::shared_ptr<WatchRegistry> registry,
                                     std::shared_ptr<WatchState> state, QObject* owner)
    : QObject(owner), _registry(std::move(registry)), _state(std::move(state)) {
    // Written without the mutex, hence before add shares the state through the registry.
    _state->subscription = this;
    _registry->add(_state);
}

WatchSubscription::~WatchSubscription() {
    _registry->remove(_state);
}

}  // namespace database_detail
