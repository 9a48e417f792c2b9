// The words the player reads and hears, in one language: a catalogue baked from the translators'
// files, read once when the game starts, so a lookup costs a map search and nothing per frame.
//
// GD_TEXT marks a literal for the translators' template (xgettext --keyword=GD_TEXT); it is
// the English text itself, which is the key every catalogue is looked up by. GD_TEXT_UNSPOKEN
// marks one a grown-up reads and no voice says (the parental gate's question), so the baker makes
// no clip of it.
//
// The baked file, "strings.txt" in a language's folder of the package: a first line
// "# gumdrop strings CODE", then one entry a line, four fields separated by tabs:
//   ENGLISH <tab> TRANSLATION <tab> CLIP <tab> SECONDS
// CLIP is the spoken caption's sound file in the same folder (or "-" for none) and SECONDS its
// length; texts never hold a tab or a line break.
#pragma once

#include <map>
#include <string>
#include <initializer_list>
#include <string_view>
#include <vector>

#define GD_TEXT(english) english
#define GD_TEXT_UNSPOKEN(english) english

namespace gd {

struct Phrase {
  std::string text;  // in the catalogue's language
  std::string clip;  // empty when nothing is spoken
  float seconds = 0;
};

class Strings {
 public:
  // Replaces the entries with those of a baked file; false (and the entries left empty) when
  // a line is malformed, with *error saying which.
  bool parse(std::string_view bytes, std::string* error);
  void clear() { phrases_.clear(); }

  // The phrase for an English text, or nullptr when the catalogue has none.
  const Phrase* find(std::string_view english) const;
  // The text to show: the translation, or the English text when there is none.
  std::string text(std::string_view english) const;
  size_t size() const { return phrases_.size(); }

 private:
  std::map<std::string, Phrase, std::less<>> phrases_;
};

// A translated pattern with its blanks filled, as C's printf fills "%s": "%s" takes the next of
// `words`, "%1$s" to "%9$s" the one it names (a translation may put them in its own order), "%%"
// is a percent sign. A blank with no word stays empty and anything else is kept as it stands,
// so no translation can make this read past `words`.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> words);

}  // namespace gd
