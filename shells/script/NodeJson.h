// The driver's view of a node: the NODE object of `tree` and `find`, and the picture and text
// a node shows, which selectors match on. Fields that do not apply to a node's kind are left
// out; numbers are written as the shortest decimal that reads back as the same float.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace gd {
class Node;
class Scene;
}  // namespace gd

namespace gumdrop::script {

// Objects keep their fields in the order written, as the protocol lists them.
using Json = nlohmann::ordered_json;

// The atlas frame or image file a sprite shows (a menu item: its normal image); "" for none.
std::string nodeFrameName(const gd::Node& node);
std::string nodeFileName(const gd::Node& node);
// A label's text; nothing for other nodes.
std::optional<std::string> nodeText(const gd::Node& node);

// A float as a JSON number without the noise of its widening to double: 0.4f prints 0.4, and
// whole values print as integers (518, not 518.0).
Json jsonNumber(float value);

Json nodeJson(const gd::Node& node, bool withChildren);

// What `scene` calls a scene: the class of its first game-class child (its layer), else its own
// class or type; null for no scene.
Json sceneName(const gd::Scene* scene);

}  // namespace gumdrop::script
