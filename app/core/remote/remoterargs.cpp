/*
 * Reads key=value lines into typed argument tables and turns values back into text. ParseArgs
 * scans a line twice, first for quoted pairs and then for bare ones, with the spans of the first
 * pass keeping the second out of quoted text. Each pair found goes through setValue, which
 * converts it to the type its key already holds, so a table filled with defaults beforehand also
 * decides how the line is read.
 */
#include "app/core/remote/remoterargs.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"

namespace remoter {
namespace {

// The cast matters: std::isalnum and std::isspace are undefined for negative values, which a plain
// char can hold for bytes above 127.
bool isKeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// key and value are views into the scanned line, which must outlive the pair.
struct Pair {
  std::string_view key;
  std::string_view value;
  std::size_t begin;
  std::size_t end;  // one past the value (and its closing quote)
};

std::size_t skipSpace(std::string_view s, std::size_t i) {
  while (i < s.size() && isSpace(s[i])) ++i;
  return i;
}

// The pair whose key starts at i, quoted or bare as asked.
std::optional<Pair> pairAt(std::string_view s, std::size_t i, bool quoted) {
  // For cmd="a b" at i = 0, k stops at 3, the quote is at 4 and its partner at 8, giving the value
  // "a b" and end 9. White space around the "=" is allowed.
  std::size_t k = i;
  while (k < s.size() && isKeyChar(s[k])) ++k;
  if (k == i) return std::nullopt;
  std::size_t at = skipSpace(s, k);
  if (at >= s.size() || s[at] != '=') return std::nullopt;
  at = skipSpace(s, at + 1);
  if (at >= s.size()) return std::nullopt;
  if (quoted) {
    char q = s[at];
    if (q != '"' && q != '\'') return std::nullopt;
    std::size_t close = s.find(q, at + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return Pair{s.substr(i, k - i), s.substr(at + 1, close - at - 1), i, close + 1};
  }
  std::size_t end = at;
  while (end < s.size() && !isSpace(s[end]) && s[end] != '>') ++end;
  // A bare value cannot be empty, whereas a quoted one can.
  if (end == at) return std::nullopt;
  return Pair{s.substr(i, k - i), s.substr(at, end - at), i, end};
}

// Every pair of one kind, scanning from the start and going on after each
// match; skipped spans are jumped over whole.
template <typename Fn>
void scan(std::string_view s, bool quoted, const std::vector<std::pair<std::size_t, std::size_t>>& skip, Fn fn) {
  std::size_t i = 0;
  while (i < s.size()) {
    bool jumped = false;
    for (auto [b, e] : skip) {
      if (i >= b && i < e) {
        i = e;
        jumped = true;
      }
    }
    if (jumped) continue;
    // A key that fails from its first character would fail the same way from a later one, so only
    // word starts are tried.
    bool wordStart = i == 0 || !isKeyChar(s[i - 1]);
    auto p = wordStart ? pairAt(s, i, quoted) : std::nullopt;
    if (p) {
      fn(*p);
      i = p->end;
    } else {
      ++i;
    }
  }
}

// A text that does not convert leaves the old value in place.
void setValue(Args& table, std::string_view key, std::string_view text) {
  auto it = table.find(std::string(key));
  std::string_view type = it == table.end() ? "string" : typeNameOf(it->second);
  auto value = fromstrbytype(text, type);
  if (!value) {
    engine::log::warning("remoter", "value of " + std::string(key) + " is no number: " + std::string(text));
    return;
  }
  table[std::string(key)] = std::move(*value);
}

}  // namespace

bool toboolean(std::string_view text) { return text == "true" || text == "1"; }

std::optional<ArgValue> fromstrbytype(std::string_view text, std::string_view typeName) {
  if (typeName == "number") {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be the number: "12px" stops early, "1e999" is out of range, and "inf"
    // parses but is not finite, so all three give nothing.
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
  }
  if (typeName == "boolean") return toboolean(text);
  return std::string(text);
}

std::string_view typeNameOf(const ArgValue& value) {
  if (std::holds_alternative<double>(value)) return "number";
  if (std::holds_alternative<bool>(value)) return "boolean";
  return "string";
}

Args& ParseArgs(std::string_view line, Args& table) {
  std::vector<std::pair<std::size_t, std::size_t>> quotedSpans;
  scan(line, true, {}, [&](const Pair& p) {
    setValue(table, p.key, p.value);
    quotedSpans.emplace_back(p.begin, p.end);
  });
  scan(line, false, quotedSpans, [&](const Pair& p) {
    auto it = table.find(std::string(p.key));
    // With no defaults, x=1 x=2 keeps "1", and x=2 x="1" also gives "1" because quoted pairs are
    // read first.
    bool unset = it == table.end() || (std::holds_alternative<bool>(it->second) && !std::get<bool>(it->second));
    if (unset) setValue(table, p.key, p.value);
  });
  return table;
}

Args ParseArgs(std::string_view line) {
  Args table;
  ParseArgs(line, table);
  return table;
}

std::vector<std::string> getTableFromStr(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = skipSpace(text, 0);
  while (i < text.size()) {
    std::size_t end = i;
    while (end < text.size() && !isSpace(text[end])) ++end;
    words.emplace_back(text.substr(i, end - i));
    i = skipSpace(text, end);
  }
  return words;
}

std::string argText(const ArgValue& value) {
  if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  double v = std::get<double>(value);
  char buf[32];
  // Whole numbers below 1e15 print plainly, 3.0 as "3"; the bound also keeps them well inside buf.
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
  } else {
    // to_chars writes no terminator, so one byte is held back for it.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, v);
    *end = '\0';
  }
  return buf;
}

}  // namespace remoter
