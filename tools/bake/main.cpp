// gumdrop-bake: draws, synthesizes and packs the game's application package.
//
//   gumdrop-bake --out DIR --font TTF --licence TXT [--contact-sheet PNG] [--jobs N]
//
// Writes into DIR every image file, the four atlases (property list + PNG page), the particle
// files with their textures, every sound as MP3, and the font with its licence. The output
// depends only on the sources and the font file: the same inputs give the same bytes.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "art/Catalog.h"
#include "package/AtlasPacker.h"
#include "package/ContactSheet.h"
#include "package/ParticleFile.h"
#include "package/PngFile.h"
#include "sound/Mp3Encoder.h"
#include "sound/Sounds.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMaxPage = 2048;

// An empty string means the option was not given, and jobs = 0 means main picks the number of
// threads.
struct Options {
  std::string out, font, licence, sheet;
  int jobs = 0;
};

// Returns exit code 2 so callers can write return usage(...); a bake that ran but failed ends with
// 1 instead.
int usage(const std::string& why) {
  std::fprintf(stderr, "gumdrop-bake: %s\n", why.c_str());
  std::fprintf(stderr,
               "usage: gumdrop-bake --out DIR --font TTF --licence TXT [--contact-sheet PNG] [--jobs N]\n");
  return 2;
}

// A failed open needs no check of its own: the stream is then in a failed state, write does
// nothing and the result is false.
bool writeBytes(const fs::path& path, const void* data, size_t size) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(f);
}

bool writeText(const fs::path& path, const std::string& s) { return writeBytes(path, s.data(), s.size()); }

bool copyFile(const fs::path& from, const fs::path& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  // The stream-buffer iterators copy raw bytes, whitespace included. The extra parentheses keep
  // the line from being parsed as a function declaration.
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return writeBytes(to, bytes.data(), bytes.size());
}

// Runs fn(index, worker) for every index on `jobs` threads.
template <typename Fn>
void parallelFor(size_t count, int jobs, Fn fn) {
  // The shared counter hands out each index exactly once, in no fixed order across threads. fn
  // must therefore write only to data of its own index or its own worker. An exception leaving fn
  // would end the program.
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < jobs; ++w)
    threads.emplace_back([&, w] {
      for (size_t i = next++; i < count; i = next++) fn(i, w);
    });
  // The threads refer to next, count and fn on this stack, so all must be joined before returning.
  for (auto& t : threads) t.join();
}

}  // namespace

