// The translators' files: a gettext PO file or template read into its entries. Only what the
// game's files use is understood (comments, flags, msgid and msgstr with continued lines and C
// escapes); anything else is an error naming the line, so a file is never half read.
#pragma once

#include <string>
#include <vector>

namespace bake {

struct PoEntry {
  std::string msgid;
  std::string msgstr;
  std::vector<std::string> references;  // the "#:" file names
  std::vector<std::string> notes;       // the "#." comments, written by xgettext from the code
  bool fuzzy = false;
};

struct PoFile {
  std::string language;          // the header's "Language:" field
  std::vector<PoEntry> entries;  // without the header
};

bool readPo(const std::string& path, PoFile* out, std::string* error);
bool parsePo(const std::string& text, PoFile* out, std::string* error);

}  // namespace bake
