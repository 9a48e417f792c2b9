#include "WebSettings.h"

#include <cstdio>
#include <system_error>

#include "WebBridge.h"

namespace gumdrop::web {
namespace {

// Runs after every frame over files of tens of kilobytes (the kept candy picture), so the file is
// read in one call: a character at a time through a stream costs a millisecond a frame here.
bool readAll(const std::filesystem::path& file, std::string* bytes) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return false;
  bytes->clear();
  char chunk[16384];
  bool ok = true;
  for (;;) {
    size_t n = std::fread(chunk, 1, sizeof chunk, in);
    bytes->append(chunk, n);
    if (n < sizeof chunk) {
      ok = !std::ferror(in);
      break;
    }
  }
  std::fclose(in);
  return ok;
}

template <typename Visit>
void eachFile(const std::filesystem::path& folder, Visit visit) {
  std::error_code ec;
  std::string bytes;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // The store's temporary file is renamed away within the same flush; it is never kept.
    std::string name = it->path().filename().string();
    if (!it->is_regular_file(ec) || name.ends_with(".tmp")) continue;
    if (readAll(it->path(), &bytes)) visit(name, bytes);
  }
}

}  // namespace

WebSettings::WebSettings(std::filesystem::path folder) : folder_(std::move(folder)) {
  eachFile(folder_, [&](const std::string& name, const std::string& bytes) { stored_[name] = bytes; });
}

void WebSettings::sync() {
  eachFile(folder_, [&](const std::string& name, const std::string& bytes) {
    auto it = stored_.find(name);
    if (it != stored_.end() && it->second == bytes) return;
    gd_page_store_file(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    stored_[name] = bytes;
  });
}

}  // namespace gumdrop::web
