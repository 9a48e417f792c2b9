// Plays the demo scripts headless in this process, through the headless shell and its script
// runner, and prints per scene class (as the driver's `scene` query names it) the median, 99th
// percentile and worst engine update, draw and whole-frame time, for every window size and
// render thread count asked for, plus the peak resident memory of each such run (the largest of
// its demos, each played in a child process of its own).
//
// Usage: scene_bench [--size WxH[,WxH...]] [--threads N[,N...]] [--demo FILE]... [--repeat N]
//                    [--assets DIR] [--json] [--frame-hashes FILE] [--frames FILE]
//                    [--simd scalar|sse2|avx2|avx512|neon] [FILE...]
// Defaults: every demos/*.gd of the source tree, 640x960 and 1080x1920 at one pixel per point,
// one render thread and the default count (the hardware's threads, 2 to 8), played once each.
// --frame-hashes writes a hash of every frame's pixels, one line a frame, so that two builds of
// the renderer can be shown to draw the same bytes. --frames writes every frame's scene, update
// and draw time, one line a frame, to find which frames make a percentile. --simd draws with that
// kernel level instead of the widest the CPU runs.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/NativeEntry.h"
#include "gd/render/Renderer.h"
#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"
#include "shells/headless/HeadlessShell.h"
#include "shells/script/ScriptRunner.h"

namespace fs = std::filesystem;
using gumdrop::script::Json;

namespace {

struct Samples {
  std::vector<double> update, draw, frame;  // milliseconds
};

// One window size at one thread count over every demo.
struct Run {
  int width = 0, height = 0, threads = 1;
  std::map<std::string, Samples> scenes;
  std::vector<std::string> order;  // scene classes in the order first seen
  double peakMb = 0;
};

// 64-bit FNV-1a of a frame's pixels.
uint64_t frameHash(const gd::Image& frame) {
  uint64_t h = 14695981039346656037ull;
  const uint32_t* p = frame.data();
  size_t n = size_t(frame.width()) * size_t(frame.height());
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Runs frames through the headless shell and writes each frame's scene and times to `out` as
// "scene<TAB>update ms<TAB>draw ms" lines, and each frame's hash to `hashes` when given.
class TimingHost : public gumdrop::script::Host {
 public:
  TimingHost(gumdrop::headless::HeadlessShell& shell, std::FILE* out, std::FILE* hashes)
      : shell_(shell), out_(out), hashes_(hashes) {}

  void runFrame() override {
    shell_.runFrame();
    gd::Director& d = gd::director();
    if (d.isEnded() || d.isPaused()) return;
    Json name = gumdrop::script::sceneName(d.runningScene());
    const gd::Director::FrameTiming& t = d.lastFrameTiming();
    std::fprintf(out_, "%s\t%.6f\t%.6f\n", name.is_string() ? name.get<std::string>().c_str() : "(none)",
                 t.update * 1e3, t.draw * 1e3);
    if (hashes_)
      std::fprintf(hashes_, "%s %016llx\n", name.is_string() ? name.get<std::string>().c_str() : "(none)",
                   static_cast<unsigned long long>(frameHash(d.frameBuffer())));
  }
  void hold(double) override {}
  void recreateSurface() override { shell_.recreateSurface(); }
  std::vector<std::string> takeLog() override { return shell_.takeLog(); }
  std::vector<std::string> takeLinks() override { return shell_.takeLinks(); }
  gd::RecordingAudio* audioRecord() override { return shell_.audioRecord(); }

 private:
  gumdrop::headless::HeadlessShell& shell_;
  std::FILE* out_;
  std::FILE* hashes_;
};

struct Stats {
  double median, p99, worst;
};

Stats stats(std::vector<double> v) {
  if (v.empty()) return {0, 0, 0};
  std::sort(v.begin(), v.end());
  auto rank = [&v](double q) { return v[size_t(std::max(1.0, std::ceil(q * double(v.size())))) - 1]; };
  return {rank(0.5), rank(0.99), v.back()};
}

struct Options {
  std::vector<std::pair<int, int>> sizes;
  std::vector<int> threads;
  std::vector<fs::path> demos;
  fs::path assets;
  int repeat = 1;
  bool json = false;
  fs::path hashes;
  fs::path frames;
  std::optional<gd::Renderer::SimdLevel> simd;
};

const char kUsage[] =
    "usage: scene_bench [--size WxH[,WxH...]] [--threads N[,N...]] [--demo FILE]... [--repeat N]\n"
    "                   [--assets DIR] [--json] [--frame-hashes FILE] [--frames FILE]\n"
    "                   [--simd scalar|sse2|avx2|avx512|neon] [FILE...]\n";

std::vector<std::string> splitCommas(const std::string& s) {
  std::vector<std::string> parts;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, ',')) parts.push_back(part);
  return parts;
}

bool positive(const std::string& s, int* out) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end || v < 1 || v > 100000) return false;
  *out = int(v);
  return true;
}

