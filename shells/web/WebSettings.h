// Keeps the settings folder in the browser. The settings store writes its file into the page's
// in-memory file system as on any other shell (a temporary file renamed over the old one);
// sync() then copies every file of the folder whose bytes changed into the browser's storage,
// one storage entry per file, each written in one step, so a reload finds the last complete
// file and never half of one. The page puts the stored files back before the game starts.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace gumdrop::web {

class WebSettings {
 public:
  explicit WebSettings(std::filesystem::path folder);

  // Files as the page restored them count as stored already.
  void sync();

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::string> stored_;
};

}  // namespace gumdrop::web
