#include "WebSettings.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "WebBridge.h"

namespace gumdrop::web {
namespace {

bool readAll(const std::filesystem::path& file, std::string* bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

template <typename Visit>
void eachFile(const std::filesystem::path& folder, Visit visit) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // The store's temporary file is renamed away within the same flush; it is never kept.
    std::string name = it->path().filename().string();
    if (!it->is_regular_file(ec) || name.ends_with(".tmp")) continue;
    std::string bytes;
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
