/*
 * Keeps one unfinished game on disk as a text record and a candy picture, and rebuilds its screen
 * from them. `current` is the copy in memory that reached(), keepCandy() and keepToppings() change
 * and write() turns into the record. The record carries a hash of the picture's bytes, which ties
 * the two files together. For a candy step keepCandy() must come before reached(), which otherwise
 * finds no hash and forgets the game. resume() reads, checks and decodes before it switches
 * scenes; a damaged, stale or undecodable game goes to drop(), which logs and empties it.
 */
#include "app/SavedGame.h"

#include <gd/assets/Assets.h>
#include <gd/base/Log.h>
#include <gd/render/PngWriter.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/storage/SettingsStore.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/SceneCatalog.h"
#include "common/SettingsKeys.h"
#include "scenes/finish/LayerEat.h"
#include "scenes/finish/LayerLollipop.h"
#include "scenes/finish/LayerPopout.h"
#include "scenes/finish/LayerStick.h"
#include "scenes/finish/LayerTimer.h"

namespace gumdrop::SavedGame {

namespace {

constexpr const char* kHeader = "# gumdrop saved game";
// Far more than any real record: a screen full of toppings is a few kilobytes.
constexpr size_t kMaxRecordSize = 256 * 1024;
constexpr size_t kMaxCandySize = 64 * 1024 * 1024;

// Steps that start again from their beginning with the recipe from the settings store.
const char* const kRecipeSteps[] = {"LayerType",      "LayerShape", "LayerSugar",  "LayerWater",
                                    "LayerStir",      "LayerFlavor", "LayerSlice", "LayerStirColor",
                                    "LayerFill",      "LayerMachine"};
// Steps that carry the candy picture.
const char* const kCandySteps[] = {"LayerStick", "LayerTimer", "LayerPopout", "LayerLollipop", "LayerEat"};

bool among(const std::string& step, const auto& steps) {
  return std::find_if(std::begin(steps), std::end(steps), [&](const char* s) { return step == s; }) !=
         std::end(steps);
}
bool carriesCandy(const std::string& step) { return among(step, kCandySteps); }
// Only between these two steps does reached() carry the toppings over, so going from decorating to
// eating and back keeps them.
bool carriesToppings(const std::string& step) { return step == "LayerLollipop" || step == "LayerEat"; }

struct Record {
  std::string step;
  std::string candyHash;  // of the candy file's bytes, so a record never meets another game's picture
  std::vector<Topping> toppings;
};

// What the files hold now, as this run last wrote or read them.
Record current;

// Both files live beside the settings file, whose recipe the record relies on.
std::filesystem::path folder() { return gd::settings().file().parent_path(); }
// An empty settings path means nothing is stored on disk, so saving and resuming do nothing there.
bool kept() { return !gd::settings().file().empty(); }

// The arithmetic wraps at 64 bits. The result is 16 hex digits, padded with zeros, so the buffer
// needs 17 characters with the terminator.
std::string hashOf(const std::vector<unsigned char>& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
  for (unsigned char b : bytes) h = (h ^ b) * 0x100000001b3ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

long long wallClock() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// For example 0.1f is written as 0.100000001, which parses back to the same bits.
std::string number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", double(v));  // enough digits to read back the same float
  return text;
}

// The result of making the folder is not examined: if there is no folder, the write itself fails
// and that is what gets logged.
bool writeAtomically(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  gd::AtomicWriteError error;
  if (gd::writeFileAtomically(file, bytes, &error)) return true;
  gd::log("saved game: %s", error.message.c_str());
  return false;
}

void write() {
  // An empty step means no game is under way, so there is nothing to record.
  if (!kept() || current.step.empty()) return;
  // The recipe the step is built from must be on the disk before the step is.
  gd::settings().flush();
  std::string text = std::string(kHeader) + "\n";
  text += "time " + std::to_string(wallClock()) + "\n";
  text += "scene " + current.step + "\n";
  if (!current.candyHash.empty()) text += "candy " + current.candyHash + "\n";
  // One line per topping: frame, x, y, rotation. parse() splits at white space and expects exactly
  // these four words after the key.
  for (const Topping& t : current.toppings)
    text += "topping " + t.frame + " " + number(t.position.x) + " " + number(t.position.y) + " " +
            number(t.rotation) + "\n";
  writeAtomically(folder() / kRecordFile, text);
}

bool readSmallFile(const std::filesystem::path& path, size_t limit, std::vector<unsigned char>* out,
                   std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    *error = ec ? ec.message() : "missing";
    return false;
  }
  auto size = std::filesystem::file_size(path, ec);
  // Checked before the buffer is sized, so a huge file is refused without allocating memory for
  // it.
  if (ec || size > limit) {
    *error = ec ? ec.message() : "too large";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  out->resize(size);
  if (!in.read(reinterpret_cast<char*>(out->data()), std::streamsize(size))) {
    *error = "cannot read";
    return false;
  }
  return true;
}

// The number must fill the whole word, so "12x" fails. from_chars also reads "inf" and "nan",
// hence the isfinite test.
bool parseFloat(std::string_view text, float* v) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *v);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(*v);
}

