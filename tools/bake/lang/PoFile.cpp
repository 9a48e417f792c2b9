/*
 * Parses PO text line by line as a small state machine. readPo loads the whole file and hands it
 * to parsePo, which gathers one entry at a time in `cur` and closes it at a blank line, at the
 * next comment or msgid after its msgstr, or at the end of the text. Quoted lines extend whichever
 * field `target` points at. The entry with an empty msgid is the header: it gives the language and
 * is not stored as an entry.
 */
#include "lang/PoFile.h"

#include <fstream>
#include <sstream>

namespace bake {

namespace {

// A quoted C string at s[pos...]; false when it is not one.
bool unquote(const std::string& s, size_t pos, std::string* out) {
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
  if (pos >= s.size() || s[pos] != '"') return false;
  ++pos;
  // Characters are appended to *out, never assigned, which is how continued lines join: msgid ""
  // followed by "Hello " and "you" gives Hello you.
  for (; pos < s.size(); ++pos) {
    char c = s[pos];
    if (c == '"') {
      // Only blanks or a carriage return may follow the closing quote, so "a" b is refused.
      for (++pos; pos < s.size(); ++pos)
        if (s[pos] != ' ' && s[pos] != '\t' && s[pos] != '\r') return false;
      return true;
    }
    if (c != '\\') {
      *out += c;
      continue;
    }
    if (++pos >= s.size()) return false;
    switch (s[pos]) {
      case 'n':
        *out += '\n';
        break;
      case 't':
        *out += '\t';
        break;
      case '"':
        *out += '"';
        break;
      case '\\':
        *out += '\\';
        break;
      default:
        return false;
    }
  }
  return false;
}

}  // namespace

bool parsePo(const std::string& text, PoFile* out, std::string* error) {
  *out = PoFile();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  PoEntry cur;
  std::string* target = nullptr;
  bool haveId = false, haveStr = false;
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  auto finish = [&]() {
    // With no msgid yet there is nothing to close, and `cur` is left alone, so comments survive a
    // blank line before their msgid.
    if (!haveId) return true;
    if (!haveStr) return fail("msgid without msgstr");
    if (cur.msgid.empty()) {
      // The \n escapes are already decoded here, so getline splits the header into its fields.
      std::istringstream header(cur.msgstr);
      std::string field;
      while (std::getline(header, field))
        if (field.rfind("Language:", 0) == 0) {
          out->language = field.substr(9);
          while (!out->language.empty() && out->language.front() == ' ') out->language.erase(0, 1);
        }
    } else {
      out->entries.push_back(cur);
    }
    cur = PoEntry();
    haveId = haveStr = false;
    target = nullptr;
    return true;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      if (!finish()) return false;
      continue;
    }
    if (line[0] == '#') {
      // A comment after a msgstr belongs to the next entry, so the current one must be closed
      // before flags or notes go into `cur`.
      if (haveStr && !finish()) return false;
      if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string::npos) cur.fuzzy = true;
      if (line.rfind("#:", 0) == 0) {
        std::istringstream refs(line.substr(2));
        std::string r;
        while (refs >> r) cur.references.push_back(r.substr(0, r.find(':')));
      }
      if (line.rfind("#.", 0) == 0) cur.notes.push_back(line.substr(line.size() > 2 && line[2] == ' ' ? 3 : 2));
      if (line.rfind("#~", 0) == 0) continue;  // an obsolete entry
      continue;
    }
    if (line[0] == '"') {
      // `target` is null after an entry is closed, so a quoted line following a blank line is an
      // error.
      if (!target || !unquote(line, 0, target)) return fail("a continued string out of place");
      continue;
    }
    // The space in the prefix keeps msgid_plural from matching; it falls through to the last
    // error.
    if (line.rfind("msgid ", 0) == 0) {
      if (haveStr && !finish()) return false;
      if (haveId) return fail("two msgids in one entry");
      haveId = true;
      target = &cur.msgid;
      if (!unquote(line, 6, target)) return fail("msgid is no quoted string");
      continue;
    }
    if (line.rfind("msgstr ", 0) == 0) {
      if (!haveId || haveStr) return fail("msgstr out of place");
      haveStr = true;
      target = &cur.msgstr;
      if (!unquote(line, 7, target)) return fail("msgstr is no quoted string");
      continue;
    }
    return fail("not understood (contexts and plural forms are not used by the game)");
  }
  // The last entry may have no blank line after it, so it is closed here.
  return finish();
}

bool readPo(const std::string& path, PoFile* out, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    *error = "cannot read " + path;
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  if (!parsePo(ss.str(), out, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

}  // namespace bake
