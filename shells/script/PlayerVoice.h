// The spoken captions in the shells that players use (desktop, web page, the phone library's
// window host): on for a new player, off when the player asked for quiet. The headless shell
// leaves the setting alone, so a script sees the game as it always was unless it sets it.
#pragma once

#include "gd/storage/SettingsStore.h"

namespace gumdrop::script {

inline constexpr const char* kSpeakCaptions = "speak_captions";

// `quiet`: the shell's option to keep the voice off (--no-voice, ?voice=0, the host's setting):
// a stored "on" becomes "off", and a player who never chose stays without the key (which reads
// as off). Otherwise a player who never chose gets it on, and a stored choice stays.
void setUpPlayerVoice(gd::SettingsStore& settings, bool quiet);

}  // namespace gumdrop::script
