#include "ScriptRunner.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <string>
#include <system_error>

#include "Monkey.h"
#include "NodeJson.h"
#include "Selector.h"
#include "gd/audio/RecordingAudio.h"
#include "gd/render/PngWriter.h"
#include "gd/runtime/Application.h"
#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"
#include "gd/scene/RenderTexture.h"
#include "gd/scene/Scene.h"
#include "gd/storage/SettingsStore.h"

namespace gumdrop::script {

namespace {

constexpr char kInnerLayer[] = "innerLayer";

Json rgba(uint32_t pixel) {
  gd::Color4B c = gd::Image::unpack(pixel);
  return Json::array({c.r, c.g, c.b, c.a});
}

Json errorAnswer(const std::string& message) { return Json{{"error", message}}; }

Json soundEvent(const gd::RecordingAudio::Event& e) {
  Json j{{"frame", e.frame}, {"op", e.op}};
  if (e.op == "preload") {
    j["file"] = e.file;
  } else if (e.op == "effect") {
    j["file"] = e.file;
    j["loop"] = e.loop;
    j["id"] = e.id;
  } else if (e.op == "stop") {
    j["id"] = e.id;
  } else if (e.op == "music") {
    j["file"] = e.file;
    j["loop"] = e.loop;
  } else if (e.op == "volume") {
    j["value"] = jsonNumber(e.value);
  } else if (e.op == "voice") {
    j["file"] = e.file;
    j["lang"] = e.lang;
  }
  return j;
}

// The scene the queries describe: the one on stage, or, before the first frame has put the
// scene that start-up ran on stage, that scene, so that a script's first `scene` or `find`
// already sees what the game set up.
gd::Scene* shownScene() {
  gd::Director& d = gd::director();
  if (gd::Scene* running = d.runningScene()) return running;
  return d.sceneStack().empty() ? nullptr : d.sceneStack().back().get();
}

// One name for a file however a script reaches it, so that an include loop is seen.
std::filesystem::path canonicalPath(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(file, ec);
  return ec ? std::filesystem::absolute(file, ec).lexically_normal() : canonical;
}

}  // namespace

ScriptRunner::ScriptRunner(Host& host, std::ostream& out, std::ostream& err)
    : host_(host), out_(out), err_(err) {}

int ScriptRunner::run(std::istream& script, const std::filesystem::path& file) {
  Outcome outcome = Outcome::Ended;
  if (!ended()) {
    // The script itself first; one read from standard input has no name to come round to.
    including_.assign(1, file.empty() ? file : canonicalPath(file));
    try {
      outcome = runLines(script, file);
    } catch (const ScriptError& e) {
      err_ << e.what() << std::endl;
      return 2;
    }
  }
  if (outcome != Outcome::Quit && (outcome == Outcome::Ended || ended()))
    answer(Json{{"ended", true}, {"frame", gd::director().frameCount()}});
  return 0;
}

ScriptRunner::Outcome ScriptRunner::runLines(std::istream& script, const std::filesystem::path& file) {
  std::string line;
  long number = 0;
  while (std::getline(script, line)) {
    ++number;
    Outcome outcome = Outcome::Continue;
    try {
      std::optional<Command> command = parseLine(line);
      if (!command) continue;
      outcome = command->op == Op::Include ? include(command->text, file) : execute(*command);
    } catch (const ScriptError& e) {
      throw ScriptError("line " + std::to_string(number) + ": " + e.what());
    }
    if (outcome != Outcome::Continue || ended()) return outcome;
  }
  return Outcome::Continue;
}

ScriptRunner::Outcome ScriptRunner::include(const std::string& name, const std::filesystem::path& from) {
  namespace fs = std::filesystem;
  fs::path path = from.empty() ? fs::path(name) : from.parent_path() / name;
  fs::path canonical = canonicalPath(path);
  for (const fs::path& open : including_)
    if (open == canonical) throw ScriptError("include: " + name + " is already being read (an include loop)");
  if (including_.size() > kMaxIncludeDepth)
    throw ScriptError("include: " + name + " would nest more than " + std::to_string(kMaxIncludeDepth) +
                      " scripts deep");
  // Only a plain file: a device or a pipe might never end.
  std::ifstream in;
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) in.open(path);
  if (!in.is_open()) throw ScriptError("include: cannot read " + path.string());
  including_.push_back(canonical);
  Outcome outcome;
  try {
    outcome = runLines(in, path);
  } catch (const ScriptError& e) {
    including_.pop_back();
    throw ScriptError("include " + name + ": " + e.what());
  }
  including_.pop_back();
  return outcome;
}

