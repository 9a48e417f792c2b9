#include "gd/assets/Assets.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>
#include <thread>

#include "assets/AtlasLoader.h"
#include "assets/LoadingThread.h"
#include "assets/ParticleLoader.h"
#include "assets/PendingImage.h"
#include "assets/PngDecoder.h"
#include "assets/PropertyList.h"
#include "gd/base/Log.h"

namespace gd {

namespace {

// Package names come from data files, so they must not reach outside the package.
bool safeName(const std::filesystem::path& name) {
  if (name.empty() || name.has_root_name() || name.has_root_directory()) return false;
  for (const auto& part : name)
    if (part == "..") return false;
  return true;
}

// A name relative to another package file's folder, as atlases and particle files give them.
std::string siblingName(const std::string& of, const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(of).parent_path();
  if (dir.empty()) return name;
  return (dir / name).lexically_normal().generic_string();
}

std::string cacheKey(const std::string& name) {
  return std::filesystem::path(name).lexically_normal().generic_string();
}

}  // namespace

// A font file read on the thread that asked for it and checked on a loading thread.
struct Assets::PendingFont {
  std::vector<unsigned char> bytes;
  std::shared_ptr<Font::Ready> ready;
  bool checked = false;
  std::thread worker;

  ~PendingFont() {
    if (worker.joinable()) worker.join();
  }
  std::shared_ptr<Font::Ready> take() {
    if (worker.joinable()) worker.join();
    if (!checked) ready = Font::ready(std::move(bytes));
    return std::move(ready);
  }
};

Assets::Assets() = default;
Assets::~Assets() = default;

void Assets::setRoot(std::filesystem::path root) { root_ = std::move(root); }

bool Assets::hasLanguage(const std::string& code) const {
  if (code.empty() || code.find_first_not_of("abcdefghijklmnopqrstuvwxyz_-") != std::string::npos) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(root_ / code / "strings.txt", ec);
}

std::string Assets::resolvedName(const std::string& name) const {
  if (!languageFiles_.empty() && languageFiles_.count(name)) return language_ + "/" + name;
  return name;
}

bool Assets::setLanguage(const std::string& code) {
  language_.clear();
  languageFiles_.clear();
  strings_.clear();
  if (!hasLanguage(code)) {
    log("assets: the package has no language \"%s\"", code.c_str());
    return false;
  }
  // One listing now, so that a lookup never asks the file system twice.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(root_ / code, ec))
    if (entry.is_regular_file(ec)) languageFiles_.insert(entry.path().filename().string());
  language_ = code;
  std::vector<unsigned char> bytes;
  std::string error;
  if (readFile("strings.txt", &bytes) &&
      !strings_.parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error))
    log("assets: malformed %s/strings.txt: %s", code.c_str(), error.c_str());
  return true;
}

std::optional<std::filesystem::path> Assets::find(const std::string& name) const {
  std::filesystem::path rel(name);
  if (!safeName(rel)) return std::nullopt;
  std::filesystem::path full = root_ / rel;
  if (!languageFiles_.empty() && languageFiles_.count(name)) full = root_ / language_ / rel;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(full, ec)) return std::nullopt;
  return full;
}

bool Assets::readFile(const std::string& name, std::vector<unsigned char>* out) const {
  out->clear();
  std::optional<std::filesystem::path> path = find(name);
  if (!path) {
    if (!safeName(name))
      log("assets: refusing file name \"%s\" outside the package", name.c_str());
    else
      log("assets: missing file %s", name.c_str());
    return false;
  }
  // One read of the known size: atlas pages are megabytes and are read at launch.
  std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(path->c_str(), "rb"), std::fclose);
  bool ok = in != nullptr;
  if (ok) {
    std::error_code ec;
    uintmax_t expected = std::filesystem::file_size(*path, ec);
    if (ec) expected = 0;
    out->resize(size_t(expected) + 1);
    size_t got = 0;
    while (ok) {
      if (got == out->size()) out->resize(out->size() * 2);
      size_t n = std::fread(out->data() + got, 1, out->size() - got, in.get());
      got += n;
      if (n == 0) {
        ok = std::ferror(in.get()) == 0;
        break;
      }
    }
    out->resize(got);
  }
  if (!ok) {
    log("assets: cannot read %s", name.c_str());
    out->clear();
    return false;
  }
  return true;
}

