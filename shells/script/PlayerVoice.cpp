#include "shells/script/PlayerVoice.h"

namespace gumdrop::script {

void setUpPlayerVoice(gd::SettingsStore& settings, bool quiet) {
  bool stored = settings.values().count(kSpeakCaptions) != 0;
  if (quiet) {
    // Off is what an absent key means already; a stored "on" is turned off.
    if (stored && settings.getBool(kSpeakCaptions)) settings.setBool(kSpeakCaptions, false);
  } else if (!stored) {
    settings.setBool(kSpeakCaptions, true);
  }
}

}  // namespace gumdrop::script
