/*
 * Turns live scene nodes into JSON for the script driver and works out the strings that selectors
 * compare. nodeJson fills an object from the getters a node has in common with others, adds the
 * fields that dynamic_cast shows to apply, and calls itself on the children when a whole tree is
 * wanted. Positions, sizes and angles go through jsonNumber so that they print without float
 * noise. Nodes are only read, and nothing is kept between calls.
 */
#include "NodeJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "gd/scene/Label.h"
#include "gd/scene/MenuItem.h"
#include "gd/scene/ParticleSystem.h"
#include "gd/scene/Scene.h"
#include "gd/scene/Sprite.h"

namespace gumdrop::script {

namespace {

// Null when the node shows no sprite. dynamic_cast of a null pointer gives null, so a menu item
// without a normal image needs no check of its own.
const gd::Sprite* shownSprite(const gd::Node& node) {
  if (auto* item = dynamic_cast<const gd::MenuItemSprite*>(&node))
    return dynamic_cast<const gd::Sprite*>(item->normalImage());
  return dynamic_cast<const gd::Sprite*>(&node);
}

Json pair(float a, float b) { return Json::array({jsonNumber(a), jsonNumber(b)}); }

Json blendJson(gd::BlendFunc b) {
  return Json::array({gd::blendFactorName(b.src), gd::blendFactorName(b.dst)});
}

}  // namespace

// Widened directly, 0.1f would print as 0.10000000149011612; to_chars gives the shortest text that
// reads back as the same float, 0.1, and strtod turns that into the double that prints as 0.1. The
// 1e15 bound keeps the integer cast well inside int64_t. Infinity and NaN fail the first test, and
// nlohmann prints them as null.
Json jsonNumber(float value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15f)
    return static_cast<int64_t>(value);  // also folds -0
  char buf[32];
  // One byte is held back because to_chars writes no terminator and strtod needs one.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, value);
  if (ec != std::errc()) return value;
  *end = '\0';
  return std::strtod(buf, nullptr);
}

std::string nodeFrameName(const gd::Node& node) {
  const gd::Sprite* s = shownSprite(node);
  return s ? s->frameName() : std::string();
}

std::string nodeFileName(const gd::Node& node) {
  if (auto* p = dynamic_cast<const gd::ParticleSystem*>(&node)) return p->file();
  const gd::Sprite* s = shownSprite(node);
  return s ? s->fileName() : std::string();
}

std::optional<std::string> nodeText(const gd::Node& node) {
  if (auto* label = dynamic_cast<const gd::Label*>(&node)) return label->string();
  return std::nullopt;
}

Json nodeJson(const gd::Node& node, bool withChildren) {
  Json j = Json::object();
  j["type"] = node.typeName();
  if (*node.className()) j["class"] = node.className();
  if (!node.name().empty()) j["name"] = node.name();
  j["tag"] = node.tag();
  j["z"] = node.zOrder();
  j["pos"] = pair(node.position().x, node.position().y);
  j["anchor"] = pair(node.anchorPoint().x, node.anchorPoint().y);
  j["scale"] = pair(node.scaleX(), node.scaleY());
  j["size"] = pair(node.contentSize().width, node.contentSize().height);
  j["rot"] = jsonNumber(node.rotation());
  j["opacity"] = node.opacity();
  gd::Color3B c = node.color();
  j["color"] = Json::array({c.r, c.g, c.b});
  j["visible"] = node.isVisible();
  // This is the anchor point carried into world space, so it can be compared between nodes under
  // different parents.
  gd::Vec2 world = node.convertToWorldSpace(node.anchorPointInPoints());
  j["world"] = pair(world.x, world.y);

  if (auto* sprite = dynamic_cast<const gd::Sprite*>(&node)) {
    j["flip"] = Json::array({sprite->isFlipX(), sprite->isFlipY()});
    j["blend"] = blendJson(sprite->blendFunc());
  }
  if (std::string frame = nodeFrameName(node); !frame.empty()) j["frame"] = frame;
  if (std::string file = nodeFileName(node); !file.empty()) j["file"] = file;
  if (std::optional<std::string> text = nodeText(node)) j["text"] = *text;
  j["actions"] = node.numberOfRunningActions();
  if (auto* item = dynamic_cast<const gd::MenuItem*>(&node)) {
    j["enabled"] = item->isEnabled();
    j["selected"] = item->isSelected();
  }
  if (auto* particles = dynamic_cast<const gd::ParticleSystem*>(&node)) {
    j["blend"] = blendJson(particles->blendFunc());
    j["active"] = particles->isActive();
  }
  if (gd::Rect clip; node.clipRect(&clip))
    j["clip"] = Json::array({jsonNumber(clip.origin.x), jsonNumber(clip.origin.y),
                             jsonNumber(clip.size.width), jsonNumber(clip.size.height)});
  // Without children the key is left out, so a reader can tell a tree that was not asked for from
  // a leaf, which gets an empty array.
  if (withChildren) {
    Json children = Json::array();
    for (const auto& child : node.children()) children.push_back(nodeJson(*child, true));
    j["children"] = std::move(children);
  }
  return j;
}

// Looks at direct children only and passes over those with an empty className(). With no class
// name on them or on the scene, the first child's type stands in, and the scene's own type is used
// when there are no children.
Json sceneName(const gd::Scene* scene) {
  if (!scene) return nullptr;
  for (const auto& child : scene->children())
    if (*child->className()) return child->className();
  if (*scene->className()) return scene->className();
  if (!scene->children().empty()) return scene->children().front()->typeName();
  return scene->typeName();
}

}  // namespace gumdrop::script
