/*
 * Reads XML text into a tree of XmlNode and writes such a tree back as text. Parsing goes from tag
 * to tag with a stack of open elements: the text before a tag goes to the innermost one, and an
 * element joins its parent when it is closed. Writing walks the tree recursively and escapes text
 * and attribute values, which the reading side decodes again. The file methods only add path
 * lookup and disk access around these two.
 */
#include "app/core/libs/xmlparser.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "app/core/globals.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "XmlParser";

bool isNameChar(char c) {
  // The character functions of <cctype> are undefined for negative values, which a plain char
  // beyond ASCII may have.
  unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == ':';
}

bool isAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Decides whether the stretch between two tags counts as text; indentation and line breaks alone
// do not.
bool hasNonSpace(const std::string& s) {
  for (char c : s) {
    if (!std::isspace(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

struct Tag {
  std::size_t start = 0;  // position of "<"
  std::size_t end = 0;    // position after ">"
  bool closing = false;
  bool empty = false;
  std::string name;
  std::string args;  // text after the name
};

// The next tag from pos: "<", an optional "/", a name, anything up to ">".
std::optional<Tag> nextTag(const std::string& text, std::size_t pos) {
  while ((pos = text.find('<', pos)) != std::string::npos) {
    Tag t;
    t.start = pos;
    std::size_t i = pos + 1;
    if (i < text.size() && text[i] == '/') {
      t.closing = true;
      ++i;
    }
    std::size_t nameStart = i;
    while (i < text.size() && isNameChar(text[i])) ++i;
    std::size_t close = text.find('>', i);
    // A "<" with no name after it, as in "<?xml", "<!--" or "a < b", is no tag. It is stepped over
    // and stays part of the text before the next tag.
    if (i == nameStart || close == std::string::npos) {
      ++pos;
      continue;
    }
    t.name = text.substr(nameStart, i - nameStart);
    t.args = text.substr(i, close - i);
    // For <br /> the args are " /"; the slash sets the flag and is cut off, so ParseArgs does not
    // see it.
    if (!t.args.empty() && t.args.back() == '/') {
      t.empty = true;
      t.args.pop_back();
    }
    t.end = close + 1;
    return t;
  }
  return std::nullopt;
}

// Replaces each "&#x..;" or "&#..;" with the character it names.
std::string decodeNumeric(const std::string& s, bool hex) {
  std::string out;
  const std::string lead = hex ? "&#x" : "&#";
  std::size_t pos = 0;
  while (true) {
    std::size_t at = s.find(lead, pos);
    if (at == std::string::npos) break;
    std::size_t i = at + lead.size();
    std::size_t digits = i;
    while (i < s.size() && (hex ? std::isxdigit(static_cast<unsigned char>(s[i])) : std::isdigit(static_cast<unsigned char>(s[i])))) ++i;
    // Eight digits at most keep the number within 32 bits, so stoul cannot overflow. Anything
    // malformed is copied up to and including its "&", and the search goes on right after it.
    if (i == digits || i >= s.size() || s[i] != ';' || i - digits > 8) {
      out.append(s, pos, at + 1 - pos);
      pos = at + 1;
      continue;
    }
    unsigned long code = std::stoul(s.substr(digits, i - digits), nullptr, hex ? 16 : 10);
    out.append(s, pos, at - pos);
    // Codes up to 0xFF become one raw byte, which is what ToXmlString relies on: it writes a UTF-8
    // character as one reference for each byte, and the bytes join up again here.
    if (code <= 0xFF) {
      out += static_cast<char>(code);
    } else if (code <= 0x7FF) {  // beyond one byte: written as UTF-8
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code <= 0xFFFF) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code <= 0x10FFFF) {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
    pos = i + 1;
  }
  out.append(s, pos, std::string::npos);
  return out;
}

// The search resumes after the inserted text, so a replacement is not itself replaced. `from` must
// not be empty, or the loop would find a match forever.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  std::size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
  return s;
}

void writeAttributes(const XmlNode& node, std::string& out) {
  // Goes by the written list, so an attribute taken out with removeProperty is left out even
  // though attr still finds it.
  for (const auto& name : node.properties()) {
    auto values = node.attrList(name);
    std::string v = values.empty() ? std::string() : values.front();
    out += ' ' + name + "=\"" + xmlparser::escapeMarkup(v) + '"';
  }
}

// Writes a node and its subtree. The data format writes a node with text as
// that text alone; `whole` writes the text and then the children, so that a
// tree whose elements hold stray text (a comment, say) reads back whole.
void writeNode(const XmlNode& node, int depth, std::string& out, bool whole) {
  std::string indent(static_cast<std::size_t>(depth), '\t');
  out += indent + '<' + node.name();
  writeAttributes(node, out);
  // Without `whole`, a node that has text is written without its children.
  const bool withChildren = node.numChildren() > 0 && (whole || !node.hasValue());
  if (!withChildren) {
    out += node.hasValue() ? '>' + xmlparser::escapeMarkup(node.value()) + "</" + node.name() + ">\n" : " />\n";
    return;
  }
  out += '>';
  // The text runs straight into the first child, unindented: the reader
  // keeps the white space around a piece of text, and skips it elsewhere.
  int childDepth = depth + 1;
  if (node.hasValue()) {
    out += xmlparser::escapeMarkup(node.value());
    childDepth = 0;
  } else {
    out += '\n';
  }
  for (const auto& c : node.children()) writeNode(*c, childDepth, out, whole);
  out += indent + "</" + node.name() + ">\n";
}

}  // namespace

// The result hangs under a nameless root, whose children are the top-level elements. On failure
// the root is null and the second field says why.
XmlDocument XmlParser::ParseXmlText(const std::string& text) const {
  std::vector<XmlNodePtr> stack{XmlNode::make()};
  std::size_t pos = 0;
  while (auto tag = nextTag(text, pos)) {
    // The nameless root takes one place on the stack, so exactly kMaxDepth elements may be open at
    // once. An empty tag opens nothing and is not counted. The limit also bounds the recursion of
    // writeNode on a parsed tree.
    if (!tag->closing && !tag->empty && stack.size() > static_cast<std::size_t>(xmlparser::kMaxDepth)) {
      return {nullptr, "XmlParser: " + tag->name + " is nested deeper than " +
                           std::to_string(xmlparser::kMaxDepth) + " levels"};
    }
    std::string piece = text.substr(pos, tag->start - pos);
    // Done before the tag is handled, while the element that encloses the text is still on top of
    // the stack.
    if (hasNonSpace(piece)) stack.back()->appendValue(FromXmlString(piece));
    if (tag->empty && !tag->closing) {
      auto node = XmlNode::make(tag->name);
      ParseArgs(*node, tag->args);
      stack.back()->addChild(node);
    } else if (!tag->closing) {
      auto node = XmlNode::make(tag->name);
      ParseArgs(*node, tag->args);
      stack.push_back(node);
    } else {
      // Only the root is left, and it must stay: the code below needs a parent to add the closed
      // element to.
      if (stack.size() == 1) return {nullptr, "XmlParser: nothing to close with " + tag->name};
      XmlNodePtr top = stack.back();
      stack.pop_back();
      // A wrong closing name is logged but does not stop the parse; the innermost open element is
      // closed in any case.
      if (top->name() != tag->name) {
        engine::log::error(kTag, "XMLError " + tag->name);
        engine::log::error(kTag, "XmlParser: trying to close " + top->name() + " with " + tag->name +
                                     "\tat character\t" + std::to_string(pos));
      }
      stack.back()->addChild(top);
    }
    pos = tag->end;
  }
  if (stack.size() > 1) return {nullptr, "XmlParser: unclosed " + stack.back()->name()};
  return {stack.front(), {}};
}

// Scans for name="value" or name='value' and steps over whatever does not fit. Names are letters
// and digits only, so xml:lang="en" is stored as lang. A repeated name is added again and becomes
// a list in the node.
void XmlParser::ParseArgs(XmlNode& node, const std::string& s) const {
  std::size_t i = 0;
  while (i < s.size()) {
    if (!isAlnum(s[i])) {
      ++i;
      continue;
    }
    std::size_t nameEnd = i;
    while (nameEnd < s.size() && isAlnum(s[nameEnd])) ++nameEnd;
    if (nameEnd + 1 < s.size() && s[nameEnd] == '=' && (s[nameEnd + 1] == '"' || s[nameEnd + 1] == '\'')) {
      char quote = s[nameEnd + 1];
      // Only the same kind of quote ends the value, so it may contain the other kind.
      std::size_t close = s.find(quote, nameEnd + 2);
      if (close != std::string::npos) {
        node.addProperty(s.substr(i, nameEnd - i), FromXmlString(s.substr(nameEnd + 2, close - nameEnd - 2)));
        i = close + 1;
        continue;
      }
    }
    // No attribute starts at the name's first letter; a later letter may.
    ++i;
  }
}

std::string XmlParser::FromXmlString(const std::string& text) const {
  std::string s = decodeNumeric(text, true);
  s = decodeNumeric(s, false);
  s = replaceAll(s, "&quot;", "\"");
  s = replaceAll(s, "&apos;", "'");
  s = replaceAll(s, "&gt;", ">");
  s = replaceAll(s, "&lt;", "<");
  // The ampersand comes last: "&amp;lt;" has to end as the text "&lt;", and decoding it earlier
  // would let the step above turn it into "<".
  return replaceAll(s, "&amp;", "&");
}

// Gives pure ASCII: after the markup is escaped, each byte that is not printable ASCII or a tab
// becomes a reference. A line break turns into "&#xA;", and the two UTF-8 bytes C3 A9 into
// "&#xC3;&#xA9;".
std::string XmlParser::ToXmlString(const std::string& text) const {
  std::string s = xmlparser::escapeMarkup(text);
  std::string out;
  for (char c : s) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 128 && (std::isalnum(u) || std::ispunct(u) || c == '\t' || c == ' ')) {
      out += c;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "&#x%X;", u);
      out += buf;
    }
  }
  return out;
}

