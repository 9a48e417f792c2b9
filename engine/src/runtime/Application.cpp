#include "gd/runtime/Application.h"

#include "gd/runtime/Context.h"
#include "gd/scene/Scene.h"

namespace gd {

Application::Application() { context().application = this; }

Application::~Application() {
  if (context().application == this) context().application = nullptr;
}

Application* Application::instance() { return context().application; }

Ref<Scene> Application::sceneNamed(std::string_view) { return nullptr; }

int Application::run() { return applicationDidFinishLaunching() ? 0 : 1; }

}  // namespace gd
