// The languages of the package: the English words of the translators' template and each
// language's PO file become a folder of the package per language, holding the game's own
// catalogue ("strings.txt", which the engine reads at start: the phone and the browser have no
// gettext library), the pictures with words painted again in that language, and the spoken
// captions. English pictures stay in the common atlases.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "art/Catalog.h"

namespace bake {

struct Language {
  std::string code;
  std::map<std::string, std::string> words;  // English text -> this language's
};

struct LanguageSet {
  std::vector<std::string> english;   // every string of the template, in its order
  std::vector<std::string> captions;  // those the game shows as captions (marked in game/)
  std::vector<std::string> unspoken;  // those of game/ a grown-up reads and no voice says
  std::vector<Language> languages;    // English first, then the PO files by code
};

// The translators' note scripts/update-pot gives every text marked GD_TEXT_UNSPOKEN; the
// baker knows such a text by it and makes no clip of it.
inline constexpr const char* kUnspokenNote = "Read by a grown-up, never spoken.";

// Reads DIR/gumdrop.pot and every DIR/CODE.po. A file that cannot be read, a string of the
// template a language leaves untranslated or fuzzy, or a text with a tab or line break is an
// error.
bool readLanguages(const std::filesystem::path& poDir, LanguageSet* out, std::vector<std::string>* errors);

// The package name of a caption's spoken clip in each language's folder.
std::string clipName(const std::string& english);

// Paints the catalog's pictures that carry words once per language but English, says every
// caption in every language (lang/Voice.h) and writes each language's folder under `out`.
void bakeLanguages(const LanguageSet& set, const Catalog& catalog, const std::string& fontFile,
                   const std::filesystem::path& out, int jobs, std::vector<std::string>* failures);

}  // namespace bake
