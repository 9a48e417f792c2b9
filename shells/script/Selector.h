// Node selectors of the driver: `NAME` or `name=NAME`, `class=C`, `type=T`, `frame=F`,
// `file=F`, `tag=N` and, last, `text=T` (the rest of the selector, spaces included), joined by
// commas; a node matches when every condition holds. match() lists the nodes of a tree in
// drawing order: children of negative z-order, then the node, then its other children.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gd {
class Node;
}

namespace gumdrop::script {

// Every node of the tree below and including `root`, in drawing order.
std::vector<gd::Node*> nodesInDrawingOrder(gd::Node& root);

class Selector {
 public:
  // Throws ScriptError for a condition it does not know or a malformed one.
  static Selector parse(std::string_view text);

  bool matches(const gd::Node& node) const;
  std::vector<gd::Node*> match(gd::Node& root) const;
  // The matching nodes among those that the nodes of the tree hold outside it (heldNodes), and
  // their children, in the tree's drawing order.
  std::vector<gd::Node*> matchHeld(gd::Node& root) const;

 private:
  std::optional<std::string> name_, class_, type_, frame_, file_, text_;
  std::optional<int> tag_;
};

}  // namespace gumdrop::script
