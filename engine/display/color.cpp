/*
 * Reads colours from hex text and maps blend modes to and from their names. Unusable input yields
 * a default, never an exception.
 */
#include "engine/display/color.h"

#include <cctype>

namespace engine {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // tolower() is undefined for negative values other than EOF, hence the cast through unsigned
  // char.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

Color Color::fromHex(const std::string& text, Color fallback) {
  std::string s = (!text.empty() && text[0] == '#') ? text.substr(1) : text;
  if (s.size() != 6 && s.size() != 8) return fallback;
  // Alpha starts at 1 for six-digit text. "#ff8000" gives 255/255, 128/255 (about 0.502) and 0;
  // one bad digit discards the whole colour.
  double channels[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < s.size(); i += 2) {
    int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return fallback;
    channels[i / 2] = (hi * 16 + lo) / 255.0;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

BlendMode blendModeFromName(const std::string& name) {
  if (name == "add") return BlendMode::Add;
  if (name == "multiply") return BlendMode::Multiply;
  if (name == "screen") return BlendMode::Screen;
  if (name == "clear") return BlendMode::Clear;
  return BlendMode::Normal;
}

const char* blendModeName(BlendMode mode) {
  switch (mode) {
    case BlendMode::Add: return "add";
    case BlendMode::Multiply: return "multiply";
    case BlendMode::Screen: return "screen";
    case BlendMode::Clear: return "clear";
    case BlendMode::Normal: break;
  }
  return "normal";
}

}  // namespace engine
