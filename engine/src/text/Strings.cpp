/*
 * Reads a tab-separated phrase table into phrases_ and looks translations up by their English
 * text; fillIn() puts words into the placeholders of a pattern. parse() replaces the whole table,
 * and one bad line leaves it empty rather than half filled. A phrase without an entry is still
 * shown, because text() hands its English key back.
 */
#include "gd/text/Strings.h"

#include <cstdlib>

namespace gd {

namespace {

// Empty fields are kept, so two tabs in a row yield an empty field between them and parse() can
// count on positions. The views point into `line`.
std::vector<std::string_view> splitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    fields.push_back(
        line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

}  // namespace

bool Strings::parse(std::string_view bytes, std::string* error) {
  phrases_.clear();
  size_t lineNo = 0, pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string_view> f = splitTabs(line);
    // strtod needs a terminated string, which a view is not. With a wrong field count the text
    // stays empty and f[3] is not touched.
    std::string secondsText(f.size() == 4 ? f[3] : std::string_view());
    char* stop = nullptr;
    double seconds = std::strtod(secondsText.c_str(), &stop);
    // `*stop == 0` demands that the number fills the field, so "1.5s" fails; NaN fails the
    // comparison with 0.
    bool ok = f.size() == 4 && !f[0].empty() && !f[1].empty() && !f[2].empty() && !secondsText.empty() &&
              *stop == 0 && seconds >= 0 && seconds < 600;
    if (!ok) {
      if (error) *error = "line " + std::to_string(lineNo) + " is not ENGLISH, TEXT, CLIP and SECONDS";
      phrases_.clear();
      return false;
    }
    // A second line for the same English text overwrites the first.
    Phrase& p = phrases_[std::string(f[0])];
    p.text = std::string(f[1]);
    p.clip = f[2] == "-" ? std::string() : std::string(f[2]);
    p.seconds = p.clip.empty() ? 0.f : float(seconds);
  }
  return true;
}

const Phrase* Strings::find(std::string_view english) const {
  auto it = phrases_.find(english);
  return it == phrases_.end() ? nullptr : &it->second;
}

std::string Strings::text(std::string_view english) const {
  const Phrase* p = find(english);
  return p ? p->text : std::string(english);
}

// "%s" takes the next word and "%1$s" to "%9$s" a numbered one without moving that counter. With
// the words "3" and "10", "%2$s: %1$s%%" gives "10: 3%". A placeholder with no word for it adds
// nothing.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> words) {
  std::string out;
  size_t next = 0;
  auto word = [&](size_t i) {
    if (i < words.size()) out += *(words.begin() + i);
  };
  for (size_t i = 0; i < pattern.size(); ++i) {
    std::string_view rest = pattern.substr(i);
    if (rest.rfind("%%", 0) == 0) {
      out += '%';
      ++i;
    } else if (rest.rfind("%s", 0) == 0) {
      word(next++);
      ++i;
    } else if (rest.size() >= 4 && rest[0] == '%' && rest[1] >= '1' && rest[1] <= '9' && rest[2] == '$' &&
               rest[3] == 's') {
      word(size_t(rest[1] - '1'));
      i += 3;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace gd
