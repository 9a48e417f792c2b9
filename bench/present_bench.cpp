// The desktop's present path (upload of a 1080 x 1920 frame and present), the steadiness of the
// game's frame loop, and the time from starting the executable to its first presented frame.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gd/audio/RecordingAudio.h"
#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"
#include "app/NativeEntry.h"
#include "shells/desktop/DesktopShell.h"
#include "shells/desktop/Presenter.h"

extern char** environ;

namespace {

pid_t xvfb = 0;

// Starts Xvfb on a free display when there is none; SDL then finds it through DISPLAY.
bool ensureDisplay() {
  if (std::getenv("DISPLAY")) return true;
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::string fd = std::to_string(fds[1]);
  const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                        "1280x2048x24", "-nolisten",  "tcp",      nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  int err = posix_spawnp(&xvfb, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (err != 0) {
    close(fds[0]);
    return false;
  }
  char buf[32] = {};
  ssize_t n = read(fds[0], buf, sizeof buf - 1);
  close(fds[0]);
  if (n <= 0) return false;
  std::string display = ":" + std::string(buf, static_cast<size_t>(n));
  while (!display.empty() && (display.back() == '\n' || display.back() == ' ')) display.pop_back();
  setenv("DISPLAY", display.c_str(), 1);
  return true;
}

void stopDisplay() {
  if (xvfb > 0) {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
  }
}

void BM_PresentFrame1080x1920(benchmark::State& state) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display");
    return;
  }
  std::string error;
  auto presenter = gumdrop::desktop::Presenter::create(1080, 1920, false, &error);
  if (!presenter) {
    state.SkipWithError(error.c_str());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  gd::Image frame(presenter->frameWidth(), presenter->frameHeight());
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) frame.set(x, y, gd::Image::pack(uint8_t(x), uint8_t(y), 90, 255));
  uint32_t n = 0;
  for (auto _ : state) {
    frame.set(0, 0, ++n | 0xff000000u);
    presenter->present(frame);
  }
  SDL_Renderer* r = SDL_GetRenderer(presenter->window());
  SDL_RendererInfo info{};
  if (presenter->mode() == gumdrop::desktop::Presenter::Mode::Surface)
    state.SetLabel("window surface");
  else if (r && SDL_GetRendererInfo(r, &info) == 0)
    state.SetLabel(info.name);
  presenter.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_PresentFrame1080x1920)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The game itself in a 640 x 960 window, one frame after another as the desktop loop paces them:
// the gaps between frames should sit at the 1/60 s frame interval with little spread. Counters:
// mean gap, its standard deviation, and how far the gaps stray from the interval.
void BM_FramePacing(benchmark::State& state) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    state.SkipWithError("no display");
    return;
  }
  std::string error;
  auto presenter = gumdrop::desktop::Presenter::create(640, 960, false, &error);
  if (!presenter) {
    state.SkipWithError(error.c_str());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return;
  }
  auto data = std::filesystem::temp_directory_path() / ("gd-pacing-" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  gumdrop::desktop::DesktopPlatform platform;
  gd::RecordingAudio audio;
  {
    gumdrop::shell::Session session({&platform, &audio, data,
                                     std::filesystem::is_directory(GUMDROP_PACKAGE) ? GUMDROP_PACKAGE : ""},
                                    gumdrop::nativeInit, gumdrop::nativeStop);
    gumdrop::desktop::DesktopShell shell(*presenter, platform, session, nullptr, nullptr);
    shell.start();
    for (int i = 0; i < 30; ++i) shell.runFrame();
    std::vector<double> gaps;
    auto last = std::chrono::steady_clock::now();
    for (auto _ : state) {
      shell.runFrame();
      auto now = std::chrono::steady_clock::now();
      gaps.push_back(std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
    }
    double interval = gd::director().animationInterval() * 1000;
    double mean = 0, var = 0;
    std::vector<double> off;
    for (double g : gaps) mean += g;
    mean /= std::max<size_t>(gaps.size(), 1);
    for (double g : gaps) {
      var += (g - mean) * (g - mean);
      off.push_back(std::abs(g - interval));
    }
    std::sort(off.begin(), off.end());
    state.counters["gap_ms"] = mean;
    state.counters["stddev_ms"] = std::sqrt(var / std::max<size_t>(gaps.size(), 1));
    // The 99th percentile shows the loop's own steadiness; the worst includes scene builds.
    state.counters["p99_off_ms"] = off.empty() ? 0 : off[(off.size() - 1) * 99 / 100];
    state.counters["worst_off_ms"] = off.empty() ? 0 : off.back();
  }
  presenter.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_FramePacing)->Unit(benchmark::kMillisecond)->Iterations(300);

// Spawns the game, which reports on standard error when it has presented its first frame (and
// then exits); the time runs from the spawn to that line.
void BM_StartToFirstFrame(benchmark::State& state) {
  auto data = std::filesystem::temp_directory_path() / ("gd-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  std::vector<std::string> args = {GUMDROP_EXE, "--size", "640x960", "--seed", "1", "--data", data.string()};
  if (std::filesystem::is_directory(GUMDROP_PACKAGE)) args.insert(args.end(), {"--assets", GUMDROP_PACKAGE});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
  envStore.emplace_back("GUMDROP_EXIT_AFTER_FIRST_FRAME=1");
  envStore.emplace_back("SDL_AUDIODRIVER=dummy");
  std::vector<char*> env;
  for (auto& e : envStore) env.push_back(e.data());
  env.push_back(nullptr);
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (err != 0) {
      close(fds[0]);
      state.SkipWithError("cannot start the game");
      break;
    }
    std::string seen;
    auto t1 = t0;
    bool presented = false;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) {
      seen.append(buf, static_cast<size_t>(n));
      if (!presented && seen.find("first frame presented") != std::string::npos) {
        t1 = std::chrono::steady_clock::now();
        presented = true;
      }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!presented || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game did not present a frame and exit cleanly");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_StartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!ensureDisplay()) {
    std::fprintf(stderr, "present_bench: no DISPLAY and Xvfb could not be started\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  stopDisplay();
  return 0;
}