Ref<Texture> Assets::texture(const std::string& file) {
  std::string key = cacheKey(file);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  if (failedFiles_.count(key)) return nullptr;
  std::vector<unsigned char> bytes;
  Ref<Image> image;
  if (readFile(file, &bytes)) {
    std::string error;
    image = decodePNG(bytes.data(), bytes.size(), &error);
    if (!image) log("assets: cannot decode image %s: %s", file.c_str(), error.c_str());
  }
  if (!image) {
    failedFiles_.insert(key);
    return nullptr;
  }
  auto texture = makeRef<Texture>(std::move(image), key);
  textures_[key] = texture;
  return texture;
}

void Assets::preloadTexture(const std::string& file) {
  std::string key = cacheKey(file);
  if (textures_.count(key) || failedFiles_.count(key) || !find(file)) return;
  std::vector<unsigned char> bytes;
  int width = 0, height = 0;
  if (!readFile(file, &bytes) || !readPngSize(bytes.data(), bytes.size(), &width, &height, nullptr)) return;
  textures_[key] = makeRef<Texture>(width, height, std::make_unique<PendingImage>(std::move(bytes)), key);
}

Ref<Texture> Assets::pageTexture(const std::string& file) {
  std::string key = cacheKey(file);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  if (failedFiles_.count(key)) return nullptr;
  std::vector<unsigned char> bytes;
  int width = 0, height = 0;
  bool ok = readFile(file, &bytes);
  if (ok) {
    std::string error;
    ok = readPngSize(bytes.data(), bytes.size(), &width, &height, &error);
    if (!ok) log("assets: cannot decode image %s: %s", file.c_str(), error.c_str());
  }
  if (!ok) {
    failedFiles_.insert(key);
    return nullptr;
  }
  auto texture = makeRef<Texture>(width, height, std::make_unique<PendingImage>(std::move(bytes)), key);
  textures_[key] = texture;
  return texture;
}

bool Assets::addSpriteFrames(const std::string& plistFile) {
  std::vector<unsigned char> bytes;
  if (!readFile(plistFile, &bytes)) return false;
  PlistValue root;
  Atlas atlas;
  std::string error;
  if (!parsePlist(bytes.data(), bytes.size(), &root, &error) || !readAtlas(root, &atlas, &error)) {
    log("assets: malformed atlas %s: %s", plistFile.c_str(), error.c_str());
    return false;
  }
  std::string textureName = atlas.textureFile;
  if (textureName.empty()) {
    std::filesystem::path p(plistFile);
    textureName = p.replace_extension(".png").filename().string();
  }
  textureName = siblingName(plistFile, textureName);
  Ref<Texture> tex = pageTexture(textureName);
  if (!tex) return false;

  for (const AtlasFrame& f : atlas.frames) {
    float coveredW = f.rotated ? f.rect.size.height : f.rect.size.width;
    float coveredH = f.rotated ? f.rect.size.width : f.rect.size.height;
    if (f.rect.origin.x + coveredW > float(tex->pixelsWide()) ||
        f.rect.origin.y + coveredH > float(tex->pixelsHigh())) {
      log("assets: malformed atlas %s: frame %s lies outside %s", plistFile.c_str(), f.name.c_str(),
          textureName.c_str());
      return false;
    }
  }
  for (const AtlasFrame& f : atlas.frames) {
    auto frame = makeRef<SpriteFrame>();
    frame->texture = tex;
    frame->name = f.name;
    frame->rect = f.rect;
    frame->rotated = f.rotated;
    frame->offset = f.offset;
    frame->originalSize = f.originalSize;
    frames_[f.name] = frame;
    for (const std::string& alias : f.aliases) frames_[alias] = frame;
  }
  return true;
}

Ref<SpriteFrame> Assets::spriteFrame(const std::string& frameName) {
  auto it = frames_.find(frameName);
  if (!languageFiles_.empty() && languageFiles_.count(frameName) &&
      (it == frames_.end() || it->second->texture->name() != cacheKey(frameName))) {
    // The language's own picture stands in for the atlas frame, at the frame's full size.
    if (Ref<Texture> tex = texture(frameName)) {
      Ref<SpriteFrame> frame = SpriteFrame::wholeTexture(tex, frameName);
      frames_[frameName] = frame;
      return frame;
    }
  }
  if (it != frames_.end()) return it->second;
  bool& reported = reportedMissing_[frameName];
  if (!reported) {
    log("missing sprite frame %s", frameName.c_str());
    reported = true;
  }
  return nullptr;
}

