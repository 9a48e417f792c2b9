/*
 * Gathers the game's texts with their translations, then turns them into one output folder per
 * language. readLanguages builds a LanguageSet from the template and the PO files, adding each
 * problem to a list instead of stopping at the first bad translation. bakeLanguages takes that set
 * and paints the pictures with words, speaks the captions and finally writes strings.txt, which
 * needs the clip lengths measured just before. The heavy steps run on parallelFor, whose worker
 * number picks a font and a scratch folder, so no two threads share one.
 */
#include "lang/LanguageBake.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "lang/PoFile.h"
#include "lang/Voice.h"
#include "package/PngFile.h"
#include "sound/Mp3Encoder.h"

namespace fs = std::filesystem;

namespace bake {

namespace {

// The match counts only at position 0, so "game/a.cpp" passes and "tools/game/a.cpp" does not.
bool inGame(const PoEntry& e) {
  for (const auto& r : e.references)
    if (r.rfind("game/", 0) == 0) return true;
  return false;
}

bool unspoken(const PoEntry& e) {
  return std::find(e.notes.begin(), e.notes.end(), kUnspokenNote) != e.notes.end();
}

// Tabs part the fields of strings.txt and line breaks end its rows, so a text holding either would
// break the table.
bool plainLine(const std::string& s) { return s.find_first_of("\t\n\r") == std::string::npos; }

// Workers draw indexes from one shared counter, so each index runs once, in no fixed order. The
// call returns after every worker has ended, so the caller may then read the results without a
// lock. An exception leaving fn would end the program.
template <typename Fn>
void parallelFor(size_t count, int jobs, Fn fn) {
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < std::max(1, jobs); ++w)
    threads.emplace_back([&, w] {
      for (size_t i = next++; i < count; i = next++) fn(i, w);
    });
  for (auto& t : threads) t.join();
}

}  // namespace

// Each run of other characters becomes one hyphen, with none at either end: "Let's mix!" gives
// "say-let-s-mix.mp3". Texts that differ only in case or punctuation get the same name, which
// readLanguages reports for captions.
std::string clipName(const std::string& english) {
  std::string slug;
  for (char c : english) {
    bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (c >= 'A' && c <= 'Z') {
      c = char(c - 'A' + 'a');
      word = true;
    }
    if (word)
      slug += c;
    else if (!slug.empty() && slug.back() != '-')
      slug += '-';
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return "say-" + slug + ".mp3";
}

bool readLanguages(const fs::path& poDir, LanguageSet* out, std::vector<std::string>* errors) {
  *out = LanguageSet();
  // The caller's list may already hold errors, so success means that none were added here.
  size_t before = errors->size();
  PoFile pot;
  std::string err;
  if (!readPo((poDir / "gumdrop.pot").string(), &pot, &err)) {
    errors->push_back(err);
    return false;
  }
  std::set<std::string> seenClips;
  for (const auto& e : pot.entries) {
    if (!plainLine(e.msgid)) errors->push_back("gumdrop.pot: \"" + e.msgid + "\" holds a tab or line break");
    out->english.push_back(e.msgid);
    if (inGame(e) && unspoken(e)) {
      out->unspoken.push_back(e.msgid);
    } else if (inGame(e)) {
      out->captions.push_back(e.msgid);
      if (!seenClips.insert(clipName(e.msgid)).second)
        errors->push_back("two captions share the clip name " + clipName(e.msgid));
    }
  }
  // English maps each text to itself, so later steps look up words the same way for every
  // language.
  Language en{"en", {}};
  for (const auto& s : out->english) en.words[s] = s;
  out->languages.push_back(en);

  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(poDir, ec))
    if (entry.path().extension() == ".po") files.push_back(entry.path());
  if (ec) errors->push_back("cannot list " + poDir.string() + ": " + ec.message());
  // Directory order is unspecified; sorting keeps the languages in the same order on every run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    PoFile po;
    if (!readPo(file.string(), &po, &err)) {
      errors->push_back(err);
      continue;
    }
    Language lang{file.stem().string(), {}};
    const std::string name = file.filename().string();
    // Only the letters a to z pass, so "de.po" is taken and "pt_BR.po" is refused.
    if (lang.code == "en" || lang.code.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) {
      errors->push_back(name + ": a language's file is named by its lower-case code, not English");
      continue;
    }
    if (po.language != lang.code)
      errors->push_back(name + ": its header names the language \"" + po.language + "\"");
    std::map<std::string, const PoEntry*> byId;
    for (const auto& e : po.entries) byId[e.msgid] = &e;
    for (const auto& s : out->english) {
      auto it = byId.find(s);
      // The text stays out of lang.words. bakeLanguages looks captions up with at(), which throws
      // on a missing one, so bake only a set that was read without errors.
      if (it == byId.end() || it->second->msgstr.empty() || it->second->fuzzy) {
        errors->push_back(name + ": \"" + s + "\" is not translated");
        continue;
      }
      if (!plainLine(it->second->msgstr))
        errors->push_back(name + ": the text for \"" + s + "\" holds a tab or line break");
      lang.words[s] = it->second->msgstr;
    }
    out->languages.push_back(std::move(lang));
  }
  return errors->size() == before;
}

