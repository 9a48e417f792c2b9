// One run of the baker: its options, and what each stage leaves for the next (the catalog of
// pictures, the painted pictures, the encoded sounds, the packed atlas pages). The stages run
// in the order of bakeStages(); each adds to `failures` rather than stopping the run, so one bad
// picture reports every other problem too. A new kind of output is one more stage in that list.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "art/Catalog.h"
#include "art/FontFace.h"
#include "package/AtlasPacker.h"

namespace bake {

struct BakeOptions {
  std::string out, font, licence, sheet, icons, po;
  int jobs = 0;
};

struct BakeRun {
  BakeOptions options;
  std::filesystem::path out;
  Catalog catalog;
  std::vector<Picture> pictures;                // one per catalog entry
  std::vector<std::string> sounds;              // file names
  std::vector<std::vector<unsigned char>> mp3;  // one per sound
  std::vector<std::unique_ptr<FontFace>> fonts;  // one per worker
  std::vector<AtlasPage> pages;
  std::vector<std::string> failures;
  // Set by a stage when its input cannot be baked at all (an unreadable font): the run stops
  // after it, as after a bad option.
  bool stop = false;
};

struct BakeStage {
  const char* name;
  void (*run)(BakeRun&);
};

// Every stage, in the order they run.
const std::vector<BakeStage>& bakeStages();

// Runs fn(index, worker) for every index below count on `jobs` threads.
void parallelFor(size_t count, int jobs, const std::function<void(size_t, int)>& fn);

bool writeBytes(const std::filesystem::path& path, const void* data, size_t size);
bool writeText(const std::filesystem::path& path, const std::string& s);

}  // namespace bake
