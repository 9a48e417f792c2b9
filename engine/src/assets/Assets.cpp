#include "gd/assets/Assets.h"

#include <fstream>
#include <iterator>

#include "assets/AtlasLoader.h"
#include "assets/ParticleLoader.h"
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

Assets::Assets() = default;
Assets::~Assets() = default;

void Assets::setRoot(std::filesystem::path root) { root_ = std::move(root); }

std::optional<std::filesystem::path> Assets::find(const std::string& name) const {
  std::filesystem::path rel(name);
  if (!safeName(rel)) return std::nullopt;
  std::filesystem::path full = root_ / rel;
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
  std::ifstream in(*path, std::ios::binary);
  if (in.is_open()) out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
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
  Ref<Texture> tex = texture(textureName);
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
  if (auto it = frames_.find(frameName); it != frames_.end()) return it->second;
  bool& reported = reportedMissing_[frameName];
  if (!reported) {
    log("missing sprite frame %s", frameName.c_str());
    reported = true;
  }
  return nullptr;
}

Ref<Font> Assets::font(const std::string& file) {
  std::string key = cacheKey(file);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (failedFiles_.count(key)) return nullptr;
  std::vector<unsigned char> bytes;
  Ref<Font> font;
  if (readFile(file, &bytes)) {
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
  std::string error;
  if (!parsePlist(bytes.data(), bytes.size(), &root, &error) ||
      !readParticleConfig(root, &config, &source, &error)) {
    log("assets: malformed particle file %s: %s", plistFile.c_str(), error.c_str());
    return nullptr;
  }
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
  for (auto& [name, tex] : textures_) {
    std::vector<unsigned char> bytes;
    if (!readFile(name, &bytes)) continue;
    std::string error;
    Ref<Image> image = decodePNG(bytes.data(), bytes.size(), &error);
    if (!image) {
      log("assets: cannot decode image %s: %s", name.c_str(), error.c_str());
      continue;
    }
    tex->setImage(std::move(image));
  }
}

void Assets::clear() {
  textures_.clear();
  frames_.clear();
  fonts_.clear();
  particles_.clear();
  reportedMissing_.clear();
  failedFiles_.clear();
}

}  // namespace gd
