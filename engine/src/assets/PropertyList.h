// A parsed XML property list (the format of atlases and particle files): dictionaries,
// arrays, strings, numbers, booleans and base64 data, kept as a small tree. Used by the
// atlas and particle loaders, which then read values with the lenient accessors below.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gd {

struct PlistEntry;

struct PlistValue {
  enum class Kind { Dict, Array, String, Real, Integer, True, False, Data, Date };

  Kind kind = Kind::String;
  std::string text;  // the element's text for strings, numbers, data and dates
  // A pair over this still incomplete type would be instantiated too early by some standard
  // libraries; a struct of our own is complete before anything asks.
  std::vector<PlistEntry> entries;  // Dict, in file order
  std::vector<PlistValue> items;    // Array

  bool isDict() const { return kind == Kind::Dict; }
  // The value of `key` in a dictionary; nullptr when absent or when this is no dictionary.
  const PlistValue* find(std::string_view key) const;
  // Reals, integers and numeric strings; false for anything else.
  bool number(double* out) const;
  // true/false elements, numbers (non-zero) and the strings "true"/"false"/"yes"/"no"/numbers.
  bool boolean(bool* out) const;
};

struct PlistEntry {
  std::string key;
  PlistValue value;
};

// Parses a whole document whose root element is <plist> holding one value, or a bare value.
bool parsePlist(const unsigned char* data, size_t size, PlistValue* out, std::string* error);

// "{1,2}" -> (1, 2); "{{1,2},{3,4}}" -> (1, 2, 3, 4). Spaces are allowed anywhere.
bool parsePlistNumbers(std::string_view text, std::vector<double>* out);

}  // namespace gd