// Runs in phases: read the options, register the pictures, make pictures and sounds in parallel,
// then pack and write. Once baking starts, problems are collected in failures instead of stopping,
// so one run reports them all.
int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i on to the value, so the loop does not read it as an option. It fails when the option
    // is the last argument.
    auto value = [&](std::string* into) {
      if (i + 1 >= argc) return false;
      *into = argv[++i];
      return true;
    };
    std::string jobs;
    if (a == "--out") {
      if (!value(&opt.out)) return usage("--out needs a directory");
    } else if (a == "--font") {
      if (!value(&opt.font)) return usage("--font needs a file");
    } else if (a == "--licence") {
      if (!value(&opt.licence)) return usage("--licence needs a file");
    } else if (a == "--contact-sheet") {
      if (!value(&opt.sheet)) return usage("--contact-sheet needs a file");
    } else if (a == "--jobs") {
      if (!value(&jobs)) return usage("--jobs needs a number");
      char* end = nullptr;
      long n = std::strtol(jobs.c_str(), &end, 10);
      // The end check rejects text such as 8x. An empty value parses as 0 and an overflowing one
      // as the largest long, so the range check catches both.
      if (*end != 0 || n < 1 || n > 256) return usage("--jobs needs a number from 1 to 256");
      opt.jobs = static_cast<int>(n);
    } else {
      return usage("unknown argument '" + a + "'");
    }
  }
  if (opt.out.empty() || opt.font.empty() || opt.licence.empty())
    return usage("--out, --font and --licence are required");
  if (!fs::is_regular_file(opt.font)) return usage("font file '" + opt.font + "' not found");
  if (!fs::is_regular_file(opt.licence)) return usage("licence file '" + opt.licence + "' not found");
  // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1. A
  // machine with 32 threads gets 16 jobs.
  if (opt.jobs == 0)
    opt.jobs = static_cast<int>(std::max(1u, std::min(16u, std::thread::hardware_concurrency())));

  std::error_code ec;
  fs::create_directories(opt.out, ec);
  if (ec) return usage("cannot create '" + opt.out + "': " + ec.message());
  const fs::path out(opt.out);

  bake::Catalog catalog;
  bake::addFrontArt(catalog);
  bake::addChooserArt(catalog);
  bake::addKitchenArt(catalog);
  bake::addMoldArt(catalog);
  bake::addFruitArt(catalog);
  bake::addStickArt(catalog);
  bake::addDecorArt(catalog);
  bake::addParticleArt(catalog);
  const auto& entries = catalog.entries();

  std::vector<std::string> failures;
  {
    // Names must be unique over the whole catalog, even between different atlases.
    std::set<std::string> seen;
    for (const auto& e : entries)
      if (!seen.insert(e.name).second) failures.push_back("picture " + e.name + " is defined twice");
  }

  // Paint every picture and synthesize every sound, spread over the workers.
  std::vector<std::string> sounds = bake::soundNames();
  // These vectors get their full size before any thread starts, so each job fills its own slot
  // without a lock. Results and errors also stay in catalog order, however the threads interleave.
  std::vector<bake::Picture> pictures(entries.size());
  std::vector<std::vector<unsigned char>> mp3(sounds.size());
  std::vector<std::string> jobErrors(entries.size() + sounds.size());
  // One font face per worker, so no face is used by two threads at once. Loading them all here
  // also reports a bad font before any painting.
  std::vector<std::unique_ptr<bake::FontFace>> fonts(opt.jobs);
  for (auto& f : fonts) {
    f = std::make_unique<bake::FontFace>(opt.font);
    if (!f->ok()) return usage("cannot read font '" + opt.font + "'");
  }
  // Pictures and sounds share one index range: with 300 pictures, job 305 is sound 5.
  parallelFor(entries.size() + sounds.size(), opt.jobs, [&](size_t i, int w) {
    if (i < entries.size()) {
      const auto& e = entries[i];
      bake::Canvas canvas(e.width, e.height, *fonts[w]);
      e.paint(canvas);
      pictures[i] = canvas.finish();
      return;
    }
    size_t k = i - entries.size();
    bake::Sound s = bake::makeSound(sounds[k]);
    if (s.samples.empty()) {
      jobErrors[i] = "sound " + sounds[k] + " has no samples";
      return;
    }
    float peak = bake::peakOf(s.samples);
    // The floor keeps a silent sound from taking the logarithm of 0; it gives -180 dB. A peak of
    // 0.5 is about -6 dB.
    double db = 20 * std::log10(std::max(peak, 1e-9f));
    if (db > bake::kPeakLimitDb) {
      char msg[160];
      std::snprintf(msg, sizeof msg, "sound %s peaks at %.2f dBFS, above the %.1f dBFS limit",
                    sounds[k].c_str(), db, bake::kPeakLimitDb);
      jobErrors[i] = msg;
      return;
    }
    std::string err;
    int kbps = sounds[k] == "music.mp3" ? 128 : 96;
    if (!bake::encodeMp3(s, kbps, &mp3[k], &err)) jobErrors[i] = sounds[k] + ": " + err;
  });
  for (const auto& e : jobErrors)
    if (!e.empty()) failures.push_back(e);

  // Loose image files, and the frames grouped by atlas.
  std::map<std::string, std::vector<bake::AtlasInput>> atlases;
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    std::string err;
    if (e.atlas.empty()) {
      if (!bake::writePng((out / e.name).string(), pictures[i], &err)) failures.push_back(err);
    } else {
      // Stores a pointer into pictures, which must not be resized from here on; the packer and the
      // contact sheet read through such pointers.
      atlases[e.atlas].push_back({e.name, &pictures[i]});
    }
  }
  std::vector<bake::AtlasPage> pages(atlases.size());
  std::vector<std::string> pageErrors(atlases.size());
  // The map is copied to a list because parallelFor needs an index. The map's name order makes the
  // atlas order the same on each run.
  std::vector<std::pair<std::string, std::vector<bake::AtlasInput>>> atlasList(atlases.begin(),
                                                                               atlases.end());
  parallelFor(atlasList.size(), opt.jobs, [&](size_t i, int) {
    const auto& [plist, inputs] = atlasList[i];
    // Cuts the six characters of .plist, so front.plist would give front.png.
    std::string png = plist.substr(0, plist.size() - 6) + ".png";
    std::string err;
    // An atlas that cannot be packed writes neither its page nor its property list.
    if (!bake::packAtlas(inputs, kMaxPage, &pages[i], &err)) {
      pageErrors[i] = plist + ": " + err;
      return;
    }
    if (!bake::writePng((out / png).string(), pages[i].pixels, &err)) pageErrors[i] = err;
    if (!writeText(out / plist, bake::atlasPlist(pages[i], png))) pageErrors[i] = "cannot write " + plist;
  });
  for (const auto& e : pageErrors)
    if (!e.empty()) failures.push_back(e);

  // Particle files; their textures are loose image files of the catalog.
  for (const auto& p : bake::particleFiles()) {
    bool found = false;
    // Only loose pictures count: a texture of the same name inside an atlas is still reported as
    // missing.
    for (const auto& e : entries) found = found || (e.atlas.empty() && e.name == p.texture);
    if (!found) failures.push_back(p.name + " names the missing texture " + p.texture);
    if (!writeText(out / p.name, p.text)) failures.push_back("cannot write " + p.name);
  }

  // A sound rejected before encoding has an empty buffer and its error is already listed, so it is
  // skipped here.
  for (size_t k = 0; k < sounds.size(); ++k)
    if (!mp3[k].empty() && !writeBytes(out / sounds[k], mp3[k].data(), mp3[k].size()))
      failures.push_back("cannot write " + sounds[k]);

  if (!copyFile(opt.font, out / "MarketFelt.ttf")) failures.push_back("cannot copy the font");
  if (!copyFile(opt.licence, out / "MarketFelt-LICENSE.txt"))
    failures.push_back("cannot copy the font licence");

  if (!opt.sheet.empty()) {
    std::vector<bake::SheetItem> items;
    for (size_t i = 0; i < entries.size(); ++i) items.push_back({entries[i].name, &pictures[i]});
    // The workers have finished, so this thread can borrow the first font face. The sheet goes to
    // its own path, not into the output directory.
    bake::Picture sheet = bake::contactSheet(items, *fonts[0]);
    std::string err;
    if (!bake::writePng(opt.sheet, sheet, &err)) failures.push_back(err);
  }

  // Files already written stay in place after a failure, so the exit code is what tells whether
  // the package is complete.
  for (const auto& f : failures) std::fprintf(stderr, "gumdrop-bake: %s\n", f.c_str());
  if (!failures.empty()) return 1;
  int rotated = 0;
  // rotated is added as 0 or 1, which counts the turned frames over all pages.
  for (const auto& p : pages)
    for (const auto& f : p.frames) rotated += f.rotated;
  std::printf("gumdrop-bake: %zu pictures, %zu atlases (%d frames turned), %zu sounds into %s\n",
              entries.size(), pages.size(), rotated, sounds.size(), opt.out.c_str());
  return 0;
}