void Assets::preloadFont(const std::string& file) {
  std::string key = cacheKey(file);
  if (fonts_.count(key) || pendingFonts_.count(key) || failedFiles_.count(key) || !find(file)) return;
  auto job = std::make_unique<PendingFont>();
  if (!readFile(file, &job->bytes)) return;
  PendingFont* p = job.get();
  try {
    p->worker = startLoadingThread([p] {
      p->ready = Font::ready(std::move(p->bytes));
      p->checked = true;
    });
  } catch (const std::system_error&) {
    // No thread to be had: font() checks it when it is first asked for.
  }
  pendingFonts_[key] = std::move(job);
}

Ref<Font> Assets::font(const std::string& file) {
  std::string key = cacheKey(file);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (failedFiles_.count(key)) return nullptr;
  Ref<Font> font;
  if (auto pending = pendingFonts_.find(key); pending != pendingFonts_.end()) {
    font = Font::fromReady(pending->second->take(), key);
    pendingFonts_.erase(pending);
    if (!font) log("assets: invalid font %s", file.c_str());
  } else if (std::vector<unsigned char> bytes; readFile(file, &bytes)) {
    font = Font::fromData(std::move(bytes), key);
    if (!font) log("assets: invalid font %s", file.c_str());
  }
  if (!font) {
    failedFiles_.insert(key);
    return nullptr;
  }
  fonts_[key] = font;
  return font;
}

const ParticleConfig* Assets::particleConfig(const std::string& plistFile) {
  std::string key = cacheKey(plistFile);
  if (auto it = particles_.find(key); it != particles_.end()) return it->second ? &*it->second : nullptr;
  std::optional<ParticleConfig>& slot = particles_[key];

  std::vector<unsigned char> bytes;
  if (!readFile(plistFile, &bytes)) return nullptr;
  PlistValue root;
  ParticleConfig config;
  ParticleTextureSource source;
  std::string error, warning;
  if (!parsePlist(bytes.data(), bytes.size(), &root, &error) ||
      !readParticleConfig(root, &config, &source, &error, &warning)) {
    log("assets: malformed particle file %s: %s", plistFile.c_str(), error.c_str());
    return nullptr;
  }
  if (!warning.empty()) log("assets: particle file %s: %s", plistFile.c_str(), warning.c_str());
  config.file = key;

  // The named file wins; the embedded picture stands in when the package lacks it.
  std::string textureName = source.fileName.empty() ? "" : siblingName(plistFile, source.fileName);
  if (!textureName.empty() && find(textureName)) {
    config.texture = texture(textureName);
  } else if (!source.fileName.empty() && find(source.fileName)) {
    config.texture = texture(source.fileName);
  } else if (!source.imageData.empty()) {
    std::vector<unsigned char> png;
    Ref<Image> image;
    if (unpackEmbeddedImage(source.imageData, &png, &error))
      image = decodePNG(png.data(), png.size(), &error);
    if (image)
      config.texture = makeRef<Texture>(std::move(image), key + "#textureImageData");
    else
      log("assets: particle file %s: bad textureImageData: %s", plistFile.c_str(), error.c_str());
  } else {
    log("assets: particle file %s: missing texture %s", plistFile.c_str(),
        source.fileName.empty() ? "(none named)" : source.fileName.c_str());
  }
  slot = std::move(config);
  return &*slot;
}

void Assets::reloadTextures() {
  // Decoded on as many workers as there are cores, a batch at a time, then swapped in order.
  const size_t batch = std::max(1u, std::thread::hardware_concurrency());
  for (auto from = textures_.begin(); from != textures_.end();) {
    std::vector<std::pair<Texture*, std::unique_ptr<PendingImage>>> jobs;
    for (; from != textures_.end() && jobs.size() < batch; ++from) {
      std::vector<unsigned char> bytes;
      if (readFile(from->first, &bytes))
        jobs.emplace_back(from->second.get(),
                          std::make_unique<PendingImage>(std::move(bytes), LoadPriority::Awaited));
    }
    for (auto& [tex, job] : jobs) {
      std::string error;
      Ref<Image> image = job->take(&error);
      if (!image) {
        log("assets: cannot decode image %s: %s", tex->name().c_str(), error.c_str());
        continue;
      }
      tex->setImage(std::move(image));
    }
  }
}

void Assets::clear() {
  textures_.clear();
  frames_.clear();
  fonts_.clear();
  pendingFonts_.clear();
  particles_.clear();
  reportedMissing_.clear();
  failedFiles_.clear();
}

}  // namespace gd