// No value means that the file could not be found or read; text that was read but is malformed
// gives a document with a null root and a message. Callers have to check both.
std::optional<XmlDocument> XmlParser::loadFile(const std::string& fileName, engine::BaseFolder folder) const {
  if (!gEngine) {
    engine::log::error(kTag, "no engine to read " + fileName + " from");
    return std::nullopt;
  }
  auto path = gEngine->folders().resolve(fileName, folder);
  if (!path) return std::nullopt;
  auto text = engine::files::readText(*path);
  if (!text) return std::nullopt;
  return ParseXmlText(*text);
}

bool XmlParser::saveFile(const std::string& text, const std::string& fileName, engine::BaseFolder folder) const {
  if (!gEngine) {
    engine::log::error(kTag, "no engine to write " + fileName + " to");
    return false;
  }
  auto path = gEngine->folders().resolve(fileName, folder);
  if (!path) return false;
  // Missing parent folders are made first, so a file can be saved into a folder that does not
  // exist yet.
  if (path->has_parent_path() && !engine::files::makeFolders(path->parent_path())) return false;
  return engine::files::writeText(*path, text);
}

bool XmlParser::saveXMLToFile(const XmlNode& node, const std::string& fileName, engine::BaseFolder folder) const {
  return saveFile(toString(node), fileName, folder);
}

// The node needs a name, because nextTag passes over a tag without one; so write an element and
// not the nameless root that ParseXmlText returns. The head goes in front unescaped.
std::string XmlParser::toString(const XmlNode& node, const std::string& head, int depth) const {
  std::string out = head;
  writeNode(node, depth, out, false);
  return out;
}

std::string XmlParser::toWholeString(const XmlNode& node, const std::string& head) const {
  std::string out = head;
  writeNode(node, 0, out, true);
  return out;
}

namespace xmlparser {

XmlParser newParser() { return XmlParser{}; }
XmlNodePtr newNode(std::string name) { return XmlNode::make(std::move(name)); }

// Works in one pass, so the "&" of an entity just written is not escaped again. The double quote
// is included because writeAttributes puts values between double quotes; an apostrophe can stay as
// it is.
std::string escapeMarkup(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace xmlparser
}  // namespace zendra
