#pragma once
// "core.libs.xmlparser": the small, tolerant XML reader and writer of the
// app's data files. It knows elements, attributes, text and entity
// references, nothing else; comments, CDATA and declarations are plain text.
#include <optional>
#include <string>

#include "app/core/libs/xmlnode.h"
#include "engine/io/folders.h"

namespace zendra {

// The outcome of reading a document: the nameless document node whose only
// child is the document element, or an error naming the element (also for
// elements nested deeper than xmlparser::kMaxDepth).
struct XmlDocument {
  XmlNodePtr root;
  std::string error;
  explicit operator bool() const { return root != nullptr; }
};

class XmlParser {
 public:
  // Reads a whole file (a name relative to the folder, through the engine's
  // folders, which refuse names that would leave it) and parses it. Nothing,
  // with the system's message logged, when the file is missing or cannot be
  // opened; a document whose error names the element when it is malformed.
  std::optional<XmlDocument> loadFile(const std::string& fileName,
                                      engine::BaseFolder folder = engine::BaseFolder::Resource) const;
  // Creates or replaces the file with exactly the text, written whole to a
  // temporary file and renamed, so a failed write leaves the old file intact.
  // False, with the reason logged, when it cannot be written.
  bool saveFile(const std::string& text, const std::string& fileName,
                engine::BaseFolder folder = engine::BaseFolder::Documents) const;
  // saveFile() of toString() of the node.
  bool saveXMLToFile(const XmlNode& node, const std::string& fileName,
                     engine::BaseFolder folder = engine::BaseFolder::Documents) const;
  // Reads a whole text.
  XmlDocument ParseXmlText(const std::string& text) const;
  // Adds every attribute of a tag's text (after its name) to the node.
  void ParseArgs(XmlNode& node, const std::string& tagText) const;
  // Decodes entity references.
  std::string FromXmlString(const std::string& text) const;
  // Escapes a text for XML, every byte outside printable ASCII included.
  std::string ToXmlString(const std::string& text) const;
  // The XML text of a node and everything below it; a node with text is
  // written as its text alone.
  std::string toString(const XmlNode& node, const std::string& head = kHead, int depth = 0) const;
  // The same with the text and the children of every node, so that any tree
  // this reader made reads back to the same tree (text before children).
  std::string toWholeString(const XmlNode& node, const std::string& head = kHead) const;

  static inline const std::string kHead = "<?xml version=\"1.0\"?>\n";
};

namespace xmlparser {

// Elements nest at most this deep; a deeper document is malformed, so
// whatever walks a tree that was read may recurse safely.
inline constexpr int kMaxDepth = 256;

XmlParser newParser();
XmlNodePtr newNode(std::string name = {});
// Escapes what would not read back: "&", "<", ">" and the double quote.
std::string escapeMarkup(const std::string& text);

}  // namespace xmlparser

}  // namespace zendra