// Accepts 1 to 64 characters out of letters, digits, dot, underscore and hyphen.
bool validFrame(const std::string& frame) {
  if (frame.empty() || frame.size() > 64) return false;
  for (char c : frame)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
          c == '-'))
      return false;
  return true;
}

// The record's text, or why it is damaged.
std::optional<Record> parse(const std::string& text, long long* time, std::string* error) {
  Record record;
  std::istringstream in(text);
  std::string line;
  bool sawTime = false;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string key;
    words >> key;
    std::vector<std::string> rest;
    for (std::string w; words >> w;) rest.push_back(w);
    // Stays false for an unknown key, a wrong number of words, or a second scene or candy line, so
    // each of these makes the whole record damaged.
    bool ok = false;
    if (key == "time" && rest.size() == 1) {
      auto [end, ec] = std::from_chars(rest[0].data(), rest[0].data() + rest[0].size(), *time);
      ok = sawTime = ec == std::errc() && end == rest[0].data() + rest[0].size();
    } else if (key == "scene" && rest.size() == 1 && record.step.empty()) {
      record.step = rest[0];
      ok = true;
    } else if (key == "candy" && rest.size() == 1 && record.candyHash.empty()) {
      record.candyHash = rest[0];
      ok = true;
    } else if (key == "topping" && rest.size() == 4 && validFrame(rest[0])) {
      Topping t;
      t.frame = rest[0];
      ok = parseFloat(rest[1], &t.position.x) && parseFloat(rest[2], &t.position.y) &&
           parseFloat(rest[3], &t.rotation);
      if (ok) record.toppings.push_back(t);
    }
    if (!ok) {
      *error = "bad line " + std::to_string(n);
      return std::nullopt;
    }
  }
  // A text of only the header and blank lines is what forget() leaves. The empty error lets
  // resume() tell it from damage and return without logging.
  if (!sawTime && record.step.empty() && record.candyHash.empty() && record.toppings.empty()) {
    *error = "";  // emptied: nothing to come back to
    return std::nullopt;
  }
  if (!sawTime || record.step.empty()) {
    *error = "incomplete";
    return std::nullopt;
  }
  // Only names from the two step tables get through, so resume() can treat a step that carries no
  // candy as a recipe step.
  if (!among(record.step, kRecipeSteps) && !carriesCandy(record.step)) {
    *error = "no step named \"" + record.step + "\"";
    return std::nullopt;
  }
  if (carriesCandy(record.step) && record.candyHash.empty()) {
    *error = "no candy for " + record.step;
    return std::nullopt;
  }
  return record;
}