bool ScriptRunner::ended() const { return gd::context().director && gd::director().isEnded(); }

void ScriptRunner::answer(const Json& reply) {
  // Text from the game (log lines, labels) need not be valid UTF-8; it must not stop the run.
  out_ << reply.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
}

bool ScriptRunner::frames(long n) {
  for (long i = 0; i < n; ++i) {
    if (ended()) return false;
    host_.runFrame();
  }
  return !ended();
}

void ScriptRunner::touch(Touch phase, gd::Vec2 p, int finger) {
  gd::Director& d = gd::director();
  switch (phase) {
    case Touch::Down:
      d.touchBegan(finger, p);
      break;
    case Touch::Move:
      d.touchMoved(finger, p);
      break;
    case Touch::Up:
      d.touchEnded(finger, p);
      break;
    case Touch::Cancel:
      d.touchCancelled(finger, p);
      break;
  }
}

bool ScriptRunner::tap(gd::Vec2 p) {
  touch(Touch::Down, p);
  if (!frames(1)) return false;
  touch(Touch::Up, p);
  return true;
}

gd::Vec2 ScriptRunner::designToWindow(gd::Vec2 design) const {
  gd::Director& d = gd::director();
  gd::Vec2 world;
  const gd::Node* inner = nullptr;
  if (gd::Node* scene = shownScene()) {
    for (gd::Node* n : nodesInDrawingOrder(*scene)) {
      if (n->name() == kInnerLayer) {
        inner = n;
        break;
      }
    }
  }
  if (inner) {
    world = inner->convertToWorldSpace(design);
  } else {
    // No innerLayer on stage (a logo scene, or none at all): the rule the game fits it by,
    // worked out in pixels, with the scale brought back to points.
    gd::Size win = d.winSize();
    float csf = d.contentScaleFactor();
    float rx = win.width * csf / 640, ry = win.height * csf / 960;
    float scale = (rx > ry ? ry : rx) / csf;
    gd::Vec2 origin = rx > ry ? gd::Vec2{(win.width * csf - 640 * ry) / 2 / csf, 0}
                              : gd::Vec2{0, (win.height * csf - 960 * rx) / 2 / csf};
    world = origin + design * scale;
  }
  return d.convertToUI(world);
}

