// The spoken captions: each caption said by a speech synthesizer from Debian at build time,
// resampled to the package's rate, levelled and encoded as MP3. Clear speech for a small child
// matters more than anything else here, so each language has the synthesizer and the settings
// that came out clearest:
//   en        festival with the HTS voice cmu_us_slt_arctic_hts, a little slower than its default
//   the rest  espeak-ng with its language's voice, the female variant f2, slower and a little
//             higher than its defaults, with a short gap between words
// The synthesizers are deterministic, so the same text always gives the same bytes.
#pragma once

#include <string>
#include <vector>

#include "sound/Synth.h"

namespace bake {

struct VoiceSetup {
  std::vector<std::string> command;  // the program and its options; the text file and the WAV file follow
};

// The synthesizer run for a language (the argument list without the input and output files).
VoiceSetup voiceFor(const std::string& code);

// Says `text` in the language into `out` at kRate, peaking at kVoicePeakDb; false with a
// message when the synthesizer is missing or fails. `scratch` is a folder of this job's own.
bool speak(const std::string& code, const std::string& text, const std::string& scratch, Sound* out,
           std::string* error);

inline constexpr double kVoicePeakDb = -3.0;

}  // namespace bake