// False after printing why.
bool parse(int argc, char** argv, Options& o) {
  auto fail = [](const std::string& why) {
    std::fprintf(stderr, "scene_bench: %s\n%s", why.c_str(), kUsage);
    return false;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--size" && hasValue) {
      for (const std::string& s : splitCommas(argv[++i])) {
        size_t x = s.find('x');
        int w, h;
        if (x == std::string::npos || !positive(s.substr(0, x), &w) || !positive(s.substr(x + 1), &h))
          return fail("--size takes WxH, such as 1080x1920");
        o.sizes.push_back({w, h});
      }
    } else if (arg == "--threads" && hasValue) {
      for (const std::string& s : splitCommas(argv[++i])) {
        int n;
        if (!positive(s, &n) || n > 64) return fail("--threads takes counts from 1 to 64");
        o.threads.push_back(n);
      }
    } else if (arg == "--repeat" && hasValue) {
      if (!positive(argv[++i], &o.repeat)) return fail("--repeat takes a positive number");
    } else if (arg == "--demo" && hasValue) {
      o.demos.push_back(argv[++i]);
    } else if (arg == "--assets" && hasValue) {
      o.assets = argv[++i];
    } else if (arg == "--frame-hashes" && hasValue) {
      o.hashes = fs::absolute(argv[++i]);
    } else if (arg == "--frames" && hasValue) {
      o.frames = fs::absolute(argv[++i]);
    } else if (arg == "--simd" && hasValue) {
      std::string v = argv[++i];
      const std::pair<const char*, gd::Renderer::SimdLevel> levels[] = {
          {"scalar", gd::Renderer::SimdLevel::Scalar},
          {"sse2", gd::Renderer::SimdLevel::Sse2},
          {"avx2", gd::Renderer::SimdLevel::Avx2},
          {"avx512", gd::Renderer::SimdLevel::Avx512},
          {"neon", gd::Renderer::SimdLevel::Neon}};
      for (const auto& [name, level] : levels)
        if (v == name) o.simd = level;
      if (!o.simd) return fail("--simd takes scalar, sse2, avx2, avx512 or neon");
      if (!gd::Renderer::simdLevelSupported(*o.simd))
        return fail("this CPU does not run the " + v + " kernels");
    } else if (arg == "--json") {
      o.json = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (!arg.empty() && arg[0] != '-') {
      o.demos.push_back(arg);
    } else {
      return fail("unknown option " + arg);
    }
  }
  if (o.sizes.empty()) o.sizes = {{640, 960}, {1080, 1920}};
  if (o.threads.empty()) {
    int hw = int(std::thread::hardware_concurrency());
    o.threads = {1, std::clamp(hw, 2, 8)};
  }
  if (o.demos.empty()) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(GUMDROP_DEMOS_DIR, ec))
      if (e.path().extension() == ".gd") o.demos.push_back(e.path());
    std::sort(o.demos.begin(), o.demos.end());
    if (o.demos.empty()) return fail(std::string("no demo scripts in ") + GUMDROP_DEMOS_DIR);
  }
  for (fs::path& d : o.demos) {
    std::error_code ec;
    if (!fs::is_regular_file(d, ec)) return fail("cannot read the script " + d.string());
    d = fs::absolute(d);
  }
  if (!o.assets.empty()) o.assets = fs::absolute(o.assets);
  return true;
}

// Plays one demo in a fresh data folder, in a child process because the game's application
// object lives as long as its process. The demo's screenshots land in the working folder.
// Adds the child's frames to `run` and its peak resident memory to run.peakMb.
bool playDemo(const Options& o, const fs::path& demo, const fs::path& data, Run& run) {
  int fds[2];
  if (pipe(fds) != 0) {
    std::perror("scene_bench: pipe");
    return false;
  }
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) {
    std::perror("scene_bench: fork");
    return false;
  }
  if (child == 0) {
    close(fds[0]);
    std::FILE* out = fdopen(fds[1], "w");
    gumdrop::headless::HeadlessOptions ho;
    ho.width = run.width;
    ho.height = run.height;
    ho.csf = 1;
    ho.data = data;
    ho.assets = o.assets;
    ho.script = demo.string();
    std::ifstream script(demo);
    std::ostringstream answers, messages;
    int status;
    {
      gumdrop::headless::HeadlessShell shell(ho, gumdrop::nativeInit, messages);
      shell.start();
      gd::renderer().setThreadCount(run.threads);
      if (o.simd) gd::renderer().setSimdLevel(*o.simd);
      std::FILE* hashes = o.hashes.empty() ? nullptr : std::fopen(o.hashes.c_str(), "a");
      TimingHost host(shell, out, hashes);
      gumdrop::script::ScriptRunner runner(host, answers, messages);
      status = runner.run(script, demo);
      if (hashes) std::fclose(hashes);
    }
    std::fclose(out);
    if (status != 0)
      std::fprintf(stderr, "scene_bench: %s stopped: %s", demo.filename().c_str(), messages.str().c_str());
    std::fflush(nullptr);
    _exit(status == 0 ? 0 : 1);
  }
  close(fds[1]);
  std::FILE* in = fdopen(fds[0], "r");
  std::FILE* frames = o.frames.empty() ? nullptr : std::fopen(o.frames.c_str(), "a");
  char line[512];
  while (std::fgets(line, sizeof line, in)) {
    if (frames)
      std::fprintf(frames, "%dx%d\t%d\t%s\t%s", run.width, run.height, run.threads, demo.filename().c_str(),
                   line);
    char* tab = std::strchr(line, '\t');
    if (!tab) continue;
    *tab = 0;
    char* rest = tab + 1;
    double update = std::strtod(rest, &rest), draw = std::strtod(rest, &rest);
    auto [it, added] = run.scenes.try_emplace(line);
    if (added) run.order.push_back(line);
    it->second.update.push_back(update);
    it->second.draw.push_back(draw);
    it->second.frame.push_back(update + draw);
  }
  std::fclose(in);
  if (frames) std::fclose(frames);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) {
    std::perror("scene_bench: wait4");
    return false;
  }
  run.peakMb = std::max(run.peakMb, double(usage.ru_maxrss) / 1024);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Json statsJson(const Stats& s) { return Json{{"median", s.median}, {"p99", s.p99}, {"max", s.worst}}; }

