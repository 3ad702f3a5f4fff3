#include "engine/display/textlayout.h"

#include <utf8.h>

namespace engine {
namespace {

std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == sep) out.emplace_back();
    else if (c != '\r') out.back() += c;
  }
  return out;
}

// Splits a word too wide for a line into pieces that fit (at least one
// letter a piece, so that the breaking always ends).
void breakWord(std::string word, double maxWidth, const MeasureText& measure,
               std::vector<std::string>& lines, std::string& rest) {
  std::string piece;
  auto it = word.begin();
  while (it != word.end()) {
    auto start = it;
    utf8::unchecked::next(it);
    std::string letter(start, it);
    if (!piece.empty() && measure(piece + letter) > maxWidth) {
      lines.push_back(piece);
      piece.clear();
    }
    piece += letter;
  }
  rest = piece;
}

void wrapParagraph(const std::string& para, double maxWidth, const MeasureText& measure,
                   std::vector<std::string>& lines) {
  std::string line;
  bool first = true;
  for (const std::string& word : split(para, ' ')) {
    std::string candidate = first ? word : line + " " + word;
    if (first || measure(candidate) <= maxWidth) {
      line = candidate;
    } else {
      lines.push_back(line);
      line = word;
    }
    first = false;
    // Only a single word can be too wide here: longer lines are not formed.
    if (measure(line) > maxWidth) breakWord(line, maxWidth, measure, lines, line);
  }
  lines.push_back(line);
}

}  // namespace

TextAlign textAlignFromName(const std::string& name) {
  if (name == "center") return TextAlign::Center;
  if (name == "right") return TextAlign::Right;
  return TextAlign::Left;
}

std::vector<std::string> breakLines(const std::string& rawText, double maxWidth, const MeasureText& measure) {
  // Invalid UTF-8 would make letter stepping run past the end.
  std::string text = utf8::is_valid(rawText.begin(), rawText.end()) ? rawText : utf8::replace_invalid(rawText);
  std::vector<std::string> lines;
  for (const std::string& para : split(text, '\n')) {
    if (maxWidth <= 0) lines.push_back(para);
    else wrapParagraph(para, maxWidth, measure, lines);
  }
  return lines;
}

double alignedOffset(TextAlign align, double lineWidth, double boxWidth) {
  switch (align) {
    case TextAlign::Center: return (boxWidth - lineWidth) / 2;
    case TextAlign::Right: return boxWidth - lineWidth;
    case TextAlign::Left: break;
  }
  return 0;
}

}  // namespace engine
