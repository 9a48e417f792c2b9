#include "gd/storage/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>
#include <vector>

#include "gd/base/Log.h"

namespace gd {

namespace {

constexpr const char* kHeader = "# gumdrop settings";

bool validKey(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool validUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t extra;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

std::optional<int32_t> parseInt(std::string_view text) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

// The quoted text of a string line, unescaped; nullopt unless `quoted` is exactly one such text.
std::optional<std::string> unquote(std::string_view quoted) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return std::nullopt;
  std::string_view body = quoted.substr(1, quoted.size() - 2);
  std::string out;
  for (size_t i = 0; i < body.size(); ++i) {
    char c = body[i];
    if (c == '"' || isControl(c)) return std::nullopt;  // both are only ever written escaped
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == body.size()) return std::nullopt;  // the closing quote was escaped
    switch (body[i]) {
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'x': {
        int high = i + 1 < body.size() ? hexDigit(body[i + 1]) : -1;
        int low = i + 2 < body.size() ? hexDigit(body[i + 2]) : -1;
        if (high < 0 || low < 0 || high > 7) return std::nullopt;  // bytes past 7f would not be UTF-8
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  if (out.size() > SettingsStore::kMaxStringSize) return std::nullopt;
  return out;
}

std::string quote(const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (isControl(c)) {
          out += "\\x";
          out += kHex[(c >> 4) & 0xf];
          out += kHex[c & 0xf];
        } else {
          out += c;
        }
    }
  }
  return out + '"';
}

// "string KEY "TEXT"": the text may hold blanks, so the line is not split into fields.
bool parseStringLine(std::string_view line, std::map<std::string, SettingsStore::Value>* out) {
  size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;
  i += 6;  // "string"
  while (i < line.size() && isBlank(line[i])) ++i;
  size_t keyStart = i;
  while (i < line.size() && !isBlank(line[i])) ++i;
  std::string_view key = line.substr(keyStart, i - keyStart);
  while (i < line.size() && isBlank(line[i])) ++i;
  std::string_view quoted = line.substr(i);
  while (!quoted.empty() && isBlank(quoted.back())) quoted.remove_suffix(1);
  auto text = unquote(quoted);
  if (!validKey(key) || !text) return false;
  (*out)[std::string(key)] = std::move(*text);
  return true;
}

// Parses the whole file or nothing; `error` says which line was wrong.
bool parse(const std::string& text, std::map<std::string, SettingsStore::Value>* out, std::string* error) {
  if (text.find('\0') != std::string::npos || !validUtf8(text)) {
    *error = "not UTF-8 text";
    return false;
  }
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto fields = splitFields(line);
    if (fields.empty() || fields[0].front() == '#') continue;
    bool ok = fields.size() == 3 && validKey(fields[1]);
    if (fields[0] == "string") {
      ok = parseStringLine(line, out);
    } else if (ok && fields[0] == "bool") {
      if (fields[2] == "true")
        (*out)[std::string(fields[1])] = true;
      else if (fields[2] == "false")
        (*out)[std::string(fields[1])] = false;
      else
        ok = false;
    } else if (ok && fields[0] == "int") {
      auto v = parseInt(fields[2]);
      if (v)
        (*out)[std::string(fields[1])] = *v;
      else
        ok = false;
    } else {
      ok = false;
    }
    if (!ok) {
      *error = "bad line " + std::to_string(number);
      return false;
    }
  }
  return true;
}

std::string serialize(const std::map<std::string, SettingsStore::Value>& values) {
  std::string text = std::string(kHeader) + "\n";
  for (const auto& [key, value] : values) {
    if (const bool* b = std::get_if<bool>(&value))
      text += "bool " + key + (*b ? " true\n" : " false\n");
    else if (const int32_t* i = std::get_if<int32_t>(&value))
      text += "int " + key + " " + std::to_string(*i) + "\n";
    else
      text += "string " + key + " " + quote(std::get<std::string>(value)) + "\n";
  }
  return text;
}

bool writeAll(int fd, std::string_view text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

namespace detail {

// The folder of the settings file, opened once per load or flush so that every name is looked up
// in it: names stay short however long the folder's path is. Where the folder cannot be opened
// (search permission only, say), whole paths are used instead.
class Folder {
 public:
  explicit Folder(const std::filesystem::path& dir) {
    fd_ = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
      fd_ = AT_FDCWD;
      if (!dir.empty()) prefix_ = (dir / "").string();
    }
  }
  ~Folder() {
    if (fd_ != AT_FDCWD) ::close(fd_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  int fd() const { return fd_; }
  std::string at(const std::string& name) const { return prefix_ + name; }
  // A rename is durable only once the folder's entries themselves reach the disk.
  void sync() const {
    if (fd_ != AT_FDCWD) ::fsync(fd_);
  }

 private:
  int fd_;
  std::string prefix_;
};

}  // namespace detail

namespace {

using detail::Folder;

// Reads the settings file without ever blocking or growing without bound: whatever stands at
// its place (a folder, a FIFO, a device, a link to an endless file) is refused unless it is a
// regular file of at most kMaxFileSize bytes. False with an empty `error` when there is no file.
bool readFile(const Folder& folder, const std::string& name, std::string* text, std::string* error) {
  int fd = ::openat(folder.fd(), folder.at(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) *error = std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  struct stat st {};
  bool ok = false;
  if (::fstat(fd, &st) != 0)
    *error = std::string("cannot inspect: ") + std::strerror(errno);
  else if (!S_ISREG(st.st_mode))
    *error = "not a regular file";
  else if (st.st_size > off_t(SettingsStore::kMaxFileSize))
    *error = "larger than " + std::to_string(SettingsStore::kMaxFileSize) + " bytes";
  else
    ok = true;
  // The size can change under us (or be reported as 0 by special files): read at most one byte
  // more than allowed to know.
  char buffer[8192];
  while (ok) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = std::string("cannot read: ") + std::strerror(errno);
      ok = false;
    } else if (n == 0) {
      break;
    } else if (text->size() + size_t(n) > SettingsStore::kMaxFileSize) {
      *error = "larger than " + std::to_string(SettingsStore::kMaxFileSize) + " bytes";
      ok = false;
    } else {
      text->append(buffer, size_t(n));
    }
  }
  ::close(fd);
  return ok;
}

// A part of a temporary file's name no other writer uses: the process id, for whoever looks,
// and random bits, since processes in different containers can share an id and a folder.
std::string uniqueTag() {
  static const uint64_t seed = [] {
    uint64_t s = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    try {
      std::random_device device;
      s ^= (uint64_t(device()) << 32) ^ device();
    } catch (...) {
      // The clock alone: the exclusive create still keeps names apart.
    }
    return s;
  }();
  static std::atomic<uint64_t> counter{0};
  uint64_t z = seed + 0x9e3779b97f4a7c15ull * ++counter;  // splitmix64
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(z));
  return std::to_string(::getpid()) + "-" + hex;
}

}  // namespace

bool SettingsStore::isValidKey(std::string_view key) { return validKey(key); }

bool SettingsStore::isValidString(std::string_view value) {
  return value.size() <= kMaxStringSize && validUtf8(value);
}

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) { load(); }

