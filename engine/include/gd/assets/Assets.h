// The application package: finds files by name, decodes PNG images into premultiplied
// textures shared by name, keeps the sprite-frame cache filled from property-list atlases,
// and loads fonts and particle configs. An atlas's page is decoded in the background from the
// moment the atlas is added and waited for when its texels are first used (see Texture).
//
// Every failure (a missing file, a malformed image, atlas, font or particle list) logs one
// line naming the file and returns nullptr or false; nothing here throws or aborts.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gd/assets/Font.h"
#include "gd/assets/ParticleConfig.h"
#include "gd/assets/SpriteFrame.h"
#include "gd/assets/Texture.h"
#include "gd/text/Strings.h"

namespace gd {

class Assets {
 public:
  Assets();
  ~Assets();

  // The package folder; names are looked up inside it.
  void setRoot(std::filesystem::path root);
  const std::filesystem::path& root() const { return root_; }
  // Full path of a package file, or nothing when it does not exist (no log line).
  std::optional<std::filesystem::path> find(const std::string& name) const;
  bool readFile(const std::string& name, std::vector<unsigned char>* out) const;

  // The player's language. Names are looked up in the package's folder CODE first, as a
  // phone's resource folders are, so a picture with words or a spoken caption is asked for by
  // its one name; an atlas frame with a file of its name there shows that file instead. The
  // folder's "strings.txt" becomes strings(). Call it before anything is loaded; false (and
  // English, with one log line) when the package holds no such language.
  bool setLanguage(const std::string& code);
  const std::string& language() const { return language_; }
  const Strings& strings() const { return strings_; }
  // Whether the package holds the language: a folder of that name with a "strings.txt".
  bool hasLanguage(const std::string& code) const;
  // The package-relative name `name` resolves to ("de/bt_start.png" or "bt_start.png"), for a
  // shell whose own player fetches the file.
  std::string resolvedName(const std::string& name) const;

  // Textures by file name, decoded once and shared.
  Ref<Texture> texture(const std::string& file);
  // Starts decoding a picture the game will soon need on a loading thread, as an atlas page
  // is: texture() then gives it at once, and its first use waits for the texels. A file that
  // is missing or has no PNG header is left for texture() to report.
  void preloadTexture(const std::string& file);
  // The sprite-frame cache.
  bool addSpriteFrames(const std::string& plistFile);
  Ref<SpriteFrame> spriteFrame(const std::string& frameName);  // logs once per missing name
  Ref<Font> font(const std::string& file);
  // Starts checking a font the game will need on a loading thread, so that the first label
  // set in it does not do that on its frame; font() takes the result. A file that is missing
  // or unreadable is left for font() to report.
  void preloadFont(const std::string& file);
  // Parsed once per file and shared (the texture too).
  const ParticleConfig* particleConfig(const std::string& plistFile);

  // Decodes every texture again from its file (after a lost graphics context); a file that
  // fails leaves its texture as it was.
  void reloadTextures();
  // Drops everything cached.
  void clear();

  static Ref<Image> decodePNG(const unsigned char* data, size_t size, std::string* error);

 private:
  // An atlas page: its size read now, its texels decoded on a worker and waited for on first use.
  Ref<Texture> pageTexture(const std::string& file);

  std::filesystem::path root_;
  std::string language_;
  std::set<std::string> languageFiles_;  // the names the language's folder holds
  Strings strings_;
  std::map<std::string, Ref<Texture>> textures_;
  std::map<std::string, Ref<SpriteFrame>> frames_;
  std::map<std::string, Ref<Font>> fonts_;
  struct PendingFont;
  std::map<std::string, std::unique_ptr<PendingFont>> pendingFonts_;
  std::map<std::string, std::optional<ParticleConfig>> particles_;
  std::map<std::string, bool> reportedMissing_;
  // Files that failed once; asked again, they return nullptr without a second log line.
  std::set<std::string> failedFiles_;
};

}  // namespace gd
