// The WebAssembly side of the page: the engine context set up once, then one exported function
// for each thing the page's script delivers (a frame, a touch, Back, a trip to the background, a
// new surface) and the page's test hook, which answers the driver's queries.
#include <emscripten.h>
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "WebAudio.h"
#include "WebPlatform.h"
#include "WebSettings.h"
#include "app/NativeEntry.h"
#include "gd/audio/RecordingAudio.h"
#include "gd/render/Renderer.h"
#include "gd/runtime/Application.h"
#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"
#include "gd/scene/Scene.h"
#include "shells/script/PlayerVoice.h"
#include "shells/script/Command.h"
#include "shells/script/Host.h"
#include "shells/script/ScriptRunner.h"
#include "shells/script/Selector.h"
#include "shells/script/TeeAudio.h"
#include "shells/session/Session.h"

namespace {

using namespace gumdrop;

// Where the page puts the package and the stored settings before the game starts.
const char* const kPackageDir = "/assets";
const char* const kDataDir = "/data";

// The test hook runs queries only: no frames, no input, so it never changes what the player sees.
class QueryHost : public script::Host {
 public:
  QueryHost(web::WebPlatform& platform, gd::RecordingAudio* record) : platform_(platform), record_(record) {}
  void runFrame() override {}
  void hold(double) override {}
  void recreateSurface() override {}
  std::vector<std::string> takeLog() override { return platform_.record().takeLog(); }
  std::vector<std::string> takeLinks() override { return platform_.record().takeLinks(); }
  gd::RecordingAudio* audioRecord() override { return record_; }

 private:
  web::WebPlatform& platform_;
  gd::RecordingAudio* record_;
};

struct Page {
  std::unique_ptr<web::WebPlatform> platform;
  web::WebAudio audio;
  // With the test hook on, every audio call is also recorded for the `sounds` query.
  std::unique_ptr<script::TeeAudio> tee;
  std::unique_ptr<web::WebSettings> stored;
  std::unique_ptr<shell::Session> session;
  std::unique_ptr<QueryHost> host;
  std::vector<uint32_t> shown;  // the last frame as the canvas takes it: bytes R, G, B, 255
  int width = 0, height = 0;
  bool started = false;
  // From the page before the start: ?lang=, navigator.languages, and ?voice=0.
  std::string languageOption;
  std::vector<std::string> systemLanguages;
  bool quiet = false;
};

Page& page() {
  static Page p;
  return p;
}

bool running() { return page().started && !gd::director().isEnded(); }

}  // namespace

