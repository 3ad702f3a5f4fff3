#pragma once
// The tree every XML file of the app is read into. An attribute `a` is found
// under the key "@a", a child element under its name; a name used by one
// child gives that node, used by several gives them all in document order.
// Readers take both alike through childList(), which treats a single node as
// a list of one.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zendra {

class XmlNode;
using XmlNodePtr = std::shared_ptr<XmlNode>;

class XmlNode {
 public:
  explicit XmlNode(std::string name = {}) : name_(std::move(name)) {}

  static XmlNodePtr make(std::string name = {}) { return std::make_shared<XmlNode>(std::move(name)); }

  // Name and text.
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  bool hasValue() const { return value_.has_value(); }
  // The element's text; empty when it has none.
  const std::string& value() const;
  const std::optional<std::string>& valueOpt() const { return value_; }
  void setValue(std::string v) { value_ = std::move(v); }
  void clearValue() { value_.reset(); }
  void appendValue(const std::string& piece);

  // Children in document order.
  const std::vector<XmlNodePtr>& children() const { return children_; }
  std::size_t numChildren() const { return children_.size(); }
  // The attribute names in the order written (one entry per occurrence).
  const std::vector<std::string>& properties() const { return properties_; }
  std::size_t numProperties() const { return properties_.size(); }

  // Attribute lookup. attr() gives the text of an attribute written once;
  // one written twice or more is a list, read through attrList().
  std::optional<std::string> attr(std::string_view name) const;
  std::string attr(std::string_view name, std::string_view fallback) const;
  bool hasAttr(std::string_view name) const;
  std::vector<std::string> attrList(std::string_view name) const;
  // Whether the lookup holds a list (the attribute was written twice).
  bool attrIsList(std::string_view name) const;

  // Child lookup. child() gives the node when the name is used once and the
  // first of them otherwise; childList() gives them all.
  XmlNodePtr child(std::string_view name) const;
  std::vector<XmlNodePtr> childList(std::string_view name) const;
  bool childIsList(std::string_view name) const;
  bool hasChild(std::string_view name) const { return lookup_.count(std::string(name)) > 0; }

  // Editing, with the one-node-or-list rule kept.
  void addChild(const XmlNodePtr& child);
  void addProperty(const std::string& name, std::string value);
  void removeChild(const XmlNode* child);
  // Takes the first entry of the name out of the written attributes; the
  // lookup keeps its text.
  void removeProperty(std::string_view name);
  // Replaces an attribute's value (adding it when missing).
  void setAttr(const std::string& name, std::string value);

 private:
  std::string name_;
  std::optional<std::string> value_;
  std::vector<XmlNodePtr> children_;
  std::vector<std::string> properties_;
  std::map<std::string, std::vector<std::string>, std::less<>> attributes_;
  std::map<std::string, std::vector<XmlNodePtr>, std::less<>> lookup_;
};

}  // namespace zendra
