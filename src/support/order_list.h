// Lists that stay sorted by key and own their data.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "support/text.h"

namespace reentrust {

inline std::out_of_range IndexError(std::size_t index) {
  return std::out_of_range(StrCat("List index out of bounds (", index, ")"));
}

// Add, Find and Delete take logarithmic time. Nothing here locks.
template <typename Key, typename Data>
class SortedList {
 public:
  using Node = std::pair<const Key, Data>;

  std::size_t Count() const { return nodes_.size(); }

  // The node at a position in key order, in time linear in `index`. Throws std::out_of_range.
  const Node& Items(std::size_t index) const {
    if (index >= Count()) throw IndexError(index);
    return *std::next(nodes_.begin(), static_cast<std::ptrdiff_t>(index));
  }

  auto begin() const { return nodes_.begin(); }
  auto end() const { return nodes_.end(); }

  // Null when the key is absent.
  const Data* Find(const Key& key) const {
    const auto found = nodes_.find(key);
    return found == nodes_.end() ? nullptr : &found->second;
  }

  // False when the key is present; the data then stays with the caller.
  bool Add(Key key, Data&& data = {}) { return nodes_.try_emplace(std::move(key), std::move(data)).second; }

  bool Delete(const Key& key) { return nodes_.erase(key) > 0; }

  // Returns how many nodes went.
  std::size_t Clear() { return std::exchange(nodes_, {}).size(); }

 private:
  std::map<Key, Data> nodes_;
};

// Sorted by a signed 64-bit key. Threads that share one hold Lock() around each use.
template <typename Data = std::monostate>
class TOrderList : public SortedList<std::int64_t, Data> {
 public:
  [[nodiscard]] std::unique_lock<std::mutex> Lock() const { return std::unique_lock(mutex_); }

 private:
  mutable std::mutex mutex_;
};

// Sorted by the unsigned bytes of a text. Its owner guards it.
template <typename Data>
using TStrOrderList = SortedList<std::string, Data>;

}  // namespace reentrust