ScriptRunner::Outcome ScriptRunner::execute(const Command& c) {
  auto point = [&](size_t i) { return gd::Vec2{float(c.numbers[i]), float(c.numbers[i + 1])}; };
  auto design = [&](size_t i) { return designToWindow(point(i)); };
  auto keep = [](bool running) { return running ? Outcome::Continue : Outcome::Ended; };

  switch (c.op) {
    case Op::Frames:
    case Op::Wait:
      return keep(frames(c.count));
    case Op::Down:
    case Op::Move:
    case Op::Up:
    case Op::Cancel:
      touch(static_cast<Touch>(static_cast<int>(c.op) - static_cast<int>(Op::Down)), point(0), c.finger);
      return Outcome::Continue;
    case Op::DesignDown:
    case Op::DesignMove:
    case Op::DesignUp:
    case Op::DesignCancel:
      touch(static_cast<Touch>(static_cast<int>(c.op) - static_cast<int>(Op::DesignDown)), design(0),
            c.finger);
      return Outcome::Continue;
    case Op::Tap:
      return keep(tap(point(0)));
    case Op::DesignTap:
      return keep(tap(design(0)));
    case Op::Drag: {
      gd::Vec2 from = point(0), to = point(2);
      touch(Touch::Down, designToWindow(from));
      for (long i = 1; i <= c.count; ++i) {
        float t = float(i) / float(c.count);
        touch(Touch::Move, designToWindow(from + (to - from) * t));
        if (!frames(1)) return Outcome::Ended;
      }
      touch(Touch::Up, designToWindow(to));
      return Outcome::Continue;
    }
    case Op::TapNode:
    case Op::DownNode:
    case Op::UpNode: {
      const char* name = c.op == Op::TapNode ? "tapnode" : c.op == Op::DownNode ? "downnode" : "upnode";
      Selector selector = Selector::parse(c.text);
      // Only a scene on stage has its touch handlers in place; a touch before that reaches nothing.
      gd::Node* scene = gd::director().runningScene();
      if (!scene && shownScene())
        throw ScriptError(std::string(name) +
                          ": no scene is on stage before the first frame; run 'frames 1' first");
      std::vector<gd::Node*> found = scene ? selector.match(*scene) : std::vector<gd::Node*>{};
      if (found.empty()) throw ScriptError(std::string(name) + ": no node matches '" + c.text + "'");
      gd::Node* node = found.front();
      gd::Size size = node->contentSize();
      gd::Vec2 centre =
          gd::director().convertToUI(node->convertToWorldSpace({size.width / 2, size.height / 2}));
      if (c.op == Op::TapNode) return keep(tap(centre));
      touch(c.op == Op::DownNode ? Touch::Down : Touch::Up, centre);
      return Outcome::Continue;
    }
    case Op::Start: {
      gd::Application* app = gd::Application::instance();
      gd::Ref<gd::Scene> next = app ? app->sceneNamed(c.text) : nullptr;
      if (!next) {
        std::string known;
        if (app)
          for (const std::string& name : app->sceneNames()) known += (known.empty() ? "" : ", ") + name;
        throw ScriptError("start: no scene named '" + c.text + "'" +
                          (known.empty() ? std::string() : " (scenes: " + known + ")"));
      }
      gd::director().replaceScene(next);
      return Outcome::Continue;
    }
    case Op::Back:
      gd::director().keyBack();
      return Outcome::Continue;
    case Op::Background:
    case Op::Foreground:
      if (gd::Application* app = gd::Application::instance()) {
        if (c.op == Op::Background)
          app->applicationDidEnterBackground();
        else
          app->applicationWillEnterForeground();
      } else {
        err_ << "no application object: " << (c.op == Op::Background ? "background" : "foreground")
             << " ignored" << std::endl;
      }
      return Outcome::Continue;
    case Op::Surface:
      host_.recreateSurface();
      return Outcome::Continue;
    case Op::SetInt:
    case Op::SetBool:
    case Op::SetString:
      if (c.op == Op::SetInt)
        gd::settings().setInt(c.text, c.intValue);
      else if (c.op == Op::SetBool)
        gd::settings().setBool(c.text, c.boolValue);
      else
        gd::settings().setString(c.text, c.stringValue);
      gd::settings().flush();
      return Outcome::Continue;
    case Op::Hold:
      host_.hold(c.numbers[0]);
      return Outcome::Continue;
    case Op::Quit:
      return Outcome::Quit;
    case Op::Include:
      throw ScriptError("include: only a script read from start to end can include another");
    case Op::Monkey: {
      Monkey::Summary summary = Monkey(host_, c.seed).run(c.count);
      answer(Monkey::summaryJson(summary, c.seed));
      return summary.ended ? Outcome::Ended : Outcome::Continue;
    }
    default:
      query(c);
      return Outcome::Continue;
  }
}

