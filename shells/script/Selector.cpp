/*
 * Parses selector text into optional conditions and finds the nodes that meet them. parse fills in
 * the conditions the text names, matches tests one node against those that are set, and match and
 * matchHeld apply it to a flattened walk of the tree. The lists hold plain pointers that own
 * nothing, so they are good only while the nodes live, and running a frame may end that.
 */
#include "Selector.h"

#include <charconv>

#include "Command.h"
#include "NodeJson.h"
#include "gd/scene/Node.h"

namespace gumdrop::script {

namespace {

// The split relies on the children being sorted by z-order: with -2, -1, 0, 3 the first loop takes
// two, then comes the node, then the rest. The tree must not change during the walk.
void collect(gd::Node& node, std::vector<gd::Node*>& out) {
  const auto& children = node.children();
  size_t i = 0;
  for (; i < children.size() && children[i]->zOrder() < 0; ++i) collect(*children[i], out);
  out.push_back(&node);
  for (; i < children.size(); ++i) collect(*children[i], out);
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<gd::Node*> nodesInDrawingOrder(gd::Node& root) {
  std::vector<gd::Node*> out;
  collect(root, out);
  return out;
}

Selector Selector::parse(std::string_view text) {
  Selector s;
  text = trim(text);
  if (text.empty()) throw ScriptError("empty selector");
  // text= takes the rest, commas and spaces included, so it is cut off before the split.
  std::string_view conditions = text;
  // For `class=A,text=x, y` the conditions are `class=A` and the text is `x, y`. An empty text is
  // allowed and asks for a label whose string is empty.
  if (text.starts_with("text=")) {
    s.text_ = std::string(text.substr(5));
    conditions = {};
  } else if (size_t at = text.find(",text="); at != std::string_view::npos) {
    s.text_ = std::string(text.substr(at + 6));
    conditions = text.substr(0, at);
  }
  while (!conditions.empty()) {
    size_t comma = conditions.find(',');
    std::string_view item = trim(conditions.substr(0, comma));
    conditions = comma == std::string_view::npos ? std::string_view{} : conditions.substr(comma + 1);
    if (item.empty()) throw ScriptError("empty condition in selector '" + std::string(text) + "'");
    if (item.find_first_of(" \t") != std::string_view::npos)
      throw ScriptError("selector conditions are joined by ',', not spaces: '" + std::string(text) + "'");
    // Only the first '=' splits, so a value may contain more of them. A bare word is a name, and
    // when a key is repeated the last value counts.
    size_t eq = item.find('=');
    std::string_view key = eq == std::string_view::npos ? "name" : item.substr(0, eq);
    std::string value(eq == std::string_view::npos ? item : item.substr(eq + 1));
    if (value.empty()) throw ScriptError("selector condition '" + std::string(item) + "' has no value");
    if (key == "name") {
      s.name_ = value;
    } else if (key == "class") {
      s.class_ = value;
    } else if (key == "type") {
      s.type_ = value;
    } else if (key == "frame") {
      s.frame_ = value;
    } else if (key == "file") {
      s.file_ = value;
    } else if (key == "tag") {
      int tag = 0;
      // The end check refuses `5x`, of which from_chars would read just the 5; a number too large
      // for int is caught by the error code.
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), tag);
      if (ec != std::errc() || end != value.data() + value.size())
        throw ScriptError("bad number '" + value + "' in selector: tag= takes an integer");
      s.tag_ = tag;
    } else {
      throw ScriptError("unknown selector key '" + std::string(key) +
                        "' (name, class, type, frame, file, tag, text)");
    }
  }
  return s;
}

// A condition that was not given is skipped, so the unset ones never rule a node out.
bool Selector::matches(const gd::Node& node) const {
  if (name_ && node.name() != *name_) return false;
  if (class_ && node.className() != *class_) return false;
  if (type_ && node.typeName() != *type_) return false;
  if (tag_ && node.tag() != *tag_) return false;
  // A node without a frame yields an empty string here, and parse refuses empty values, so it
  // cannot match a parsed `frame=`; the same goes for `file=`.
  if (frame_ && nodeFrameName(node) != *frame_) return false;
  if (file_ && nodeFileName(node) != *file_) return false;
  if (text_) {
    std::optional<std::string> t = nodeText(node);
    // A missing text is kept apart from an empty one, so `text=` does not match nodes that are not
    // labels.
    if (!t || *t != *text_) return false;
  }
  return true;
}

std::vector<gd::Node*> Selector::match(gd::Node& root) const {
  std::vector<gd::Node*> out;
  for (gd::Node* n : nodesInDrawingOrder(root))
    if (matches(*n)) out.push_back(n);
  return out;
}

// Searches the whole subtree of each held node, but does not go on to what nodes in that subtree
// hold themselves. A node held by two others is listed twice.
std::vector<gd::Node*> Selector::matchHeld(gd::Node& root) const {
  std::vector<gd::Node*> out;
  for (gd::Node* n : nodesInDrawingOrder(root))
    for (gd::Node* held : n->heldNodes())
      for (gd::Node* h : match(*held)) out.push_back(h);
  return out;
}

}  // namespace gumdrop::script
