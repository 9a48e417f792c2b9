// The floating-point overloads of std::from_chars and std::to_chars, which the C++ library of
// Debian's emscripten (libc++ 13) does not have yet, given to the driver's query code of the web
// build through the C library's own conversions. Only what the engine and the driver's query
// code call: from_chars of a float or a double in the general format, and to_chars of a float
// in its shortest exact form.
#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  // What strtod takes beyond from_chars: leading space or '+', and hexadecimal after "0x", where
  // from_chars reads the "0" alone.
  if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first)))
    return {first, errc::invalid_argument};
  const char* digits = first + (*first == '-' ? 1 : 0);
  if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) last = digits + 1;
  std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = v;
  return {stop, errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  double v = 0;
  from_chars_result r = from_chars(first, last, v);
  if (r.ec == errc() && (v > 3.4028234663852886e38 || v < -3.4028234663852886e38))
    return {r.ptr, errc::result_out_of_range};
  if (r.ec == errc()) value = static_cast<float>(v);
  return r;
}

inline to_chars_result to_chars(char* first, char* last, float value) {
  char buf[32];
  // The fewest significant digits that read back as the same float.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value || digits == 9) break;
  }
  size_t n = std::strlen(buf);
  if (n > static_cast<size_t>(last - first)) return {last, errc::value_too_large};
  std::memcpy(first, buf, n);
  return {first + n, errc()};
}

}  // namespace std

#endif
