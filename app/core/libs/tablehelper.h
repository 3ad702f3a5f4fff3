#pragma once
// "core.libs.tablehelper": list chores every module leans on, above all the
// two shuffles that never give back the order they were given (for two or
// more elements), so a shuffled board always differs from the authored one.
// Positions are 1-based where the data counts them so.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/random.h"

namespace zendra::tablehelper {

// Removes the first element equal to value; its 1-based position, or nothing.
template <class T, class V>
std::optional<std::size_t> removeItem(std::vector<T>& list, const V& value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it == list.end()) return std::nullopt;
  std::size_t pos = static_cast<std::size_t>(it - list.begin()) + 1;
  list.erase(it);
  return pos;
}

// The pieces between occurrences of a plain-text separator, empty pieces
// included; nothing for an empty separator.
std::optional<std::vector<std::string>> explode(const std::string& text, const std::string& separator);

// 1..n in a random order other than 1, 2, ..., n (for n >= 2).
std::vector<int> unsortedTable(int n, engine::Random& random);

// A new list of the same elements, in the order of unsortedTable.
template <class T>
std::vector<T> unsortTable(const std::vector<T>& list, engine::Random& random) {
  if (list.size() < 2) return list;
  std::vector<T> out;
  out.reserve(list.size());
  for (int p : unsortedTable(static_cast<int>(list.size()), random)) out.push_back(list[static_cast<std::size_t>(p - 1)]);
  return out;
}

// A whole number from 1 to n that is not in used; nothing when every one is
// taken (drawing on would never end).
std::optional<int> randomNotRepeated(const std::vector<int>& used, int n, engine::Random& random);

// Appends more to list and returns it.
template <class T>
std::vector<T>& merge(std::vector<T>& list, const std::vector<T>& more) {
  list.insert(list.end(), more.begin(), more.end());
  return list;
}

// The number of keys of a record (a list: its length).
std::size_t getLength(const nlohmann::ordered_json& record);

// A record's text form for diagnostics: "{1,'a',key=2,[\"odd key\"]=3}".
std::string tostring(const nlohmann::ordered_json& record);

}  // namespace zendra::tablehelper
