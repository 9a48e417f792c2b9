// Start-up in each language: from spawning the headless game to its answer after the first
// frame, so the language's catalogue, its folder's listing and whatever it loads before that
// frame are all in the time. A language may cost no more than a tenth over English.
//
//   build/bin/language_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// Runs the game as a child process once per iteration and feeds it a two-line script through a
// pipe on its standard input. The clock starts just before the spawn and stops when the first
// bytes come back on its standard output. The parent then reads to the end and checks the exit
// status before the time counts. The benchmark's argument picks the language, which is also the
// label.
extern char** environ;

namespace {

const char* const kLanguages[] = {"en", "es", "fr", "de", "it", "pt", "nl", "pl", "ru"};

void BM_StartToFirstFrame(benchmark::State& state) {
  const std::string code = kLanguages[state.range(0)];
  state.SetLabel(code);
  auto data = std::filesystem::temp_directory_path() / ("gd-lang-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  std::vector<std::string> args = {GUMDROP_EXE, "--headless", "--lang",      code,       "--seed",
                                   "1",         "--data",     data.string(), "--assets", GUMDROP_PACKAGE};
  // These pointers lead into the strings of args, so args must stay unchanged while argv is in
  // use.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string script = "frames 1\nscene\n";
  for (auto _ : state) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child must not hold the write end of its own input, or it would see no end of input
    // after the parent closes in[1].
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    if (err != 0) {
      state.SkipWithError("cannot start the game");
      break;
    }
    ssize_t wrote = write(in[1], script.data(), script.size());
    close(in[1]);
    std::string seen;
    auto t1 = t0;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) {
      // Only the first bytes set t1; reading goes on to the end so that the child cannot block on
      // a full pipe.
      if (seen.empty()) t1 = std::chrono::steady_clock::now();
      seen.append(buf, size_t(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (wrote != ssize_t(script.size()) || seen.find("\"scene\"") == std::string::npos ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game did not answer after its first frame");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  std::filesystem::remove_all(data);
}
// The range is the indices of kLanguages, 0 to 8 for nine entries, and must change with that
// array.
BENCHMARK(BM_StartToFirstFrame)
    ->DenseRange(0, 8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