void printText(const Run& run, const std::vector<fs::path>& demos) {
  std::printf("%dx%d threads=%d peak_rss_mb=%.1f demos=", run.width, run.height, run.threads, run.peakMb);
  for (size_t i = 0; i < demos.size(); ++i) std::printf("%s%s", i ? "," : "", demos[i].filename().c_str());
  std::printf("\n  %-22s %6s  %-23s  %-23s  %-23s\n", "scene", "frames", "update ms med/p99/max",
              "draw ms med/p99/max", "frame ms med/p99/max");
  for (const std::string& name : run.order) {
    const Samples& s = run.scenes.at(name);
    Stats u = stats(s.update), d = stats(s.draw), f = stats(s.frame);
    std::printf("  %-22s %6zu  %6.3f %7.3f %8.3f  %6.3f %7.3f %8.3f  %6.3f %7.3f %8.3f\n", name.c_str(),
                s.frame.size(), u.median, u.p99, u.worst, d.median, d.p99, d.worst, f.median, f.p99, f.worst);
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) return 2;
  for (const fs::path& file : {o.hashes, o.frames}) {
    if (file.empty()) continue;
    // Every run and demo appends its frames to the one file.
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) {
      std::fprintf(stderr, "scene_bench: cannot write %s\n", file.c_str());
      return 2;
    }
    std::fclose(f);
  }

  // The demos write their screenshots relative to the working folder: give them a scratch one.
  fs::path home = fs::current_path();
  std::string pattern = (fs::temp_directory_path() / "scene_bench.XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("scene_bench: mkdtemp");
    return 1;
  }
  fs::path scratch = pattern;
  fs::current_path(scratch);

  std::vector<Run> runs;
  bool ok = true;
  for (auto [w, h] : o.sizes) {
    for (int threads : o.threads) {
      Run run;
      run.width = w;
      run.height = h;
      run.threads = threads;
      for (int r = 0; r < o.repeat && ok; ++r)
        for (size_t i = 0; i < o.demos.size() && ok; ++i) {
          fs::path data = scratch / ("data-" + std::to_string(runs.size()) + "-" + std::to_string(r) + "-" +
                                     std::to_string(i));
          fs::create_directories(data);
          ok = playDemo(o, o.demos[i], data, run);
        }
      if (!ok) break;
      if (!o.json) printText(run, o.demos);
      runs.push_back(std::move(run));
    }
    if (!ok) break;
  }
  fs::current_path(home);
  std::error_code ec;
  fs::remove_all(scratch, ec);
  if (!ok) return 1;

  if (o.json) {
    Json out = Json::array();
    for (const Run& run : runs) {
      Json scenes = Json::array();
      for (const std::string& name : run.order) {
        const Samples& s = run.scenes.at(name);
        scenes.push_back(Json{{"scene", name},
                              {"frames", s.frame.size()},
                              {"update_ms", statsJson(stats(s.update))},
                              {"draw_ms", statsJson(stats(s.draw))},
                              {"frame_ms", statsJson(stats(s.frame))}});
      }
      Json demos = Json::array();
      for (const fs::path& d : o.demos) demos.push_back(d.filename().string());
      out.push_back(Json{{"width", run.width},
                         {"height", run.height},
                         {"csf", 1},
                         {"threads", run.threads},
                         {"demos", demos},
                         {"peak_rss_mb", run.peakMb},
                         {"scenes", scenes}});
    }
    std::cout << Json{{"runs", out}}.dump(1) << '\n';
  }
  return 0;
}