void SettingsStore::load() {
  Folder folder(file_.parent_path());
  std::string name = file_.filename().string();
  std::string text, error;
  if (!readFile(folder, name, &text, &error)) {
    if (error.empty()) return;  // no file yet: the defaults
    setAside(folder, error);
    return;
  }
  std::map<std::string, Value> parsed;
  if (parse(text, &parsed, &error)) {
    values_ = std::move(parsed);
    return;
  }
  setAside(folder, error);
}

void SettingsStore::setAside(const detail::Folder& folder, const std::string& error) {
  // Kept for inspection under the first free name, never over another. Each look is bounded,
  // and anything but a name that is taken (a folder without search permission, a name too
  // long for the system) ends the search: the store then starts from the defaults in place.
  const char* state = error.starts_with("cannot ") ? "cannot be read" : "is damaged";
  std::string name = file_.filename().string();
  for (int n = 1; n <= kMaxSetAside; ++n) {
    std::string aside = name + ".damaged-" + std::to_string(n);
    struct stat st {};
    if (::fstatat(folder.fd(), folder.at(aside).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
    int err = errno;
    if (err == ENOENT &&
        ::renameat(folder.fd(), folder.at(name).c_str(), folder.fd(), folder.at(aside).c_str()) == 0) {
      log("settings: %s %s (%s); moved to %s, starting from defaults", file_.c_str(), state, error.c_str(),
          (file_.parent_path() / aside).c_str());
      return;
    }
    if (err == ENOENT) err = errno;
    fail(err, "settings: %s %s (%s) and could not be set aside: %s; starting from defaults", file_.c_str(),
         state, error.c_str(), std::strerror(err));
    return;
  }
  fail(EEXIST,
       "settings: %s %s (%s) and could not be set aside: %s.damaged-1 to -%d are taken; starting from "
       "defaults",
       file_.c_str(), state, error.c_str(), name.c_str(), kMaxSetAside);
}

void SettingsStore::fail(int err, const char* format, ...) {
  // One line for a cause, however many flushes then meet it (each `set` of a script flushes).
  if (err != 0 && err == reportedErrno_) return;
  reportedErrno_ = err;
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string line(size_t(std::max(size, 0)) + 1, '\0');
  std::vsnprintf(line.data(), line.size(), format, again);
  va_end(again);
  line.pop_back();
  log("%s", line.c_str());
}

bool SettingsStore::getBool(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  const bool* b = std::get_if<bool>(&it->second);
  return b ? *b : false;
}

int32_t SettingsStore::getInt(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const int32_t* i = std::get_if<int32_t>(&it->second);
  return i ? *i : 0;
}

std::string SettingsStore::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string* s = std::get_if<std::string>(&it->second);
  return s ? *s : fallback;
}

void SettingsStore::setBool(const std::string& key, bool value) { set(key, value); }

void SettingsStore::setInt(const std::string& key, int32_t value) { set(key, value); }

void SettingsStore::setString(const std::string& key, const std::string& value) {
  if (!isValidString(value)) {
    log("settings: ignoring the value of \"%s\": not UTF-8 text of at most %zu bytes", key.c_str(),
        kMaxStringSize);
    return;
  }
  set(key, value);
}

void SettingsStore::set(const std::string& key, Value value) {
  // A key outside the file's alphabet could not be written back and would break the file.
  if (!validKey(key)) {
    log("settings: ignoring invalid key \"%s\"", key.c_str());
    return;
  }
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[key] = std::move(value);
  dirty_ = true;
}

bool SettingsStore::flush() {
  if (file_.empty()) return true;
  std::filesystem::path dir = file_.parent_path();
  std::string name = file_.filename().string();
  if (!dirty_) {
    Folder folder(dir);
    struct stat st {};
    if (::fstatat(folder.fd(), folder.at(name).c_str(), &st, 0) == 0) return true;
  }

  std::error_code ec;
  if (!dir.empty()) {
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      fail(ec.value(), "settings: cannot create %s: %s", dir.c_str(), ec.message().c_str());
      return false;
    }
  }
  std::string text = serialize(values_);
  if (text.size() > kMaxFileSize) {
    fail(EFBIG, "settings: %s would be larger than %zu bytes; not written", file_.c_str(), kMaxFileSize);
    return false;
  }
  AtomicWriteError error;
  if (!writeFileAtomically(file_, text, &error)) {
    fail(error.code, "settings: %s", error.message.c_str());
    return false;
  }
  dirty_ = false;
  reportedErrno_ = 0;
  if (!swept_) {
    swept_ = true;
    removeStaleTemporaryFiles(file_, kStaleTemporaryAge);
  }
  return true;
}

bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, AtomicWriteError* error) {
  std::filesystem::path dir = file.parent_path();
  std::string name = file.filename().string();
  Folder folder(dir);
  // A name of this process's own, created afresh: a second game on the same folder never writes
  // into this file, and whatever else stands in the folder (a link, a FIFO, a stale file) is
  // never opened, followed or truncated.
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    tmp = name + "." + uniqueTag() + ".tmp";
    fd = ::openat(folder.fd(), folder.at(tmp).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  auto failed = [&](int err, const std::string& what) {
    if (error) *error = {err, what + ": " + std::strerror(err)};
    return false;
  };
  if (fd < 0) return failed(errno, "cannot write " + (dir / tmp).string());
  bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
  int savedErrno = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  if (ok && ::renameat(folder.fd(), folder.at(tmp).c_str(), folder.fd(), folder.at(name).c_str()) != 0) {
    int err = errno;
    ::unlinkat(folder.fd(), folder.at(tmp).c_str(), 0);
    return failed(err, "cannot replace " + file.string());
  }
  if (!ok) {
    ::unlinkat(folder.fd(), folder.at(tmp).c_str(), 0);
    return failed(savedErrno, "cannot write " + (dir / tmp).string());
  }
  folder.sync();
  return true;
}

void removeStaleTemporaryFiles(const std::filesystem::path& file, std::chrono::seconds age) {
  // A game killed in the middle of a write leaves its temporary file. Another game's file lives
  // for the few milliseconds of its write, so one that old is nobody's; and only regular files
  // are removed, never a link or anything else someone put there.
  std::filesystem::path dir = file.parent_path();
  Folder folder(dir);
  std::string name = file.filename().string();
  std::error_code ec;
  auto now = std::filesystem::file_time_type::clock::now();
  for (std::filesystem::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (entry.size() < name.size() + 4 || !entry.starts_with(name + ".") || !entry.ends_with(".tmp"))
      continue;
    std::error_code statError;
    if (!it->is_regular_file(statError) || it->is_symlink(statError)) continue;
    auto written = it->last_write_time(statError);
    if (statError || now - written < age) continue;
    ::unlinkat(folder.fd(), folder.at(entry).c_str(), 0);
  }
}

}  // namespace gd
