// The persistent key-value settings store: booleans and 32-bit integers by key, false and 0
// when absent. Values live in memory; flush() writes them to a small human-readable file,
// atomically (temporary file, fsync, rename), so a crash never leaves a half-written file.
// A damaged file, or anything else in its place that cannot be read as one (a folder, a FIFO,
// a device, a file larger than kMaxFileSize), is set aside under another name with one log
// line, and the store starts from the defaults; loading never blocks and never throws. Keys it does not know
// are kept as they are.
//
// The file: a first line "# gumdrop settings", then one entry a line, sorted by key:
//   bool KEY true|false
//   int KEY N          (N a decimal 32-bit signed integer)
// Keys are made of A-Z a-z 0-9 _ . - only; blank lines and lines starting with # are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace gd {

class SettingsStore {
 public:
  using Value = std::variant<bool, int32_t>;

  SettingsStore() = default;  // in memory only: flush() does nothing
  explicit SettingsStore(std::filesystem::path file);

  bool getBool(const std::string& key) const;
  int32_t getInt(const std::string& key) const;
  void setBool(const std::string& key, bool value);
  void setInt(const std::string& key, int32_t value);
  // Writes pending changes; false (and one log line) when the file could not be written.
  bool flush();

  const std::map<std::string, Value>& values() const { return values_; }
  const std::filesystem::path& file() const { return file_; }

  // Whether `key` can be stored; set calls with any other key are refused with a log line.
  static bool isValidKey(std::string_view key);

  // Far more than any real settings file holds; a larger one is treated as damaged.
  static constexpr size_t kMaxFileSize = 256 * 1024;

 private:
  void load();
  void setAside(const std::string& error);

  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
};

}  // namespace gd