void ScriptRunner::query(const Command& c) {
  gd::Director& d = gd::director();
  gd::Scene* scene = shownScene();
  switch (c.op) {
    case Op::Scene: {
      Json stack = Json::array();
      for (const auto& s : d.sceneStack()) stack.push_back(sceneName(s.get()));
      answer(Json{{"scene", sceneName(scene)}, {"stack", stack}, {"frame", d.frameCount()}});
      return;
    }
    case Op::Tree:
      answer(Json{{"tree", scene ? nodeJson(*scene, true) : Json(nullptr)}});
      return;
    case Op::Find: {
      Selector selector = Selector::parse(c.text);
      Json nodes = Json::array();
      if (scene)
        for (gd::Node* n : selector.match(*scene)) nodes.push_back(nodeJson(*n, false));
      answer(Json{{"nodes", nodes}});
      return;
    }
    case Op::Held: {
      Selector selector = Selector::parse(c.text);
      Json nodes = Json::array();
      if (scene)
        for (gd::Node* n : selector.matchHeld(*scene)) nodes.push_back(nodeJson(*n, false));
      answer(Json{{"nodes", nodes}});
      return;
    }
    case Op::Settings: {
      Json values = Json::object();
      for (const auto& [key, value] : gd::settings().values()) {
        if (const bool* b = std::get_if<bool>(&value))
          values[key] = *b;
        else if (const int32_t* i = std::get_if<int32_t>(&value))
          values[key] = *i;
        else
          values[key] = std::get<std::string>(value);
      }
      answer(Json{{"settings", values}});
      return;
    }
    case Op::Sounds: {
      gd::RecordingAudio* audio = host_.audioRecord();
      if (!audio) {
        answer(errorAnswer("this shell keeps no record of its sounds"));
        return;
      }
      Json events = Json::array();
      for (const auto& e : audio->takeEvents()) events.push_back(soundEvent(e));
      Json music{{"playing", audio->musicPlaying()},
                 {"file", audio->musicFile()},
                 {"volume", jsonNumber(audio->backgroundMusicVolume())}};
      answer(Json{{"sounds", events}, {"music", music}});
      return;
    }
    case Op::Log:
      answer(Json{{"log", host_.takeLog()}});
      return;
    case Op::Links:
      answer(Json{{"links", host_.takeLinks()}});
      return;
    case Op::Shot: {
      const gd::Image& frame = d.frameBuffer();
      if (frame.empty()) {
        answer(errorAnswer("no frame has been drawn yet"));
        return;
      }
      // Resolved before any folder is made: "made/../out/a.png" must not leave "made" behind.
      std::error_code ec;
      std::filesystem::path file = std::filesystem::absolute(c.text, ec);
      if (!ec) file = std::filesystem::weakly_canonical(file, ec);
      if (ec) file = std::filesystem::absolute(c.text).lexically_normal();
      std::filesystem::create_directories(file.parent_path(), ec);
      if (!gd::writePNG(frame, file, false)) {
        err_ << "shot: cannot write " << c.text << std::endl;
        answer(errorAnswer("cannot write " + c.text));
        return;
      }
      gd::Size win = d.winSize();
      answer(Json{{"shot", c.text}, {"w", jsonNumber(win.width)}, {"h", jsonNumber(win.height)}});
      return;
    }
    case Op::Pixel:
    case Op::DesignPixel: {
      gd::Vec2 p{float(c.numbers[0]), float(c.numbers[1])};
      if (c.op == Op::DesignPixel) p = designToWindow(p);
      const gd::Image& frame = d.frameBuffer();
      float csf = d.contentScaleFactor();
      double x = std::floor(double(p.x) * csf), y = std::floor(double(p.y) * csf);
      if (frame.empty() || x < 0 || y < 0 || x >= frame.width() || y >= frame.height()) {
        answer(
            errorAnswer(frame.empty() ? "no frame has been drawn yet" : "the point is outside the window"));
        return;
      }
      answer(Json{{"rgba", rgba(frame.at(int(x), int(y)))}});
      return;
    }
    case Op::RenderTexturePixel: {
      Selector selector = Selector::parse(c.text);
      gd::RenderTexture* target = nullptr;
      if (scene) {
        std::vector<gd::Node*> candidates = selector.match(*scene);
        for (gd::Node* n : selector.matchHeld(*scene)) candidates.push_back(n);
        for (gd::Node* n : candidates)
          if ((target = dynamic_cast<gd::RenderTexture*>(n))) break;
      }
      if (!target || !target->texture()) {
        answer(errorAnswer("no render texture matches '" + c.text + "'"));
        return;
      }
      const gd::Texture& texture = *target->texture();
      const gd::Image& image = texture.image();
      double x = std::floor(c.numbers[0] * texture.pixelsPerPoint());
      double y = std::floor(c.numbers[1] * texture.pixelsPerPoint());
      if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) {
        answer(errorAnswer("the point is outside the render texture"));
        return;
      }
      answer(Json{{"rgba", rgba(image.at(int(x), int(y)))}});
      return;
    }
    default:
      throw ScriptError("not a query");
  }
}

}  // namespace gumdrop::script