void bakeLanguages(const LanguageSet& set, const Catalog& catalog, const std::string& fontFile,
                   const fs::path& out, int jobs, std::vector<std::string>* failures) {
  // Workers report failures at the same time, so each push takes this lock.
  std::mutex lock;
  auto fail = [&](std::string why) {
    std::lock_guard<std::mutex> g(lock);
    failures->push_back(std::move(why));
  };
  std::vector<std::unique_ptr<FontFace>> fonts(size_t(std::max(1, jobs)));
  for (auto& f : fonts) {
    f = std::make_unique<FontFace>(fontFile);
    if (!f->ok()) {
      fail("cannot read font '" + fontFile + "'");
      return;
    }
  }
  const auto& entries = catalog.entries();

  // Which pictures carry words: those whose painter asks for them.
  std::vector<char> withWords(entries.size(), 0);
  parallelFor(entries.size(), jobs, [&](size_t i, int w) {
    Canvas probe(entries[i].width, entries[i].height, *fonts[size_t(w)]);
    entries[i].paint(probe);
    // The elements are chars because threads write neighbouring ones at once; a vector<bool> would
    // pack them into shared bits.
    withWords[i] = probe.usedWords();
  });

  // English needs a folder too, for its clips and strings.txt.
  for (const auto& lang : set.languages) {
    std::error_code ec;
    fs::create_directories(out / lang.code, ec);
    if (ec) fail("cannot create " + (out / lang.code).string() + ": " + ec.message());
  }

  struct Job {
    const Language* lang;
    size_t entry;
  };
  std::vector<Job> jobsList;
  for (const auto& lang : set.languages)
    if (lang.code != "en")
      for (size_t i = 0; i < entries.size(); ++i)
        if (withWords[i]) jobsList.push_back({&lang, i});
  parallelFor(jobsList.size(), jobs, [&](size_t k, int w) {
    const Job& job = jobsList[k];
    const ArtEntry& e = entries[job.entry];
    Canvas canvas(e.width, e.height, *fonts[size_t(w)]);
    canvas.setWords(&job.lang->words);
    e.paint(canvas);
    std::string err;
    if (!writePng((out / job.lang->code / e.name).string(), canvas.finish(), &err)) fail(err);
  });

  // Every caption spoken in every language, English too.
  struct Clip {
    const Language* lang;
    std::string english;
    // Stays 0 when speaking or encoding fails, and strings.txt then shows "-" for the clip.
    double seconds = 0;
  };
  std::vector<Clip> clips;
  for (const auto& lang : set.languages)
    for (const auto& english : set.captions) clips.push_back({&lang, english});
  std::vector<std::string> scratch(fonts.size());
  for (auto& dir : scratch) {
    std::string pattern = (fs::temp_directory_path() / "gumdrop-voice-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) {
      fail("cannot make a scratch folder for the synthesizers");
      return;
    }
    dir = pattern;
  }
  parallelFor(clips.size(), jobs, [&](size_t k, int w) {
    Clip& clip = clips[k];
    const std::string& text = clip.lang->words.at(clip.english);
    Sound sound;
    std::string err;
    std::vector<unsigned char> mp3;
    if (!speak(clip.lang->code, text, scratch[size_t(w)], &sound, &err) ||
        !encodeMp3(sound, 64, &mp3, &err)) {
      fail(clip.lang->code + ": saying \"" + text + "\": " + err);
      return;
    }
    clip.seconds = double(sound.frames()) / kRate;
    std::ofstream f(out / clip.lang->code / clipName(clip.english), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(mp3.data()), std::streamsize(mp3.size()));
    if (!f) fail("cannot write " + clip.lang->code + "/" + clipName(clip.english));
  });
  for (const auto& dir : scratch) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  for (const auto& lang : set.languages) {
    std::string text = "# gumdrop strings " + lang.code + "\n";
    for (const auto& english : set.english) {
      auto it = lang.words.find(english);
      if (it == lang.words.end()) continue;
      std::string clip = "-", seconds = "0";
      // Languages are compared by address, which works because clips points into this same
      // set.languages.
      for (const auto& c : clips)
        if (c.lang == &lang && c.english == english && c.seconds > 0) {
          char buf[32];
          std::snprintf(buf, sizeof buf, "%.3f", c.seconds);
          clip = clipName(english);
          seconds = buf;
        }
      // A caption "Stir" lasting 1.5 seconds gives the English row Stir, Stir, say-stir.mp3,
      // 1.500.
      text += english + "\t" + it->second + "\t" + clip + "\t" + seconds + "\n";
    }
    std::ofstream f(out / lang.code / "strings.txt", std::ios::binary | std::ios::trunc);
    f << text;
    if (!f) fail("cannot write " + lang.code + "/strings.txt");
  }
}

}  // namespace bake
