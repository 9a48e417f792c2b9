// The persistent key-value settings store: booleans, 32-bit integers and UTF-8 strings by key,
// false, 0 and the caller's fallback when absent. Values live in memory; flush() writes them to
// a small human-readable file atomically: a new temporary file of the writer's own (created
// exclusively, never through a link), fsync, rename over the old one. So a crash never leaves a
// half-written file, and games sharing a folder never tear it: the last complete write wins.
// A damaged file, or anything else in its place that cannot be read as one (a folder, a FIFO,
// a device, a file larger than kMaxFileSize), is set aside under another name with one log
// line, and the store starts from the defaults; loading never blocks and never throws. Keys it
// does not know are kept as they are.
//
// The file: a first line "# gumdrop settings", then one entry a line, sorted by key:
//   bool KEY true|false
//   int KEY N          (N a decimal 32-bit signed integer)
//   string KEY "TEXT"  (TEXT with \\ \" \n \r \t and \xHH (00 to 7f) for the other control
//                      characters, so that one value is always one line of UTF-8)
// Keys are made of A-Z a-z 0-9 _ . - only; blank lines and lines starting with # are ignored.
// Files written before strings existed hold no string lines and read as they always did.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace gd {

namespace detail {
class Folder;
}

class SettingsStore {
 public:
  using Value = std::variant<bool, int32_t, std::string>;

  SettingsStore() = default;  // in memory only: flush() does nothing
  explicit SettingsStore(std::filesystem::path file);

  bool getBool(const std::string& key) const;
  int32_t getInt(const std::string& key) const;
  std::string getString(const std::string& key, const std::string& fallback = {}) const;
  void setBool(const std::string& key, bool value);
  void setInt(const std::string& key, int32_t value);
  // Text that is not UTF-8, or longer than kMaxStringSize bytes, is refused with a log line.
  void setString(const std::string& key, const std::string& value);
  // Writes pending changes; false (and one log line) when the file could not be written.
  bool flush();

  const std::map<std::string, Value>& values() const { return values_; }
  const std::filesystem::path& file() const { return file_; }

  // Whether `key` can be stored; set calls with any other key are refused with a log line.
  static bool isValidKey(std::string_view key);
  // Whether setString would keep `value`.
  static bool isValidString(std::string_view value);

  // Far more than any real settings file holds; a larger one is treated as damaged.
  static constexpr size_t kMaxFileSize = 256 * 1024;
  // How many names a damaged file may be set aside under (settings.txt.damaged-1 and on).
  static constexpr int kMaxSetAside = 1000;
  // A temporary file this old was left by a game that died in the middle of a flush.
  static constexpr std::chrono::minutes kStaleTemporaryAge{10};
  // Keeps any one value far below the file's limit even when every byte needs an escape.
  static constexpr size_t kMaxStringSize = 4096;

 private:
  void load();
  void setAside(const detail::Folder& folder, const std::string& error);
  void set(const std::string& key, Value value);
  void fail(int err, const char* format, ...) __attribute__((format(printf, 3, 4)));

  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  bool swept_ = false;     // stale temporary files were looked for
  int reportedErrno_ = 0;  // the cause of the last failure logged, until a flush succeeds
};

struct AtomicWriteError {
  int code = 0;         // errno
  std::string message;  // "cannot write PATH: reason", "cannot replace PATH: reason"
};

// Replaces `file` with `bytes` as the store's flush does: a new temporary file of this writer's
// own beside it (created exclusively, never through a link), fsync, rename over the old one, so
// a crash leaves the old file or the new one, never a mix. The folder must exist.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, AtomicWriteError* error);
// Removes the temporary files writeFileAtomically left beside `file` at least `age` ago.
void removeStaleTemporaryFiles(const std::filesystem::path& file, std::chrono::seconds age);

}  // namespace gd
