/*
 * Holds an element's text, attributes and children, with attributes and children each kept twice:
 * as a list in written order and as a map by name. The editing methods have to update both sides,
 * since writers walk the lists while lookups use the maps.
 */
#include "app/core/libs/xmlnode.h"

#include <algorithm>

namespace zendra {

const std::string& XmlNode::value() const {
  // Static, because the method returns a reference that must outlive the call.
  static const std::string kEmpty;
  return value_ ? *value_ : kEmpty;
}

// Text split by children is joined: the pieces of <a>one<b/>two</a> give "onetwo".
void XmlNode::appendValue(const std::string& piece) {
  if (value_) *value_ += piece;
  else value_ = piece;
}

std::optional<std::string> XmlNode::attr(std::string_view n) const {
  auto it = attributes_.find(n);
  // After a="1" a="2" this returns nothing although hasAttr is true, and the overload with a
  // fallback returns the fallback; attrList gives both values.
  if (it == attributes_.end() || it->second.size() != 1) return std::nullopt;
  return it->second.front();
}

std::string XmlNode::attr(std::string_view n, std::string_view fallback) const {
  auto v = attr(n);
  return v ? *v : std::string(fallback);
}

bool XmlNode::hasAttr(std::string_view n) const { return attributes_.find(n) != attributes_.end(); }

std::vector<std::string> XmlNode::attrList(std::string_view n) const {
  auto it = attributes_.find(n);
  return it == attributes_.end() ? std::vector<std::string>{} : it->second;
}

bool XmlNode::attrIsList(std::string_view n) const {
  auto it = attributes_.find(n);
  return it != attributes_.end() && it->second.size() > 1;
}

XmlNodePtr XmlNode::child(std::string_view n) const {
  auto it = lookup_.find(n);
  return it == lookup_.end() || it->second.empty() ? nullptr : it->second.front();
}

std::vector<XmlNodePtr> XmlNode::childList(std::string_view n) const {
  auto it = lookup_.find(n);
  return it == lookup_.end() ? std::vector<XmlNodePtr>{} : it->second;
}

bool XmlNode::childIsList(std::string_view n) const {
  auto it = lookup_.find(n);
  return it != lookup_.end() && it->second.size() > 1;
}

// The child is filed under the name it has now, so name it before adding it; a later setName does
// not move it in the map.
void XmlNode::addChild(const XmlNodePtr& c) {
  if (!c) return;
  lookup_[c->name()].push_back(c);
  children_.push_back(c);
}

void XmlNode::addProperty(const std::string& n, std::string v) {
  attributes_[n].push_back(std::move(v));
  properties_.push_back(n);
}

void XmlNode::removeChild(const XmlNode* c) {
  if (!c) return;
  auto it = lookup_.find(c->name());
  if (it == lookup_.end()) return;
  auto& list = it->second;
  auto pos = std::find_if(list.begin(), list.end(), [c](const XmlNodePtr& p) { return p.get() == c; });
  if (pos == list.end()) return;
  list.erase(pos);
  // No empty list may stay behind, since hasChild only asks whether the key exists.
  if (list.empty()) lookup_.erase(it);
  std::erase_if(children_, [c](const XmlNodePtr& p) { return p.get() == c; });
}

void XmlNode::removeProperty(std::string_view n) {
  auto it = std::find(properties_.begin(), properties_.end(), n);
  if (it != properties_.end()) properties_.erase(it);
}

// Leaves a single value, even where the attribute was a list.
void XmlNode::setAttr(const std::string& n, std::string v) {
  auto it = attributes_.find(n);
  if (it == attributes_.end()) {
    addProperty(n, std::move(v));
    return;
  }
  it->second = {std::move(v)};
  // removeProperty may have taken the name off the written list while the map kept it; putting it
  // back makes the attribute appear in the output again.
  if (std::find(properties_.begin(), properties_.end(), n) == properties_.end()) properties_.push_back(n);
}

}  // namespace zendra
