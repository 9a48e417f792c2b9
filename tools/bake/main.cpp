// gumdrop-bake: draws, synthesizes and packs the game's application package.
//
//   gumdrop-bake --out DIR --font TTF --licence TXT [--contact-sheet PNG] [--icons DIR] [--po DIR]
//                [--jobs N]
//
// Writes into DIR every image file, the four atlases (property list + PNG page), the particle
// files with their textures, every sound as MP3, the font with its licence and the window's
// icon; with --icons, the application's icon at every size a desktop or a web page wants; with
// --po, a folder per language of the translators' files in DIR (lang/LanguageBake.h). The
// output depends only on the sources and the font file: the same inputs give the same bytes.
// The work itself is the stages of stages/BakeStages.cpp, run in turn.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "stages/BakeRun.h"

namespace fs = std::filesystem;

namespace {

int usage(const std::string& why) {
  std::fprintf(stderr, "gumdrop-bake: %s\n", why.c_str());
  std::fprintf(stderr,
               "usage: gumdrop-bake --out DIR --font TTF --licence TXT [--contact-sheet PNG] [--icons DIR] "
               "[--po DIR] [--jobs N]\n");
  return 2;
}

// Returns the usage error, or an empty string when the options are complete and sound.
std::string parseOptions(int argc, char** argv, bake::BakeOptions* opt) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string* into) {
      if (i + 1 >= argc) return false;
      *into = argv[++i];
      return true;
    };
    std::string jobs;
    if (a == "--out") {
      if (!value(&opt->out)) return "--out needs a directory";
    } else if (a == "--font") {
      if (!value(&opt->font)) return "--font needs a file";
    } else if (a == "--licence") {
      if (!value(&opt->licence)) return "--licence needs a file";
    } else if (a == "--contact-sheet") {
      if (!value(&opt->sheet)) return "--contact-sheet needs a file";
    } else if (a == "--po") {
      if (!value(&opt->po) || opt->po.empty()) return "--po needs a directory";
    } else if (a == "--icons") {
      if (!value(&opt->icons) || opt->icons.empty()) return "--icons needs a directory";
    } else if (a == "--jobs") {
      if (!value(&jobs)) return "--jobs needs a number";
      char* end = nullptr;
      long n = std::strtol(jobs.c_str(), &end, 10);
      if (*end != 0 || n < 1 || n > 256) return "--jobs needs a number from 1 to 256";
      opt->jobs = static_cast<int>(n);
    } else {
      return "unknown argument '" + a + "'";
    }
  }
  if (opt->out.empty() || opt->font.empty() || opt->licence.empty()) return "--out, --font and --licence are required";
  if (!fs::is_regular_file(opt->font)) return "font file '" + opt->font + "' not found";
  if (!fs::is_regular_file(opt->licence)) return "licence file '" + opt->licence + "' not found";
  if (opt->jobs == 0) opt->jobs = static_cast<int>(std::max(1u, std::min(16u, std::thread::hardware_concurrency())));
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  bake::BakeRun run;
  if (std::string why = parseOptions(argc, argv, &run.options); !why.empty()) return usage(why);
  std::error_code ec;
  fs::create_directories(run.options.out, ec);
  if (ec) return usage("cannot create '" + run.options.out + "': " + ec.message());
  run.out = run.options.out;

  for (const bake::BakeStage& stage : bake::bakeStages()) {
    stage.run(run);
    if (run.stop) break;
  }
  for (const auto& f : run.failures) std::fprintf(stderr, "gumdrop-bake: %s\n", f.c_str());
  if (run.stop) return 2;
  if (!run.failures.empty()) return 1;
  int rotated = 0;
  for (const auto& p : run.pages)
    for (const auto& f : p.frames) rotated += f.rotated;
  std::printf("gumdrop-bake: %zu pictures, %zu atlases (%d frames turned), %zu sounds into %s\n",
              run.catalog.entries().size(), run.pages.size(), rotated, run.sounds.size(), run.options.out.c_str());
  return 0;
}
