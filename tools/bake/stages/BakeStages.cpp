/*
 * Turns catalog entries and sound names into finished files in the output folder, one stage
 * function at a time, with all state carried in the shared BakeRun. The early stages fill it in
 * memory: collectArt lists the work, openFonts gives each worker a font, and paintAndSynthesize
 * produces pictures and encoded sounds. The later ones mostly write those results out, so they
 * depend on the vectors keeping the index order of the catalog and the sound list. Heavy work goes
 * through parallelFor, where workers write only to slots of their own index and problems join the
 * failures list after the threads have ended.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "art/Icon.h"
#include "lang/LanguageBake.h"
#include "package/ContactSheet.h"
#include "package/ParticleFile.h"
#include "package/PngFile.h"
#include "sound/Mp3Encoder.h"
#include "sound/Sounds.h"
#include "stages/BakeRun.h"

namespace fs = std::filesystem;

namespace bake {
namespace {

constexpr int kMaxPage = 2048;

bool copyFile(const fs::path& from, const fs::path& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return writeBytes(to, bytes.data(), bytes.size());
}

void collectArt(BakeRun& run) {
  Catalog& catalog = run.catalog;
  addFrontArt(catalog);
  addChooserArt(catalog);
  addKitchenArt(catalog);
  addMoldArt(catalog);
  addFruitArt(catalog);
  addStickArt(catalog);
  addDecorArt(catalog);
  addParticleArt(catalog);
  // Names must be unique across the whole catalog, whichever atlas an entry belongs to. A repeat
  // is only reported; both entries stay in the catalog.
  std::set<std::string> seen;
  for (const auto& e : catalog.entries())
    if (!seen.insert(e.name).second) run.failures.push_back("picture " + e.name + " is defined twice");
  run.sounds = soundNames();
}

void openFonts(BakeRun& run) {
  run.fonts.resize(size_t(run.options.jobs));
  for (auto& f : run.fonts) {
    f = std::make_unique<FontFace>(run.options.font);
    // The first failure leaves the remaining slots null, and painting dereferences them, so this
    // stage has to set stop as well as report.
    if (!f->ok()) {
      run.failures.push_back("cannot read font '" + run.options.font + "'");
      run.stop = true;
      return;
    }
  }
}

// Every picture painted and every sound synthesized and encoded, spread over the workers.
void paintAndSynthesize(BakeRun& run) {
  const auto& entries = run.catalog.entries();
  // Both result vectors get their full size before any thread starts, so workers never cause a
  // reallocation. Later stages keep pointers into pictures, so it must not be resized after this.
  run.pictures.assign(entries.size(), {});
  run.mp3.assign(run.sounds.size(), {});
  std::vector<std::string> errors(entries.size() + run.sounds.size());
  // Pictures and sounds share one index range, pictures first: with 10 pictures and 3 sounds,
  // index 11 is sound 1. The worker number picks the font, so no two threads use the same FontFace
  // at once.
  parallelFor(entries.size() + run.sounds.size(), run.options.jobs, [&](size_t i, int w) {
    if (i < entries.size()) {
      const auto& e = entries[i];
      Canvas canvas(e.width, e.height, *run.fonts[size_t(w)]);
      e.paint(canvas);
      run.pictures[i] = canvas.finish();
      return;
    }
    size_t k = i - entries.size();
    const std::string& name = run.sounds[k];
    Sound s = makeSound(name);
    if (s.samples.empty()) {
      errors[i] = "sound " + name + " has no samples";
      return;
    }
    // The floor avoids the logarithm of zero: a silent sound comes out at -180 dB and passes. A
    // peak of 0.5 is about -6 dB and passes too, while 1.0 is 0 dB and is rejected.
    double db = 20 * std::log10(std::max(peakOf(s.samples), 1e-9f));
    if (db > kPeakLimitDb) {
      char msg[160];
      std::snprintf(msg, sizeof msg, "sound %s peaks at %.2f dBFS, above the %.1f dBFS limit", name.c_str(), db,
                    kPeakLimitDb);
      errors[i] = msg;
      return;
    }
    std::string err;
    int kbps = name == "music.mp3" ? 128 : 96;
    if (!encodeMp3(s, kbps, &run.mp3[k], &err)) errors[i] = name + ": " + err;
  });
  // Collected after the join, in index order, so the report doesn't depend on thread timing.
  for (const auto& e : errors)
    if (!e.empty()) run.failures.push_back(e);
}

void writeLooseFiles(BakeRun& run) {
  const auto& entries = run.catalog.entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    std::string err;
    // An empty atlas name marks a picture that is a file of its own; packAtlases takes the others.
    if (entries[i].atlas.empty() && !writePng((run.out / entries[i].name).string(), run.pictures[i], &err))
      run.failures.push_back(err);
  }
}

void packAtlases(BakeRun& run) {
  const auto& entries = run.catalog.entries();
  // Groups the pictures by plist name, then copies the groups to a vector because parallelFor
  // needs to reach them by index. The inputs only point at the painted pictures.
  std::map<std::string, std::vector<AtlasInput>> atlases;
  for (size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].atlas.empty()) atlases[entries[i].atlas].push_back({entries[i].name, &run.pictures[i]});
  std::vector<std::pair<std::string, std::vector<AtlasInput>>> list(atlases.begin(), atlases.end());
  run.pages.assign(list.size(), {});
  std::vector<std::string> errors(list.size());
  parallelFor(list.size(), run.options.jobs, [&](size_t i, int) {
    const auto& [plist, inputs] = list[i];
    // Cuts the six characters of ".plist", so "fruit.plist" gives "fruit.png". Atlas names must
    // have that ending.
    std::string png = plist.substr(0, plist.size() - 6) + ".png";
    std::string err;
    if (!packAtlas(inputs, kMaxPage, &run.pages[i], &err)) {
      errors[i] = plist + ": " + err;
      return;
    }
    if (!writePng((run.out / png).string(), run.pages[i].pixels, &err)) errors[i] = err;
    if (!writeText(run.out / plist, atlasPlist(run.pages[i], png))) errors[i] = "cannot write " + plist;
  });
  for (const auto& e : errors)
    if (!e.empty()) run.failures.push_back(e);
}

// Particle files; their textures are loose image files of the catalog.
void writeParticles(BakeRun& run) {
  const auto& entries = run.catalog.entries();
  for (const auto& p : particleFiles()) {
    bool found = std::any_of(entries.begin(), entries.end(),
                             [&](const ArtEntry& e) { return e.atlas.empty() && e.name == p.texture; });
    // A missing texture is reported, but the particle file is still written.
    if (!found) run.failures.push_back(p.name + " names the missing texture " + p.texture);
    if (!writeText(run.out / p.name, p.text)) run.failures.push_back("cannot write " + p.name);
  }
}

void writeSounds(BakeRun& run) {
  // A sound rejected before encoding has no bytes; its failure is already recorded, so it is
  // skipped here.
  for (size_t k = 0; k < run.sounds.size(); ++k)
    if (!run.mp3[k].empty() && !writeBytes(run.out / run.sounds[k], run.mp3[k].data(), run.mp3[k].size()))
      run.failures.push_back("cannot write " + run.sounds[k]);
}

void copyFont(BakeRun& run) {
  if (!copyFile(run.options.font, run.out / "MarketFelt.ttf")) run.failures.push_back("cannot copy the font");
  if (!copyFile(run.options.licence, run.out / "MarketFelt-LICENSE.txt"))
    run.failures.push_back("cannot copy the font licence");
}

// The application's icon: the window's in the package, and with --icons every size a desktop
// or a web page asks for.
void writeIcons(BakeRun& run) {
  // Paints the icon afresh at each size instead of scaling one picture. It borrows the first
  // worker's font, which is free because this stage runs on the calling thread alone.
  auto write = [&](const fs::path& path, int size, bool maskable) {
    Canvas canvas(size, size, *run.fonts[0]);
    paintAppIcon(canvas, maskable);
    std::string err;
    if (!writePng(path.string(), canvas.finish(), &err)) run.failures.push_back(err);
  };
  write(run.out / kWindowIconFile, kWindowIconSize, false);
  if (run.options.icons.empty()) return;
  std::error_code ec;
  // A folder that already exists is not an error here.
  fs::create_directories(run.options.icons, ec);
  if (ec) {
    run.failures.push_back("cannot create '" + run.options.icons + "': " + ec.message());
    return;
  }
  for (int size : kIconSizes) write(fs::path(run.options.icons) / iconFileName(size, false), size, false);
  for (int size : kMaskableIconSizes) write(fs::path(run.options.icons) / iconFileName(size, true), size, true);
}

// One folder per language: its catalogue, its pictures with words and its spoken captions.
void bakeLanguageFolders(BakeRun& run) {
  if (run.options.po.empty()) return;
  LanguageSet languages;
  // Nothing is baked for any language when reading fails.
  if (readLanguages(run.options.po, &languages, &run.failures))
    bakeLanguages(languages, run.catalog, run.options.font, run.out, run.options.jobs, &run.failures);
}

void writeContactSheet(BakeRun& run) {
  if (run.options.sheet.empty()) return;
  const auto& entries = run.catalog.entries();
  std::vector<SheetItem> items;
  for (size_t i = 0; i < entries.size(); ++i) items.push_back({entries[i].name, &run.pictures[i]});
  Picture sheet = contactSheet(items, *run.fonts[0]);
  std::string err;
  if (!writePng(run.options.sheet, sheet, &err)) run.failures.push_back(err);
}

}  // namespace

const std::vector<BakeStage>& bakeStages() {
  // The order matters: painting needs the catalog and the fonts, and the writing stages need the
  // painted pictures and encoded sounds. Built once on first call, so the returned reference stays
  // valid.
  static const std::vector<BakeStage> stages = {
      {"art", collectArt},
      {"fonts", openFonts},
      {"paint", paintAndSynthesize},
      {"loose files", writeLooseFiles},
      {"atlases", packAtlases},
      {"particles", writeParticles},
      {"sounds", writeSounds},
      {"font", copyFont},
      {"icons", writeIcons},
      {"languages", bakeLanguageFolders},
      {"contact sheet", writeContactSheet},
  };
  return stages;
}

// Workers draw the next index from a shared counter until it passes count, so a slow item holds up
// only its own thread. Needs at least one job, or fn never runs. Calls overlap and come in no
// fixed order, so fn must not touch shared state unguarded, and an exception leaving it would end
// the program.
void parallelFor(size_t count, int jobs, const std::function<void(size_t, int)>& fn) {
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < jobs; ++w)
    threads.emplace_back([&, w] {
      for (size_t i = next++; i < count; i = next++) fn(i, w);
    });
  for (auto& t : threads) t.join();
}

// Replaces an existing file but doesn't create folders. A failed open leaves the stream in a
// failed state, so the single test at the end covers it too.
bool writeBytes(const fs::path& path, const void* data, size_t size) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(f);
}

bool writeText(const fs::path& path, const std::string& s) { return writeBytes(path, s.data(), s.size()); }

}  // namespace bake