// The kept candy as the stick choice held it: a 1024 x 1024 point render texture at (512, 512).
gd::Ref<gd::RenderTexture> candyPicture(const std::string& hash, std::string* error) {
  std::vector<unsigned char> bytes;
  if (!readSmallFile(folder() / kCandyFile, kMaxCandySize, &bytes, error)) return nullptr;
  // The picture is written before the record. If the program ended between the two, an older candy
  // record would name another hash and is caught here.
  if (hashOf(bytes) != hash) {
    *error = "it is not the picture of this game";
    return nullptr;
  }
  gd::Ref<gd::Image> image = gd::Assets::decodePNG(bytes.data(), bytes.size(), error);
  if (!image) return nullptr;
  gd::Ref<gd::RenderTexture> candy = gd::RenderTexture::create(1024, 1024);
  gd::Image& into = candy->image();
  // The row copy below takes its width and height from the target, so an image of another size
  // would be read outside its rows.
  if (image->width() != into.width() || image->height() != into.height()) {
    *error = std::to_string(image->width()) + "x" + std::to_string(image->height()) + " pixels, not " +
             std::to_string(into.width()) + "x" + std::to_string(into.height());
    return nullptr;
  }
  // The file shows the picture upright; the render texture stores its rows bottom-up.
  for (int y = 0; y < into.height(); ++y)
    std::copy_n(image->row(into.height() - 1 - y), into.width(), into.row(y));
  candy->setPosition(512, 512);
  candy->setName("moldTexture");
  return candy;
}

// The title screen starts the music; a game that comes back skips it.
void startMusic() {
  gd::audio().setBackgroundMusicVolume(1.0f);
  // The playing test keeps music that is already running from being started again.
  if (!gd::settings().getBool(keys::muteMusic) && !gd::audio().isBackgroundMusicPlaying())
    gd::audio().playBackgroundMusic("music.mp3", true);
}

void drop(const std::string& why) {
  gd::log("saved game: %s; starting at the title", why.c_str());
  forget();
}

}  // namespace

// Called with the name of the screen just reached. The title ends the game, unknown names change
// nothing, and any other step is stored with the candy and toppings that still apply to it.
void reached(const std::string& step) {
  if (step == "PreMenu") {
    forget();
    return;
  }
  // This screen has no entry of its own in the tables and is kept as LayerMachine, which is the
  // step a resume opens.
  std::string name = step == "LayerFlavorMachine" ? "LayerMachine" : step;
  if (!among(name, kRecipeSteps) && !carriesCandy(name)) return;
  // Compares the new step with the old one, so it must run before current.step is changed.
  // LayerTimer to LayerLollipop starts with no toppings.
  if (!carriesToppings(name) || !carriesToppings(current.step)) current.toppings.clear();
  // Back at a recipe step the old candy no longer counts; a new keepCandy() call has to supply the
  // hash for the next candy step.
  if (!carriesCandy(name)) current.candyHash.clear();
  if (carriesCandy(name) && current.candyHash.empty()) {
    // Started at this screen without a candy of its own to keep (a script's `start`).
    forget();
    return;
  }
  current.step = name;
  write();
}

// Stores the picture and remembers its hash, but does not write the record; the next reached() or
// keepToppings() does that.
void keepCandy(const gd::RenderTexture& moldTexture) {
  if (!kept()) return;
  // image() is called through a non-const reference, so the cast is needed; the pixels are only
  // read here.
  const gd::Image& image = const_cast<gd::RenderTexture&>(moldTexture).image();
  std::vector<unsigned char> png = gd::encodePNG(image, true);
  if (png.empty()) {
    gd::log("saved game: the candy picture could not be encoded");
    return;
  }
  std::string hash = hashOf(png);
  // The same bytes are already on disk under this hash, so the large write is skipped.
  if (hash == current.candyHash) return;
  std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
  // The hash changes only after the file is in place, so a failed write never makes the record
  // name a picture that was not stored.
  if (writeAtomically(folder() / kCandyFile, bytes)) current.candyHash = hash;
}

void keepToppings(const std::vector<gd::Ref<gd::Sprite>>& toppings) {
  // Toppings count only while the current step is LayerLollipop or LayerEat, so reached() must
  // have set that step first.
  if (!kept() || !carriesToppings(current.step)) return;
  // The list is rebuilt from the sprites on each call, so removed toppings vanish from the record
  // too. Sprites without a frame are left out, as there is no name to restore them by.
  current.toppings.clear();
  for (const gd::Ref<gd::Sprite>& s : toppings) {
    gd::SpriteFrame* frame = s->spriteFrame();
    if (!frame) continue;
    current.toppings.push_back({frame->name, s->position(), s->rotation()});
  }
  write();
}

