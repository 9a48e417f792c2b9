// Every screen of the game by its class name, so that the script driver (and anyone testing a
// late step) can start the game at that screen without playing up to it. A screen that is
// handed a picture by the step before it gets one made from the recipe in the settings store.
#pragma once

#include <gd/base/RefCounted.h>
#include <gd/scene/Scene.h>

#include <string>
#include <string_view>
#include <vector>

namespace gumdrop::SceneCatalog {

// A new scene for the screen `name`, or null when the game has no screen of that name.
gd::Ref<gd::Scene> make(std::string_view name);
std::vector<std::string> names();

}  // namespace gumdrop::SceneCatalog
