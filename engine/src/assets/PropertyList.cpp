#include "assets/PropertyList.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

namespace gd {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool parseDouble(std::string_view s, double* out) {
  s = trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// Depth limit: the files are shallow; a hostile one must not exhaust the stack.
constexpr int kMaxDepth = 64;

bool convert(const pugi::xml_node& node, PlistValue* out, std::string* error, int depth) {
  if (depth > kMaxDepth) {
    *error = "nesting too deep";
    return false;
  }
  std::string_view name = node.name();
  if (name == "dict") {
    out->kind = PlistValue::Kind::Dict;
    pugi::xml_node child = node.first_child();
    while (child) {
      if (child.type() != pugi::node_element) {
        child = child.next_sibling();
        continue;
      }
      if (std::string_view(child.name()) != "key") {
        *error = std::string("expected <key> in <dict>, found <") + child.name() + ">";
        return false;
      }
      std::string key = child.text().get();
      pugi::xml_node valueNode = child.next_sibling();
      while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
      if (!valueNode) {
        *error = "key \"" + key + "\" has no value";
        return false;
      }
      PlistValue value;
      if (!convert(valueNode, &value, error, depth + 1)) return false;
      out->entries.push_back({std::move(key), std::move(value)});
      child = valueNode.next_sibling();
    }
    return true;
  }
  if (name == "array") {
    out->kind = PlistValue::Kind::Array;
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      PlistValue value;
      if (!convert(child, &value, error, depth + 1)) return false;
      out->items.push_back(std::move(value));
    }
    return true;
  }
  out->text = node.text().get();
  if (name == "string") {
    out->kind = PlistValue::Kind::String;
  } else if (name == "real" || name == "integer") {
    out->kind = name == "real" ? PlistValue::Kind::Real : PlistValue::Kind::Integer;
    double ignored;
    if (!parseDouble(out->text, &ignored)) {
      *error = "bad number \"" + out->text + "\"";
      return false;
    }
  } else if (name == "true") {
    out->kind = PlistValue::Kind::True;
  } else if (name == "false") {
    out->kind = PlistValue::Kind::False;
  } else if (name == "data") {
    out->kind = PlistValue::Kind::Data;
  } else if (name == "date") {
    out->kind = PlistValue::Kind::Date;
  } else {
    *error = std::string("unknown element <") + node.name() + ">";
    return false;
  }
  return true;
}

}  // namespace

const PlistValue* PlistValue::find(std::string_view key) const {
  if (kind != Kind::Dict) return nullptr;
  // Later duplicates win, as they would when a dictionary is filled in file order.
  const PlistValue* found = nullptr;
  for (const auto& [k, v] : entries)
    if (k == key) found = &v;
  return found;
}

bool PlistValue::number(double* out) const {
  switch (kind) {
    case Kind::Real:
    case Kind::Integer:
    case Kind::String:
      return parseDouble(text, out);
    case Kind::True:
      *out = 1;
      return true;
    case Kind::False:
      *out = 0;
      return true;
    default:
      return false;
  }
}

bool PlistValue::boolean(bool* out) const {
  switch (kind) {
    case Kind::True:
      *out = true;
      return true;
    case Kind::False:
      *out = false;
      return true;
    case Kind::Real:
    case Kind::Integer:
    case Kind::String: {
      std::string_view t = trim(text);
      if (t == "true" || t == "YES" || t == "yes") {
        *out = true;
        return true;
      }
      if (t == "false" || t == "NO" || t == "no") {
        *out = false;
        return true;
      }
      double v;
      if (!parseDouble(t, &v)) return false;
      *out = v != 0;
      return true;
    }
    default:
      return false;
  }
}

bool parsePlist(const unsigned char* data, size_t size, PlistValue* out, std::string* error) {
  pugi::xml_document doc;
  // No entity expansion beyond the XML built-ins is done by pugixml, so a crafted file cannot
  // blow up memory.
  pugi::xml_parse_result result = doc.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto);
  if (!result) {
    *error =
        std::string("XML error: ") + result.description() + " at offset " + std::to_string(result.offset);
    return false;
  }
  pugi::xml_node root = doc.document_element();
  if (!root) {
    *error = "empty document";
    return false;
  }
  if (std::string_view(root.name()) == "plist") {
    pugi::xml_node value = root.first_child();
    while (value && value.type() != pugi::node_element) value = value.next_sibling();
    if (!value) {
      *error = "empty <plist>";
      return false;
    }
    root = value;
  }
  *out = PlistValue();
  return convert(root, out, error, 0);
}

bool parsePlistNumbers(std::string_view text, std::vector<double>* out) {
  out->clear();
  std::string token;
  int depth = 0;
  bool any = false;
  auto flush = [&]() {
    std::string_view t = trim(token);
    if (t.empty()) {
      token.clear();
      return true;
    }
    double v;
    if (!parseDouble(t, &v)) return false;
    out->push_back(v);
    token.clear();
    return true;
  };
  for (char c : text) {
    if (c == '{') {
      if (!trim(token).empty()) return false;
      ++depth;
      any = true;
    } else if (c == '}') {
      if (!flush()) return false;
      if (--depth < 0) return false;
    } else if (c == ',') {
      if (!flush()) return false;
    } else {
      token += c;
    }
  }
  if (depth != 0 || !any || !trim(token).empty()) return false;
  return true;
}

}  // namespace gd