void forget() {
  // Memory is cleared even when nothing is kept on disk, so a later write() has no step to store.
  current = Record{};
  if (!kept()) return;
  std::error_code ec;
  std::filesystem::path file = folder() / kRecordFile;
  // Emptied rather than removed: a shell that copies the folder elsewhere (the web page's
  // storage) sees the change, where it would miss a file that is gone.
  std::string empty = std::string(kHeader) + "\n";
  // Skips the write if the record is already empty, judged by size: the header's 20 characters and
  // a newline make 21 bytes. symlink_status looks at the entry itself, so a link that leads
  // nowhere is replaced as well.
  if (std::filesystem::exists(std::filesystem::symlink_status(file, ec)) &&
      !(std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == empty.size()))
    writeAtomically(file, empty);
  // Removed after the record is emptied, so a stop in between leaves an unused picture rather than
  // a record that lacks its candy.
  std::filesystem::remove(folder() / kCandyFile, ec);
}

// Returns true once a saved screen has replaced the running scene. On false the scene is untouched
// and the caller carries on as usual.
bool resume() {
  if (!kept()) return false;
  std::filesystem::path file = folder() / kRecordFile;
  gd::removeStaleTemporaryFiles(file, std::chrono::minutes(10));
  gd::removeStaleTemporaryFiles(folder() / kCandyFile, std::chrono::minutes(10));
  std::vector<unsigned char> bytes;
  std::string error;
  std::error_code ec;
  // Having no record is the normal case for a new player and returns quietly; going on would log
  // it as a fault through drop().
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return false;
  if (!readSmallFile(file, kMaxRecordSize, &bytes, &error)) {
    drop(file.string() + " cannot be read (" + error + ")");
    return false;
  }
  long long time = 0;
  std::optional<Record> record = parse(std::string(bytes.begin(), bytes.end()), &time, &error);
  if (!record) {
    if (error.empty()) return false;
    drop(file.string() + " is damaged (" + error + ")");
    return false;
  }
  long long age = wallClock() - time;
  if (age > kMaxAgeSeconds) {
    drop(file.string() + " is older than a day");
    return false;
  }
  if (!carriesCandy(record->step)) {
    gd::Ref<gd::Scene> scene = SceneCatalog::make(record->step);
    if (!scene) {
      drop(file.string() + " names no step the game has");
      return false;
    }
    // Taken over before the scene changes, so that a reached() call for this step finds the state
    // it builds on. The same holds for the candy hash below.
    current = *record;
    startMusic();
    gd::director().replaceScene(scene);
    return true;
  }
  gd::Ref<gd::RenderTexture> candy = candyPicture(record->candyHash, &error);
  if (!candy) {
    drop("the candy picture " + (folder() / kCandyFile).string() + " will not decode (" + error + ")");
    return false;
  }
  current = *record;
  startMusic();
  const std::string& step = record->step;
  if (step == "LayerStick") {
    gd::director().replaceScene(LayerStick::sceneWithCandy(candy));
  } else if (step == "LayerTimer") {
    gd::director().replaceScene(LayerTimer::sceneWithTexture(candy));
  } else if (step == "LayerPopout") {
    gd::director().replaceScene(LayerPopout::sceneWithTexture(candy));
  } else {
    // LayerEat shares this branch because it needs the decorated candy: the decorating screen is
    // built first and its finished picture is passed on.
    gd::Ref<gd::Scene> decorating = LayerLollipop::sceneWithToppings(candy, record->toppings);
    gd::director().replaceScene(decorating);
    if (step == "LayerEat") {
      // Whole again, as Done draws it, over the decorating screen that Back returns to.
      auto* layer = dynamic_cast<LayerLollipop*>(decorating->children().empty() ? nullptr
                                                                               : decorating->children()[0].get());
      if (layer) gd::director().pushScene(LayerEat::sceneWithTextureSprite(layer->finishedPicture()));
    }
  }
  return true;
}

}  // namespace gumdrop::SavedGame
