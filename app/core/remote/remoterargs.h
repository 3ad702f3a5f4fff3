#pragma once
// The messages of the remote relay: white-space separated key=value pairs,
// a value quoted (in double or single quotes, may hold spaces) or bare (no
// white space, no ">"). Keys are letters and digits; every command has the
// key "cmd".
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace remoter {

using ArgValue = std::variant<std::string, double, bool>;
using Args = std::map<std::string, ArgValue>;

// True for "true" or "1".
bool toboolean(std::string_view text);

// text read as the type named ("number", "boolean", anything else: text);
// nothing when it is no number.
std::optional<ArgValue> fromstrbytype(std::string_view text, std::string_view typeName);

// The name fromstrbytype takes for the type a value already has.
std::string_view typeNameOf(const ArgValue& value);

// Fills table with the pairs of line. A quoted pair sets its key, read as
// the type the key already has (text when new); a later one overwrites. A
// bare pair sets its key only when it has no value yet or holds false.
// Text inside a quoted value is never read as a pair of its own.
Args& ParseArgs(std::string_view line, Args& table);
Args ParseArgs(std::string_view line);

// The white-space separated words of text.
std::vector<std::string> getTableFromStr(std::string_view text);

// The text of a value: text as it is, numbers in their shortest form
// (whole numbers without a decimal point), "true" or "false".
std::string argText(const ArgValue& value);

}  // namespace remoter
