// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

// Small containers that keep their entries in the order of first insertion. The solver's
// results are listed in that order by their readers, so hashed or sorted containers will not do.
namespace engine {

template <typename K, typename V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    bool contains(const K& key) const { return _index.contains(key); }

    const V* find(const K& key) const {
        const auto it = _index.constFind(key);
        return it == _index.constEnd() ? nullptr : &_entries[*it].second;
    }

    V* find(const K& key) {
        const auto it = _index.constFind(key);
        return it == _index.constEnd() ? nullptr : &_entries[*it].second;
    }

    // The value of key, or fallback when the key is absent.
    V value(const K& key, const V& fallback = V{}) const {
        const V* found = find(key);
        return found ? *found : fallback;
    }

    // The value of key; a missing key is appended with a default value first.
    V& operator[](const K& key) {
        const auto it = _index.constFind(key);
        if (it != _index.constEnd()) {
            return _entries[*it].second;
        }
        _index.insert(key, _entries.size());
        return _entries.emplace_back(key, V{}).second;
    }

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    std::vector<K> keys() const {
        std::vector<K> result;
        result.reserve(_entries.size());
        for (const Entry& entry : _entries) {
            result.push_back(entry.first);
        }
        return result;
    }

    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    // Equal maps hold the same entries in the same order.
    bool operator==(const OrderedMap& other) const { return _entries == other._entries; }

private:
    std::vector<Entry> _entries;
    QHash<K, std::size_t> _index;
};

// Meant for a handful of values (the types of one bill's rules): a plain scan beats hashing.
template <typename T>
class OrderedSet {
public:
    using const_iterator = typename std::vector<T>::const_iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> values) {
        for (const T& value : values) {
            insert(value);
        }
    }

    // Appends value unless it is already present; returns whether it was added.
    bool insert(const T& value) {
        if (contains(value)) {
            return false;
        }
        _values.push_back(value);
        return true;
    }

    bool contains(const T& value) const {
        return std::find(_values.begin(), _values.end(), value) != _values.end();
    }
    std::size_t size() const { return _values.size(); }
    bool empty() const { return _values.empty(); }
    const std::vector<T>& values() const { return _values; }

    const_iterator begin() const { return _values.begin(); }
    const_iterator end() const { return _values.end(); }

    // Equal sets hold the same values in the same order.
    bool operator==(const OrderedSet& other) const { return _values == other._values; }

private:
    std::vector<T> _values;
};

}  // namespace engine
