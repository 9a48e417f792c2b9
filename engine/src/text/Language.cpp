/*
 * Reduces a locale name to a bare lowercase language code, then picks a language from the option,
 * the stored choice and the system list, in that order, using the caller's `has` to test each
 * code.
 */
#include "gd/text/Language.h"

#include "gd/base/Log.h"

namespace gd {

std::string languageOfLocale(std::string_view locale) {
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c < 'a' || c > 'z') return "";
    code += c;
  }
  // "pt_BR.UTF-8" stops at the underscore and gives "pt"; "C" is lowered to "c" and refused, as
  // are codes of one letter or more than three.
  if (code.size() < 2 || code.size() > 3 || code == "c" || code == "posix") return "";
  return code;
}

std::string chooseLanguage(const LanguageChoice& choice, const std::function<bool(const std::string&)>& has) {
  // A non-empty option or stored choice is final: if it cannot be used, the answer is English at
  // once and the system's locales are not tried.
  for (const std::string* chosen : {&choice.option, &choice.stored}) {
    if (chosen->empty()) continue;
    std::string code = languageOfLocale(*chosen);
    if (!code.empty() && has(code)) return code;
    log("language \"%s\" is not one the game speaks; using English", chosen->c_str());
    return kDefaultLanguage;
  }
  std::string first;
  for (const std::string& locale : choice.system) {
    std::string code = languageOfLocale(locale);
    if (code.empty()) continue;
    if (has(code)) return code;
    if (first.empty()) first = locale;
  }
  if (!first.empty()) log("language \"%s\" is not one the game speaks; using English", first.c_str());
  return kDefaultLanguage;
}

}  // namespace gd
