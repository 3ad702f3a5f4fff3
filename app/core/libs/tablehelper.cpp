/*
 * Helpers for lists and JSON records: splitting text, drawing random orders and numbers, counting
 * entries and writing a record as text. The functions keep no state; the random ones draw from the
 * generator passed in, so their results depend on its sequence. tostring and valueText call each
 * other to descend into nested records.
 */
#include "app/core/libs/tablehelper.h"

#include <cctype>

namespace zendra::tablehelper {

std::optional<std::vector<std::string>> explode(const std::string& text, const std::string& separator) {
  // An empty separator would be found at the same place again and again, and the loop below would
  // not end.
  if (separator.empty()) return std::nullopt;
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find(separator, start);
    if (at == std::string::npos) break;
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  // The rest is added even when empty: "a,,b," split at "," gives "a", "", "b" and "", and an
  // empty text gives one empty piece.
  pieces.push_back(text.substr(start));
  return pieces;
}

std::vector<int> unsortedTable(int n, engine::Random& random) {
  if (n <= 0) return {};
  // A single element has no other order, so the loop below would run forever.
  if (n == 1) return {1};
  while (true) {
    std::vector<int> pool;
    for (int i = 1; i <= n; ++i) pool.push_back(i);
    std::vector<int> result;
    while (!pool.empty()) {
      auto at = static_cast<std::size_t>(random.range(0, static_cast<long long>(pool.size()) - 1));
      result.push_back(pool[at]);
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // Only the sorted order is thrown away and drawn anew, which leaves the other orders equally
    // likely given a uniform generator. For n = 2 about half of the draws are repeated, for n = 3
    // one in six.
    for (int i = 0; i < n; ++i) {
      if (result[static_cast<std::size_t>(i)] != i + 1) return result;
    }
  }
}

// Duplicates in used and numbers outside 1..n have no effect: used {1, 3, 9} with n = 4 leaves 2
// and 4 to choose from.
std::optional<int> randomNotRepeated(const std::vector<int>& used, int n, engine::Random& random) {
  std::vector<int> free;
  for (int i = 1; i <= n; ++i) {
    if (std::find(used.begin(), used.end(), i) == used.end()) free.push_back(i);
  }
  if (free.empty()) return std::nullopt;
  // Drawing from 1..n until a free number comes is the same as drawing one
  // of the free numbers uniformly.
  return free[static_cast<std::size_t>(random.range(0, static_cast<long long>(free.size()) - 1))];
}

// The type is tested because size() gives 1 for a plain string or number.
std::size_t getLength(const nlohmann::ordered_json& record) {
  return record.is_object() || record.is_array() ? record.size() : 0;
}

namespace {

std::string valueText(const nlohmann::ordered_json& v);

// Text with double quotes but no single ones is put in single quotes; with both kinds, the double
// quotes are escaped. Line breaks become a visible \n, which keeps the result on one line.
std::string quoted(const std::string& raw) {
  std::string s;
  for (char c : raw) {
    if (c == '\n') s += "\\n";
    else s += c;
  }
  bool hasDouble = s.find('"') != std::string::npos;
  bool hasSingle = s.find('\'') != std::string::npos;
  if (hasDouble && !hasSingle) return "'" + s + "'";
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

bool isIdentifier(const std::string& key) {
  // The casts matter because the character tests are undefined for negative char values.
  if (key.empty() || !(std::isalpha(static_cast<unsigned char>(key[0])) || key[0] == '_')) return false;
  for (char c : key) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  }
  return true;
}

std::string valueText(const nlohmann::ordered_json& v) {
  if (v.is_string()) return quoted(v.get<std::string>());
  if (v.is_object() || v.is_array()) return tostring(v);
  if (v.is_null()) return "nil";
  return v.dump();
}

}  // namespace

// {"a":1,"odd key":[true,null]} becomes {a=1,["odd key"]={true,nil}}. Keys keep their stored
// order, and an empty list and an empty object both give {}.
std::string tostring(const nlohmann::ordered_json& record) {
  std::vector<std::string> parts;
  if (record.is_array()) {
    for (const auto& v : record) parts.push_back(valueText(v));
  } else if (record.is_object()) {
    for (const auto& [key, v] : record.items()) {
      std::string k = isIdentifier(key) ? key : "[" + quoted(key) + "]";
      parts.push_back(k + "=" + valueText(v));
    }
  } else {
    return valueText(record);
  }
  std::string out = "{";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += ",";
    out += parts[i];
  }
  return out + "}";
}

}  // namespace zendra::tablehelper