extern "C" {

// Starts the game on a surface of width x height pixels, csf pixels a point.
// Up to `threads` renderer threads where this build has threads. Returns 0, or 1 when it was
// started already.
// Before gd_web_start: the language the page was asked for (?lang=, or empty), the browser's
// navigator.languages one a line, and whether the page was asked to keep the voice off.
EMSCRIPTEN_KEEPALIVE void gd_web_set_player(const char* language, const char* systemLanguages, int quiet) {
  Page& p = page();
  p.languageOption = language ? language : "";
  p.systemLanguages.clear();
  std::string all = systemLanguages ? systemLanguages : "";
  for (size_t at = 0; at < all.size();) {
    size_t end = all.find('\n', at);
    if (end == std::string::npos) end = all.size();
    if (end > at) p.systemLanguages.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  p.quiet = quiet != 0;
}

EMSCRIPTEN_KEEPALIVE int gd_web_start(int width, int height, float csf, double seed, int threads,
                                      int testHook) {
  Page& p = page();
  if (p.started) return 1;
  std::error_code ec;
  std::filesystem::create_directories(kDataDir, ec);
  p.platform = std::make_unique<web::WebPlatform>(testHook != 0);
  // The folder as the page restored it, before the store looks at it: a damaged file the store
  // sets aside is then a new file, and kept in the browser too.
  p.stored = std::make_unique<web::WebSettings>(kDataDir);
  gd::AudioEngine* audio = &p.audio;
  if (testHook) {
    p.tee = std::make_unique<script::TeeAudio>(p.audio);
    p.tee->setFrameSource([] { return gd::director().frameCount(); });
    audio = p.tee.get();
  }
  p.host = std::make_unique<QueryHost>(*p.platform, p.tee.get());

  p.session = std::make_unique<shell::Session>(
      shell::SessionSetup{p.platform.get(), audio, kDataDir, kPackageDir, static_cast<uint64_t>(seed), csf, true},
      nativeInit, nativeStop);
  p.session->setLanguages(p.languageOption, p.systemLanguages);
  p.session->install();
  script::setUpPlayerVoice(p.session->settings(), p.quiet);
#ifdef __EMSCRIPTEN_PTHREADS__
  // Threads need shared memory, which a page has only when served cross-origin isolated; the
  // page loads this build only then.
  try {
    gd::renderer().setThreadCount(threads);
  } catch (const std::system_error&) {
    gd::renderer().setThreadCount(1);
  }
#else
  (void)threads;
#endif
  p.width = width;
  p.height = height;
  p.started = true;
  p.session->start(width, height);
  p.stored->sync();
  return 0;
}

EMSCRIPTEN_KEEPALIVE int gd_web_render_threads() { return page().started ? gd::renderer().threadCount() : 0; }

// One frame of dt seconds. Returns 0 while the game runs, 1 once it has ended itself.
EMSCRIPTEN_KEEPALIVE int gd_web_frame(double dt) {
  if (!running()) return 1;
  gd::director().mainLoop(static_cast<float>(dt));
  page().stored->sync();
  return gd::director().isEnded() ? 1 : 0;
}

// The last frame as bytes R, G, B, 255 (the frame's premultiplied colour shown as it is, the
// way the desktop shows it), width x height, rows top-down.
EMSCRIPTEN_KEEPALIVE const uint32_t* gd_web_frame_pixels() {
  Page& p = page();
  if (!p.started) return nullptr;
  const gd::Image& frame = gd::director().frameBuffer();
  if (frame.width() != p.width || frame.height() != p.height) return nullptr;
  size_t n = static_cast<size_t>(p.width) * p.height;
  p.shown.resize(n);
  const uint32_t* in = frame.data();
  uint32_t* out = p.shown.data();
  size_t i = 0;
#if defined(__wasm_simd128__)
  // Four pixels at a time (a whole frame every time it is shown): bytes B, G, R, A to R, G, B, 255.
  const v128_t opaque = wasm_i32x4_splat(int32_t(0xff000000u));
  for (; i + 4 <= n; i += 4) {
    v128_t c = wasm_v128_load(in + i);
    wasm_v128_store(out + i, wasm_v128_or(wasm_i8x16_shuffle(c, c, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15),
                                          opaque));
  }
#endif
  for (; i < n; ++i) {
    uint32_t c = in[i];  // 0xAARRGGBB
    out[i] = 0xff000000u | (c & 0x0000ff00u) | ((c >> 16) & 0xffu) | ((c & 0xffu) << 16);
  }
  return out;
}

// The last frame as it is (bytes B, G, R, A), for a presenter that turns the bytes round itself.
EMSCRIPTEN_KEEPALIVE const uint32_t* gd_web_frame_raw() {
  Page& p = page();
  if (!p.started) return nullptr;
  const gd::Image& frame = gd::director().frameBuffer();
  return frame.width() == p.width && frame.height() == p.height ? frame.data() : nullptr;
}

// phase: 0 began, 1 moved, 2 ended, 3 cancelled; (x, y) in view points, origin top-left.
EMSCRIPTEN_KEEPALIVE void gd_web_touch(int phase, int id, float x, float y) {
  if (!running()) return;
  gd::Director& d = gd::director();
  gd::Vec2 at{x, y};
  switch (phase) {
    case 0:
      d.touchBegan(id, at);
      break;
    case 1:
      d.touchMoved(id, at);
      break;
    case 2:
      d.touchEnded(id, at);
      break;
    default:
      d.touchCancelled(id, at);
      break;
  }
}

EMSCRIPTEN_KEEPALIVE void gd_web_back() {
  if (running()) gd::director().keyBack();
}

EMSCRIPTEN_KEEPALIVE void gd_web_background() {
  if (!running()) return;
  if (auto* app = gd::Application::instance()) app->applicationDidEnterBackground();
  page().stored->sync();
}

EMSCRIPTEN_KEEPALIVE void gd_web_foreground() {
  if (!running()) return;
  if (auto* app = gd::Application::instance()) app->applicationWillEnterForeground();
}

// The page's canvas was resized or the screen turned: as a phone shell does, the start entry is
// called again with the surface's size.
EMSCRIPTEN_KEEPALIVE void gd_web_surface() {
  if (running()) page().session->surfaceCreated(page().width, page().height);
}

EMSCRIPTEN_KEEPALIVE void gd_web_audio_ended() { page().audio.musicEnded(); }

// The test hook: one driver query line (scene, tree, find, held, settings, sounds, log, links, pixel,
// dpixel, rtpixel) answered as the driver answers it, or {"error": ...}. The text stays valid
// until the next call.
EMSCRIPTEN_KEEPALIVE const char* gd_web_query(const char* line) {
  static std::string answer;
  Page& p = page();
  auto error = [&](const std::string& why) {
    answer = script::Json{{"error", why}}.dump();
    return answer.c_str();
  };
  if (!p.started) return error("the game has not started");
  std::ostringstream out, err;
  script::ScriptRunner runner(*p.host, out, err);
  try {
    std::optional<script::Command> command = script::parseLine(line);
    if (!command || !command->isQuery()) return error("only queries are answered here");
    runner.execute(*command);
  } catch (const script::ScriptError& e) {
    return error(e.what());
  }
  answer = out.str();
  return answer.c_str();
}

// The centre of the first node of the running scene matching a driver selector, in window points
// from the top-left (where the driver's tapnode taps), as "x y"; empty when none matches.
EMSCRIPTEN_KEEPALIVE const char* gd_web_node_centre(const char* selector) {
  static std::string answer;
  answer.clear();
  gd::Scene* scene = page().started ? gd::director().runningScene() : nullptr;
  if (!scene) return answer.c_str();
  try {
    std::vector<gd::Node*> found = script::Selector::parse(selector).match(*scene);
    if (found.empty()) return answer.c_str();
    gd::Size size = found.front()->contentSize();
    gd::Vec2 at =
        gd::director().convertToUI(found.front()->convertToWorldSpace({size.width / 2, size.height / 2}));
    answer = std::to_string(at.x) + " " + std::to_string(at.y);
  } catch (const script::ScriptError&) {
    // a bad selector matches nothing
  }
  return answer.c_str();
}

// Where a design point of the running scene is shown, in window points from the top-left, as
// "x y"; the test hook taps design points with it.
EMSCRIPTEN_KEEPALIVE const char* gd_web_design_to_window(float x, float y) {
  static std::string answer;
  if (!page().started) return "";
  std::ostringstream out, err;
  script::ScriptRunner runner(*page().host, out, err);
  gd::Vec2 w = runner.designToWindow({x, y});
  answer = std::to_string(w.x) + " " + std::to_string(w.y);
  return answer.c_str();
}
}
