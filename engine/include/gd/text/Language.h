// Which language the game speaks: the first of the player's command-line choice, the stored
// choice and the system's preferred locales that the package holds, else English.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gd {

inline constexpr const char* kDefaultLanguage = "en";

// The language part of a locale name, in lower case: "fr_FR.UTF-8" and "fr-FR" give "fr",
// "pt-BR" gives "pt"; "C", "POSIX" and anything that is no language give "".
std::string languageOfLocale(std::string_view locale);

struct LanguageChoice {
  std::string option;               // --lang CODE, ?lang=CODE; empty when not given
  std::string stored;               // the settings store's choice; empty when none
  std::vector<std::string> system;  // the system's locales, most wanted first
};

// The code to use. A chosen code (option or stored) the package lacks gives English and one
// log line naming it; the system's locales are tried in order, and none that fits gives English
// (with one log line naming the first when it was a language at all).
std::string chooseLanguage(const LanguageChoice& choice, const std::function<bool(const std::string&)>& has);

}  // namespace gd
